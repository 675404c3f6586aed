/*
 * Keeps a fire material on the object's renderer and feeds it its values. OnEnable installs the
 * own or the forced material, Start binds the sheet and resets the switching state, and Update
 * follows changes of ForceMaterial before writing the values. ShaderChange is 1 once Update has
 * installed the forced material and 0 otherwise.
 */
#include "visuals/effects/fire_sprite_sheet.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rendering/material_assets.h"
#include "platform/engine/rendering/sprite.h"
#include "platform/engine/time.h"
#include "visuals/renderers/texture_helper.h"

namespace zindle::visuals {

void FireSpriteSheet::FindImage() {
  if (!CanvasImage) CanvasImage = GetComponent<engine::Image>();
}

void FireSpriteSheet::Awake() { FindImage(); }

engine::Material* FireSpriteSheet::rendererMaterial() const {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) return sprite->sharedMaterial();
  if (CanvasImage) return CanvasImage->material();
  return nullptr;
}

void FireSpriteSheet::SetRendererMaterial(engine::Material* material) {
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) {
    sprite->SetSharedMaterial(material);
  } else if (CanvasImage) {
    CanvasImage->SetMaterial(material);
  }
}

// Writes to the material now on the renderer, so OnEnable calls it only after installing one.
void FireSpriteSheet::BindSheet() {
  if (engine::Material* m = rendererMaterial()) m->SetTexture("_MainTex2", MainTex2);
}

void FireSpriteSheet::OnEnable() {
  FindImage();
  if (!m_DefaultMaterial) m_DefaultMaterial = engine::CreateMaterial("Sprites/Default");
  if (!ForceMaterial) {
    // Update writes no shader values while this is false, so the own material needs it set.
    ActiveChange = true;
    if (!m_TempMaterial) m_TempMaterial = engine::CreateMaterial(shader);
    SetRendererMaterial(m_TempMaterial.get());
  } else {
    ForceMaterial->SetShader(engine::Shader::Find(shader) != nullptr ? engine::Shader::Find(shader)
                                                                     : engine::ErrorShader());
    SetRendererMaterial(ForceMaterial.get());
  }
  if (engine::Texture2D* sheet = engine::Texture2D::Find("FireSheet")) {
    MainTex2 = "FireSheet";
    sheet->SetWrapMode(engine::TextureWrapMode::Repeat);
    BindSheet();
  }
}

void FireSpriteSheet::Start() {
  FindImage();
  MainTex2 = engine::Texture2D::Find("FireSheet") != nullptr ? "FireSheet" : "";
  // Zero makes the first Update install a ForceMaterial again, even if OnEnable already did.
  ShaderChange = 0;
  BindSheet();
  m_SetAtlases = false;
}

void FireSpriteSheet::Update() {
  FindImage();
  if (ShaderChange == 0 && ForceMaterial) {
    ShaderChange = 1;
    m_TempMaterial.reset();
    const engine::Shader* s = engine::Shader::Find(shader);
    ForceMaterial->SetShader(s != nullptr ? s : engine::ErrorShader());
    SetRendererMaterial(ForceMaterial.get());
  }
  if (!ForceMaterial && ShaderChange == 1) {
    m_TempMaterial = engine::CreateMaterial(shader);
    SetRendererMaterial(m_TempMaterial.get());
    ShaderChange = 0;
  }
  if (!ActiveChange) return;
  engine::Material* m = rendererMaterial();
  if (m == nullptr) return;
  // The shader gets the opposite of the opacity: Alpha 0.25 is written as 0.75.
  m->SetFloat("_Alpha", 1.0f - Alpha);
  m->SetFloat("_Value1", Value1);
  m->SetFloat("_Value2", Value2);
  m->SetFloat("_Value3", Value3);
  m->SetFloat("_Value4", Value4);
  // A step, not a proportion: time scales of 1.5 and 3 both give 1.25, while 0.5 gives 1.
  m->SetFloat("_TimeS", engine::Time::timeScale() > 1.0f ? 1.25f : 1.0f);
  // Done once after each Start. A material was found above, so without a sprite renderer the image
  // must exist. The flag is set even when the sprite is not part of an atlas.
  if (!m_SetAtlases) {
    const auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (sprite != nullptr ? TextureHelper::IsSubTexture(sprite) : TextureHelper::IsSubTexture(CanvasImage.Get())) {
      m->SetVector("_TexcoordAtlas", sprite != nullptr ? TextureHelper::GetUvInAtlasVector4(sprite)
                                                       : TextureHelper::GetUvInAtlasVector4(CanvasImage.Get()));
    }
    m_SetAtlases = true;
  }
}

void FireSpriteSheet::OnDisable() {
  FindImage();
  // If the object itself is inactive, the renderer keeps its present material; only disabling the
  // component on an active object restores the default.
  if (GetGameObject()->activeInHierarchy() && m_DefaultMaterial) SetRendererMaterial(m_DefaultMaterial.get());
}

}  // namespace zindle::visuals
