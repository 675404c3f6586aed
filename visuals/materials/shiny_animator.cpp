/*
 * Keeps the highlight texture in step with the chosen type and drives the sweep's position and
 * colour from the timing progress. SetAllValues settles the texture and sends the full set of
 * properties through the wrapper; UpdateProgress calls it when the adapter's key changes, then
 * writes the moving colour and distortion. The wrapper remembers the material from its last
 * SetSettings, so that call has to come before its other setters have an effect.
 */
#include "visuals/materials/shiny_animator.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/rendering/sprite.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

namespace {

constexpr const char* kShinyTextures[] = {"ShinyClassic", "ShinyLeft", "ShinyTop", "ShinyCenter"};

// Which built-in textures were set up already in this run.
struct ShinySharedState {
  bool loaded[4] = {false, false, false, false};
};

}  // namespace

std::string ShinyShared::GetTexture(ShinyType type) {
  // CENTER has no test of its own and keeps index 3. CUSTOM would land there too, so SetAllValues
  // handles it before calling.
  int index = 3;
  if (type == ShinyType::TOP) index = 2;
  if (type == ShinyType::LEFT) index = 1;
  if (type == ShinyType::CLASSIC) index = 0;
  ShinySharedState& state = VisualContext::Get().State<ShinySharedState>();
  if (!state.loaded[index]) {
    // Marked before the lookup, so a missing texture is logged once and not on every call.
    state.loaded[index] = true;
    if (engine::Texture2D* texture = engine::Texture2D::Find(kShinyTextures[index])) {
      texture->SetWrapMode(engine::TextureWrapMode::Repeat);
    } else {
      engine::Log::Error(std::string("[ShinyShared] texture not found: ") + kShinyTextures[index]);
    }
  }
  return kShinyTextures[index];
}

bool ShinyShared::IsInDatabase(const std::string& texture) {
  if (engine::Texture2D::Find(texture) == nullptr) return false;
  return std::any_of(std::begin(kShinyTextures), std::end(kShinyTextures),
                     [&texture](const char* builtIn) { return texture == builtIn; });
}

void ShinyWrapper::SetSettings(engine::Material* material, float lightSize, float intensity, float onlyLight,
                               float lightBump, const glm::vec4& color, const glm::vec4& texCoords) {
  // Stored even when null, so that later setters do nothing instead of writing to the previous
  // material.
  m_Material = material;
  if (material == nullptr) return;
  material->SetFloat(LITESIZE, lightSize);
  material->SetFloat(INTENSITY, intensity);
  material->SetFloat(ONLYLIGHT, onlyLight);
  material->SetFloat(LIGHTBUMP, lightBump);
  material->SetVector(TEXCOORD_ATLAS, texCoords);
  SetColorShiny(color);
}

void ShinyWrapper::SetColorShiny(const glm::vec4& color) {
  if (engine::Material* m = m_Material.Get()) m->SetColor(COLORSHINY, color);
}

void ShinyWrapper::SetDistortion(float distortion) {
  if (engine::Material* m = m_Material.Get()) m->SetFloat(DISTORTION, distortion);
}

void ShinyWrapper::SetTexture(const std::string& texture) {
  if (engine::Material* m = m_Material.Get()) m->SetTexture("_MainTex2", texture);
}

void ShinyAnimator::Init() {
  // The wrapper has to exist before SetAllValues, which sends nothing without it. A component not
  // found in Awake is looked up again in OnEnable.
  if (!m_ShinyWrapper) m_ShinyWrapper.emplace();
  if (!m_DynamicMaterial) {
    m_DynamicMaterial = GetComponent<DynamicMaterial>();
    SetAllValues();
  }
}

void ShinyAnimator::OnEnable() {
  TimeAnimatorEngine::OnEnable();
  Init();
  SetAllValues();
}

// Reconciles type and texture both ways. With "Mine" as both current and custom texture, choosing
// LEFT selects "ShinyLeft" and keeps "Mine" remembered; going back to CUSTOM restores it. A
// built-in type combined with a new texture of the designer's own switches the type to CUSTOM
// instead.
void ShinyAnimator::SetAllValues() {
  const bool builtIn = ShinyShared::IsInDatabase(ShinyTexture);
  bool selectedBuiltIn = false;
  if (ShinyType_ == ShinyType::CUSTOM) {
    if (builtIn) {
      ShinyTexture = CustomTexture;
    } else {
      CustomTexture = ShinyTexture;
    }
  } else if (ShinyTexture == CustomTexture || builtIn) {
    ShinyTexture = ShinyShared::GetTexture(ShinyType_);
    selectedBuiltIn = true;
  } else {
    ShinyType_ = ShinyType::CUSTOM;
  }
  // builtIn describes the texture before the branches changed it, so the second flag stops a
  // built-in name just selected from overwriting the remembered custom texture.
  if (!builtIn && !selectedBuiltIn) CustomTexture = ShinyTexture;

  DynamicMaterial* dm = m_DynamicMaterial.Get();
  if (dm == nullptr || !m_ShinyWrapper) return;
  engine::Material* material = dm->GetMaterial();
  m_ShinyWrapper->SetSettings(material, Settings.LightSize, Settings.Intensity, Settings.LightOnly, Settings.LightBump,
                              ShinyColor.Evaluate(m_ProgressValue), dm->GetRendererWrapper()->GetTextureCoords());
  m_ShinyWrapper->SetTexture(ShinyTexture);
}

void ShinyAnimator::UpdateProgress(float progressValue, bool turnOff) {
  DynamicMaterial* dm = m_DynamicMaterial.Get();
  if (dm == nullptr || !m_ShinyWrapper) return;
  const float p = std::clamp(progressValue, 0.0f, 1.0f);
  DynamicShaderCore* core = dm->GetShaderCore();
  const bool dmOn = dm->IsActiveAndEnabled() && core != nullptr;
  if (turnOff) {
    if (dmOn && core->shiny()) dm->SetShiny(false);
    return;
  }
  const RendererChangeKey key = dm->GetRendererWrapper()->GetHasCodeWraper();
  // The stored key starts empty and so differs from any real key, which makes the first step send
  // the full settings.
  if (m_LastCodeWraper != key) {
    m_LastCodeWraper = key;
    SetAllValues();
  }
  if (dmOn && !core->shiny()) dm->SetShiny(true);
  m_ShinyWrapper->SetColorShiny(ShinyColor.Evaluate(p));
  // Runs from x at progress 0 to y at 1; the default 1.18 to 0 gives 0.59 halfway.
  m_ShinyWrapper->SetDistortion(ShinyMove.x + (ShinyMove.y - ShinyMove.x) * p);
}

}  // namespace zindle::visuals
