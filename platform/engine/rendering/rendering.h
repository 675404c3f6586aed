#pragma once
// Everything that stands in for drawing and animation: cameras, the animator and its controllers,
// particle systems, renderers, materials, shaders, sprites and meshes.

#include "platform/engine/rendering/animation.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/rendering/camera_shake.h"
#include "platform/engine/rendering/color_utility.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/material_assets.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/rendering/text_mesh.h"
