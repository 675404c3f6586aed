/*
 * Switches the shader keywords of one material, created in the base constructor and kept by the
 * wrapper. SetKeys maps six operation flags to separate or merged keywords, as the derived
 * constructor chose, and passes each through a cached flag. Blend modes take one of two routes:
 * factors written as material values, or a keyword of their own.
 */
#include "visuals/shading/color_operation_core.h"

#include <array>

#include "platform/engine/rendering/material_assets.h"

namespace zindle::visuals {

ColorOperationCore::ColorOperationCore(std::string_view shader) : m_CurrentMaterial(engine::CreateMaterial(shader)) {}

void ColorOperationCore::SwitchKeyword(const char* keyword, bool enabled, bool& cached) {
  // The cached flags start false, so a new material is taken to have these keywords off; switching
  // one directly on the material would leave its flag stale.
  if (cached == enabled) return;
  cached = enabled;
  m_CurrentMaterial->SetKeyword(keyword, enabled);
}

void ColorOperationCore::SetKeys(bool tint, bool brightnessAdd, bool brightnessMultiply, bool saturation,
                                 bool contrast, bool hue) {
  if (m_MergeAdvancedOperations) {
    // One keyword serves the group: contrast alone turns ADVANCED on, and it goes off only when
    // all three are off.
    SwitchKeyword("ADVANCED", saturation || contrast || hue, m_AdvancedOperation);
  } else {
    SwitchKeyword("SATURATION", saturation, m_SaturationEnabled);
    SwitchKeyword("CONTRAST", contrast, m_ContrastEnabled);
    SwitchKeyword("HUE", hue, m_HueEnabled);
  }
  if (m_MergeBasicOperations) {
    SwitchKeyword("BASIC", tint || brightnessAdd || brightnessMultiply, m_BasicOperation);
  } else {
    SwitchKeyword("TINT", tint, m_TintEnabled);
    SwitchKeyword("BRIGHTNESS_ADDITIVE", brightnessAdd, m_BrightnessAddEnabled);
    SwitchKeyword("BRIGHTNESS_MULTIPLY", brightnessMultiply, m_BrightnessMultiplyEnabled);
  }
}

ColorOperationMergeAdvancedBasic::ColorOperationMergeAdvancedBasic(std::string_view shader)
    : ColorOperationCore(shader) {
  // Set before any SetKeys call; changing the grouping later would leave the other scheme's
  // keywords on.
  m_MergeBasicOperations = true;
  m_MergeAdvancedOperations = true;
}

MaskShinyMergeAdvancedBasic::MaskShinyMergeAdvancedBasic(std::string_view shader) : MaskShiny(shader) {
  m_MergeBasicOperations = true;
  m_MergeAdvancedOperations = true;
}

void NoAlphaAddColorOperation::SetBlendMode(BlendModeFast::BlendMode mode) {
  // The optional starts empty, so the first call goes through whatever the mode.
  if (m_BlendMode == mode) return;
  BlendModeFast::SetBlendMode(*m_CurrentMaterial, mode);
  m_BlendMode = mode;
}

void NoAlphaAddColorOperationShiny::SetBlendMode(BlendModeFast::BlendMode mode) {
  if (m_BlendMode == mode) return;
  BlendModeFast::SetBlendMode(*m_CurrentMaterial, mode);
  m_BlendMode = mode;
}

const std::string& PhotoshopBlendMode::ToShaderKeyword(BlendModeFast::LayerBlendMode mode) {
  // Built once, on the first call; entry 8, LinearDodge, becomes BLENDMODES_MODE_LINEARDODGE.
  static const std::array<std::string, BlendModeFast::kLayerModeCount> cachedShaderKeywords = [] {
    std::array<std::string, BlendModeFast::kLayerModeCount> keys;
    for (int i = 0; i < BlendModeFast::kLayerModeCount; ++i) {
      std::string key(modeKeywordPrefix);
      for (char c : BlendModeFast::Name(static_cast<BlendModeFast::LayerBlendMode>(i))) {
        key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      }
      keys[static_cast<std::size_t>(i)] = std::move(key);
    }
    return keys;
  }();
  static const std::string none;
  const int index = static_cast<int>(mode);
  if (index < 0 || index >= BlendModeFast::kLayerModeCount) return none;
  return cachedShaderKeywords[static_cast<std::size_t>(index)];
}

void PhotoshopBlendMode::SetBlendMode(BlendModeFast::LayerBlendMode mode) {
  // Off before on: in the other order, giving the same mode twice would end with its keyword
  // disabled. A mode out of range yields an empty key and leaves no mode keyword on.
  if (!m_LastShaderKey.empty()) m_CurrentMaterial->DisableKeyword(m_LastShaderKey);
  m_LastShaderKey = ToShaderKeyword(mode);
  if (!m_LastShaderKey.empty()) m_CurrentMaterial->EnableKeyword(m_LastShaderKey);
  m_BlendMode = mode;
}

}  // namespace zindle::visuals
