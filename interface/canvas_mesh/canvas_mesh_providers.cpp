/*
 * Feeds three kinds of mesh source into the shared copy routine: one set by code, one read from a
 * scene object's mesh filter, and one baked from a skinned renderer. Each OnPopulateMesh returns
 * without drawing if its source is missing, then sets the draw colour, then adds the mesh; the
 * colour has to come first because AddMesh writes it into the vertices. The scene and skinned
 * sources keep no material of their own but read and write the one on their renderer.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "interface/canvas_mesh/canvas_mesh_provider.h"
#include "interface/canvas_mesh/canvas_scene_mesh_provider.h"
#include "interface/canvas_mesh/canvas_skinned_mesh_provider.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {

// Each bake overwrites the last pose, so a caller must copy the mesh out before the next provider
// bakes; AddMesh does so before it returns.
engine::Mesh& BakedSkinMesh() {
  static engine::Mesh mesh("CanvasSkinnedMeshProvider.TempMesh");
  return mesh;
}

// 1 / s per axis, 0 left at 1 so a collapsed axis stays collapsed instead of becoming infinite.
glm::vec3 InverseScale(const glm::vec3& s) {
  // A scale of (2, 4, 0) gives (0.5, 0.25, 1).
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) out[i] = s[i] != 0.0f ? 1.0f / s[i] : 1.0f;
  return out;
}

}  // namespace

void CanvasMeshProvider::OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation,
                                        const glm::mat4& normalsTransform, const glm::vec4& tint) {
  const engine::Mesh* mesh = Mesh.Get();
  if (mesh == nullptr) return;
  UpdateDrawColor(tint);
  AddMesh(vh, *mesh, transformation, normalsTransform);
}

void CanvasSceneMeshProvider::OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation,
                                             const glm::mat4& normalsTransform, const glm::vec4& tint) {
  const engine::MeshFilter* filter = MeshFilter.Get();
  const engine::Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr) return;
  UpdateDrawColor(tint);
  AddMesh(vh, *mesh, transformation, normalsTransform);
}

engine::Material* CanvasSceneMeshProvider::Material() const {
  const engine::MeshRenderer* renderer = MeshRenderer.Get();
  return renderer != nullptr ? renderer->sharedMaterial() : nullptr;
}

void CanvasSceneMeshProvider::SetMaterial(engine::Material* material) {
  if (engine::MeshRenderer* renderer = MeshRenderer.Get()) renderer->SetSharedMaterial(material);
}

void CanvasSceneMeshProvider::Reset() {
  MeshFilter = GetComponent<engine::MeshFilter>();
  MeshRenderer = GetComponent<engine::MeshRenderer>();
}

void CanvasSkinnedMeshProvider::OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation,
                                               const glm::mat4& normalsTransform, const glm::vec4& tint) {
  const engine::SkinnedMeshRenderer* renderer = SkinnedMeshRenderer.Get();
  if (renderer == nullptr) return;
  // glm::scale multiplies on the right, so the inverse scale reaches the baked vertices before the
  // rest of the transformation: with a lossy scale of 2, a vertex baked at x = 2 goes back to 1
  // first.
  const glm::mat4 unscaled = glm::scale(transformation, InverseScale(GetTransform()->lossyScale()));
  UpdateDrawColor(tint);
  engine::Mesh& baked = BakedSkinMesh();
  renderer->BakeMesh(baked);
  AddMesh(vh, baked, unscaled, normalsTransform);
}

engine::Material* CanvasSkinnedMeshProvider::Material() const {
  const engine::SkinnedMeshRenderer* renderer = SkinnedMeshRenderer.Get();
  return renderer != nullptr ? renderer->sharedMaterial() : nullptr;
}

void CanvasSkinnedMeshProvider::SetMaterial(engine::Material* material) {
  if (engine::SkinnedMeshRenderer* renderer = SkinnedMeshRenderer.Get()) renderer->SetSharedMaterial(material);
}

void CanvasSkinnedMeshProvider::Reset() {
  SkinnedMeshRenderer = GetComponent<engine::SkinnedMeshRenderer>();
  GetTransform()->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace zindle
