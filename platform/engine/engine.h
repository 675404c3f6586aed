#pragma once
// The engine's core in one include: objects, components, transforms, routines, scenes,
// resources, the player and its clock, input, the screen, the log. The frame order is described
// in player.h. The interface (ui/ui.h) and drawing (rendering/rendering.h) stand on this and
// have umbrellas of their own.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
