#pragma once
// The source of one mesh a canvas mesh renderer draws, and the copy routine every source shares.
//
// AddMesh copies a mesh into the interface's vertex buffer as a painter would draw it: each vertex
// through the full projective transformation (only x and y are kept as the vertex position), and
// per submesh the triangles sorted back to front by the summed z of their corners, the ones facing
// away (normal.z > 0: with the engine's clockwise front faces, the viewer looks along +z) left
// out. Missing normals, tangents and texture coordinates are padded with (0, 0, 1), (1, 0, 0, 0)
// and (0, 0). Indices are offset by the vertices already in the buffer, so several meshes share it.
//
// The scratch lists are shared by every provider and every call (main thread only): populating
// allocates next to nothing after the first frame.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/ui/vertex_helper.h"

namespace zindle {

class ACanvasMeshProvider : public engine::Behaviour {
 public:
  // The texture-coordinate channel of the mesh that is copied.
  int UVChannel = 0;

  virtual void OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation,
                              const glm::mat4& normalsTransform, const glm::vec4& tint) = 0;
  virtual engine::Material* Material() const = 0;
  virtual void SetMaterial(engine::Material* material) = 0;
  // A texture asset id; empty for none.
  virtual std::string GetMainTexture() const = 0;
  // The editor's reset hook.
  virtual void Reset() {}

  // One triangle of the scratch vertices, by index, with its depth and its (unnormalised) normal
  // taken from the transformed vertices.
  struct Triangle {
    Triangle(int a, int b, int c, const std::vector<glm::vec3>& vertices);
    int v1, v2, v3;
    float z;
    glm::vec3 normal;
  };

  void AddMesh(engine::VertexHelper& vh, const engine::Mesh& mesh, const glm::mat4& transformation,
               const glm::mat4& normalsTransform);
  // The colour of the vertices added next: tint times the material's "_Color" when it has one.
  void UpdateDrawColor(const glm::vec4& tint);

 protected:
  // The material's main texture; empty without a material.
  static std::string MainTextureOf(const engine::Material* material);
};

}  // namespace zindle
