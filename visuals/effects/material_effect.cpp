/*
 * Lends a renderer a private material while the effect is enabled. OnMaterialApplied and then
 * Refresh fill it, and both can count on m_Material existing.
 */
#include "visuals/effects/material_effect.h"

#include <string>

#include "platform/engine/rendering/material_assets.h"

namespace zindle::visuals {

void MaterialEffect::OnEnable() {
  UpdateInEditorCore::OnEnable();
  if (!m_Material) m_Material = engine::CreateMaterial(ShaderName());
  if (!m_RendererWrapper) {
    m_RendererWrapper = std::make_unique<RendererWrapper>();
    m_RendererWrapper->SetGameObject(GetGameObject());
  }
  // Needed at each enable, because OnDisable put ALPHA in its place.
  m_RendererWrapper->SetMaterial(m_Material.get());
  OnMaterialApplied();
  m_Inicialized = glm::vec4(0.0f);
  Refresh();
}

void MaterialEffect::OnDisable() {
  UpdateInEditorCore::OnDisable();
  if (m_RendererWrapper) m_RendererWrapper->SetMaterial(SharedMaterial::Instance().ALPHA.get());
}

void MaterialEffect::OnDestroy() {
  UpdateInEditorCore::OnDestroy();
  // Tests whether the optional holds a value, not what the value is, so the zero vector passes.
  if (!m_Inicialized) return;
  if (m_RendererWrapper) m_RendererWrapper->SetMaterial(SharedMaterial::Instance().ALPHA.get());
  m_RendererWrapper.reset();
}

void MaterialEffect::WriteBlendFactors(bool additive) {
  m_Material->SetInt("MySrcMode", 5);
  m_Material->SetInt("MyDstMode", additive ? 1 : 10);
}

}  // namespace zindle::visuals
