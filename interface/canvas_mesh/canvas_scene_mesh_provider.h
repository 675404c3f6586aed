#pragma once
// A canvas mesh source that draws the mesh of a scene object: its mesh filter's shared mesh with
// the shared material of its mesh renderer. The reset hook takes both from its own object.

#include "interface/canvas_mesh/a_canvas_mesh_provider.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"

namespace zindle {

class CanvasSceneMeshProvider : public ACanvasMeshProvider {
 public:
  engine::Ref<engine::MeshFilter> MeshFilter;
  engine::Ref<engine::MeshRenderer> MeshRenderer;

  void OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation, const glm::mat4& normalsTransform,
                      const glm::vec4& tint) override;
  engine::Material* Material() const override;
  void SetMaterial(engine::Material* material) override;
  std::string GetMainTexture() const override { return MainTextureOf(Material()); }
  void Reset() override;
};

}  // namespace zindle
