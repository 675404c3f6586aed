#pragma once
// A canvas mesh source whose mesh and material are set by code (a skin's thumbnail, say).

#include "interface/canvas_mesh/a_canvas_mesh_provider.h"
#include "platform/engine/object.h"

namespace zindle {

class CanvasMeshProvider : public ACanvasMeshProvider {
 public:
  engine::Ref<engine::Mesh> Mesh;

  void OnPopulateMesh(engine::VertexHelper& vh, const glm::mat4& transformation, const glm::mat4& normalsTransform,
                      const glm::vec4& tint) override;
  engine::Material* Material() const override { return _material.Get(); }
  void SetMaterial(engine::Material* material) override { _material = material; }
  std::string GetMainTexture() const override { return MainTextureOf(_material.Get()); }

 private:
  engine::Ref<engine::Material> _material;
};

}  // namespace zindle
