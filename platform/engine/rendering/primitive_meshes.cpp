/*
 * Generates a cube or a sphere into a mesh the caller supplies. Each fill function builds parallel
 * arrays of positions, normals, tangents and texture coordinates plus one index list, then hands
 * them to a shared helper that replaces the mesh's content. Entry i of every array describes the
 * same vertex, so a vertex added to one array must be added to all four.
 */
#include "platform/engine/rendering/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

void AssignPrimitive(Mesh& mesh, std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals, std::vector<glm::vec4> tangents,
            std::vector<glm::vec2> uvs, std::vector<int> triangles) {
  // Emptied first so that nothing of an earlier shape carries over; the vertices go in before the
  // attributes and indices that refer to them.
  mesh.Clear();
  mesh.SetVertices(std::move(vertices));
  mesh.SetNormals(std::move(normals));
  mesh.SetTangents(std::move(tangents));
  mesh.SetUVs(0, std::move(uvs));
  mesh.SetTriangles(std::move(triangles));
}

}  // namespace

void FillCubeMesh(Mesh& mesh, float halfSize) {
  struct Face {
    glm::vec3 normal, u, v;
  };
  // u x v = normal for each face, so the quad (0, u, u+v, v) read counter-clockwise about the
  // normal gives outward windings.
  const Face faces[] = {
      {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
  };
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec4> tangents;
  std::vector<glm::vec2> uvs;
  std::vector<int> triangles;
  for (const Face& f : faces) {
    const int start = static_cast<int>(vertices.size());
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      // For the first face, corner (-1, -1) gives (0,0,-1) - (0,1,0) - (1,0,0) = (-1,-1,-1),
      // scaled by halfSize.
      vertices.push_back((f.normal + c.x * f.u + c.y * f.v) * halfSize);
      normals.push_back(f.normal);
      tangents.emplace_back(f.u, 1.0f);
      uvs.push_back((c + 1.0f) * 0.5f);
    }
    // Both triangles share the diagonal from start to start + 2; the second face, with start 4,
    // gives 4,5,6 and 4,6,7.
    triangles.insert(triangles.end(), {start, start + 1, start + 2, start, start + 2, start + 3});
  }
  AssignPrimitive(mesh, std::move(vertices), std::move(normals), std::move(tangents), std::move(uvs), std::move(triangles));
}

void FillSphereMesh(Mesh& mesh, int segments, int rings, float radius) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec4> tangents;
  std::vector<glm::vec2> uvs;
  std::vector<int> triangles;
  // (segments + 1) columns so the seam has its own texture coordinates.
  for (int r = 0; r <= rings; ++r) {
    const float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      vertices.push_back(n * radius);
      normals.push_back(n);
      // The direction in which phi grows, without its sin(theta) factor, so it keeps unit length
      // even at the poles.
      tangents.emplace_back(-std::sin(phi), 0.0f, std::cos(phi), 1.0f);
      uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings));
    }
  }
  const int columns = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // a and b lie on ring r, c and d below them on ring r + 1. With 12 segments there are 13
      // columns, so r = 1, s = 2 gives 15, 16, 28, 29.
      const int a = r * columns + s, b = a + 1, c = a + columns, d = c + 1;
      // The poles' degenerate halves are left out.
      if (r != 0) triangles.insert(triangles.end(), {a, b, c});
      if (r != rings - 1) triangles.insert(triangles.end(), {b, d, c});
    }
  }
  AssignPrimitive(mesh, std::move(vertices), std::move(normals), std::move(tangents), std::move(uvs), std::move(triangles));
}

}  // namespace engine
