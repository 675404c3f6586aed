#pragma once
// The engine's built-in shapes: an object with a mesh of the shape, a mesh renderer and a collider
// that fits it (a box for the cube, a sphere for the sphere, a capsule for the capsule and for the
// cylinder). The meshes are the shared assets "Primitives/<Shape>", made on first use; they hold
// no vertices, as nothing is drawn. The object is named after the shape and stands at the origin
// with unit size: 1 across, the capsule and cylinder 2 tall along their y axis.

#include "platform/engine/game_object.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3 };

GameObject* CreatePrimitive(PrimitiveType type);

}  // namespace engine
