#pragma once
// Everything of the engine's core in one include: objects, components, transforms, routines,
// scenes, resources, the player and its clock, the log. The frame order is described in
// player.h.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/camera.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/ui.h"
#include "platform/engine/rendering/rendering.h"
