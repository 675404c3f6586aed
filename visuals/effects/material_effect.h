#pragma once
// The base of the effects that give the renderer of their own object a private material made from
// a named shader and move one shader value every frame. The material is made on the first enable
// and kept for the component's life; disabling puts the shared ALPHA preset back (the private
// material, the adapter and the moving values stay, so the next enable resumes), destroying after
// an enable does the same and drops the adapter. An effect that never enabled touches nothing.

#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

#include "visuals/framework/update_in_editor_core.h"
#include "visuals/renderers/renderer_wrapper.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

class MaterialEffect : public UpdateInEditorCore {
 public:
  // Writes the values that do not move every frame.
  virtual void Refresh() = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::Material* material() const { return m_Material.get(); }

 protected:
  virtual std::string_view ShaderName() const = 0;
  // Runs after the material went onto the renderer, before Refresh.
  virtual void OnMaterialApplied() {}
  // The engine's blend factors: source alpha, and one (additive) or one minus source alpha.
  void WriteBlendFactors(bool additive);

  std::unique_ptr<RendererWrapper> m_RendererWrapper;
  MaterialPtr m_Material;
  // Set by the first enable: the mark that the effect was applied.
  std::optional<glm::vec4> m_Inicialized;
};

}  // namespace zindle::visuals
