#pragma once
// A canvas mesh source that draws a skinned (animated) mesh: its current pose is baked every
// rebuild into one scratch mesh shared by all skinned providers. The baked pose carries the
// renderer's lossy scale, which the transformation divides out again. The reset hook takes the
// renderer from its own object and sets the object's own scale to one.

#include "interface/canvas_mesh/a_canvas_mesh_provider.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/renderer.h"

namespace zindle {

class CanvasSkinnedMeshProvider : public ACanvasMeshProvider {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> SkinnedMeshRenderer;

  void OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation, const glm::mat4& normalsTransform,
                      const glm::vec4& tint) override;
  engine::Material* Material() const override;
  void SetMaterial(engine::Material* material) override;
  std::string GetMainTexture() const override { return MainTextureOf(Material()); }
  void Reset() override;
};

}  // namespace zindle
