#pragma once
// Small closed meshes made by code: a cube and a sphere around the origin, radius (half side) 1
// unless scaled by the caller. Every triangle is wound so that cross(b - a, c - a) points out of
// the mesh; normals point out, tangents run along u with w = 1, one submesh.

#include <memory>
#include <string>

#include "platform/engine/rendering/mesh.h"

namespace engine {

// 24 vertices (four per face, so each face keeps its own normal), 12 triangles.
void FillCubeMesh(Mesh& mesh, float halfSize = 1.0f);
// A latitude-longitude sphere; segments around (at least 3) and rings from pole to pole (at least
// 2), smaller values raised to those.
void FillSphereMesh(Mesh& mesh, int segments = 12, int rings = 8, float radius = 1.0f);

}  // namespace engine
