/*
 * Collects the settings of a look and, on Redraw, turns them into one material. Setters only store
 * values and raise the redraw flag; Redraw then picks a shared preset or one of the lazily made
 * wrappers, sets the wrapper's keywords and has WriteValues send the numbers. Setters may
 * therefore be called many times between redraws at no material cost, but GetMaterial shows their
 * effect only after Redraw.
 */
#include "visuals/shading/dynamic_shader_core.h"

#include "visuals/shading/color_operation_core.h"

namespace zindle::visuals {

namespace {
// Raises the redraw flag but never lowers it, so an unchanged value cannot cancel an earlier
// request. The comparison is exact, with no tolerance for floats.
template <class T>
void StoreIfChanged(T& field, const T& value, bool& redraw) {
  if (field == value) return;
  field = value;
  redraw = true;
}
}  // namespace

// The plain alpha preset is what Redraw would choose for the default fields, so a new core needs
// no redraw.
DynamicShaderCore::DynamicShaderCore() : m_CurrentMaterial(SharedMaterial::Instance().ALPHA) {}
// Defined here because unique_ptr needs the complete wrapper types to delete them, and the header
// only declares them.
DynamicShaderCore::~DynamicShaderCore() = default;

void DynamicShaderCore::SetSaturation(float v) { StoreIfChanged(m_Saturation, v, m_Redraw); }
void DynamicShaderCore::SetHue(float v) { StoreIfChanged(m_Hue, v, m_Redraw); }
void DynamicShaderCore::SetContrast(float v) { StoreIfChanged(m_Contrast, v, m_Redraw); }
void DynamicShaderCore::SetBrightnessAdd(float v) { StoreIfChanged(m_BrightnessAdd, v, m_Redraw); }
void DynamicShaderCore::SetBrightnessMultiply(float v) { StoreIfChanged(m_BrightnessMultiply, v, m_Redraw); }
void DynamicShaderCore::SetColor(const glm::vec4& c) { StoreIfChanged(m_Color, c, m_Redraw); }
void DynamicShaderCore::SetMask(bool v) { StoreIfChanged(m_Mask, v, m_Redraw); }
void DynamicShaderCore::SetForceTint(bool v) { StoreIfChanged(m_ForceTint, v, m_Redraw); }
void DynamicShaderCore::SetShiny(bool v) { StoreIfChanged(m_Shiny, v, m_Redraw); }

void DynamicShaderCore::SetBlendMode(BlendModeFast::BlendMode mode) {
  StoreIfChanged(m_BlendModeFast, mode, m_Redraw);
  // The family flag is compared separately, so coming back from a layer mode redraws even when the
  // fast mode is the one stored before.
  StoreIfChanged(m_FastBlendMode, true, m_Redraw);
}

void DynamicShaderCore::SetBlendMode(BlendModeFast::LayerBlendMode mode) {
  StoreIfChanged(m_BlendModeAdvanced, mode, m_Redraw);
  StoreIfChanged(m_FastBlendMode, false, m_Redraw);
}

ColorOperationCore& DynamicShaderCore::ColorOperationFor(BlendModeFast::BlendMode mode) {
  switch (mode) {
    case BlendModeFast::BlendMode::Multiply:
      if (!m_MultiplyColorOperationMultiply) m_MultiplyColorOperationMultiply = std::make_unique<MultiplyColorOperation>();
      return *m_MultiplyColorOperationMultiply;
    case BlendModeFast::BlendMode::Overlay:
      if (!m_OverlayColorOperation) m_OverlayColorOperation = std::make_unique<OverlayColorOperation>();
      return *m_OverlayColorOperation;
    default:
      // NoAlpha, Alpha and Additive share one wrapper and differ only in blend factors, so moving
      // between them keeps the same material.
      if (!m_NoAlphaAddColorOperation) m_NoAlphaAddColorOperation = std::make_unique<NoAlphaAddColorOperation>();
      m_NoAlphaAddColorOperation->SetBlendMode(mode);
      return *m_NoAlphaAddColorOperation;
  }
}

MaskShiny& DynamicShaderCore::MaskShinyFor(BlendModeFast::BlendMode mode) {
  switch (mode) {
    case BlendModeFast::BlendMode::Multiply:
      if (!m_MultiplyColorOperationShinyMultiply) {
        m_MultiplyColorOperationShinyMultiply = std::make_unique<MultiplyColorOperationShiny>();
      }
      return *m_MultiplyColorOperationShinyMultiply;
    case BlendModeFast::BlendMode::Overlay:
      if (!m_OverlayColorOperationShiny) m_OverlayColorOperationShiny = std::make_unique<OverlayColorOperationShiny>();
      return *m_OverlayColorOperationShiny;
    default:
      if (!m_NoAlphaAddColorOperationShiny) {
        m_NoAlphaAddColorOperationShiny = std::make_unique<NoAlphaAddColorOperationShiny>();
      }
      m_NoAlphaAddColorOperationShiny->SetBlendMode(mode);
      return *m_NoAlphaAddColorOperationShiny;
  }
}

bool DynamicShaderCore::Redraw() {
  if (!m_Redraw) return false;
  // Only exact opaque white counts as no tint; white with alpha 0.5 is already a tint.
  const bool tint = m_ForceTint || m_Color != glm::vec4(1.0f);
  const bool add = m_BrightnessAdd != 0, multiply = m_BrightnessMultiply != 0;
  const bool saturation = m_Saturation != 0, contrast = m_Contrast != 0, hue = m_Hue != 0;
  // Tint is not counted: on its own it needs only a tint preset, not a wrapper.
  const bool operations = add || multiply || saturation || contrast || hue;

  MaterialPtr chosen;
  bool own = true;
  if (!m_FastBlendMode) {
    // The layer modes have no presets, so even a look without operations takes this wrapper.
    if (!m_PhotoshopBlendMode) m_PhotoshopBlendMode = std::make_unique<PhotoshopBlendMode>();
    m_PhotoshopBlendMode->SetBlendMode(m_BlendModeAdvanced);
    m_PhotoshopBlendMode->SetKeys(tint, add, multiply, saturation, contrast, hue);
    m_PhotoshopBlendMode->SetMask(m_Mask);
    chosen = m_PhotoshopBlendMode->GetMaterial();
  } else if (m_Shiny || (operations && m_Mask)) {
    MaskShiny& wrapper = MaskShinyFor(m_BlendModeFast);
    wrapper.SetShiny(m_Shiny);
    wrapper.SetMask(m_Mask);
    wrapper.SetKeys(tint, add, multiply, saturation, contrast, hue);
    chosen = wrapper.GetMaterial();
  } else if (operations) {
    ColorOperationCore& wrapper = ColorOperationFor(m_BlendModeFast);
    wrapper.SetKeys(tint, add, multiply, saturation, contrast, hue);
    chosen = wrapper.GetMaterial();
  } else {
    const SharedMaterial& shared = SharedMaterial::Instance();
    own = false;
    // The mask is tested first, so a masked look gets the mask preset whether tinted or not.
    chosen = m_Mask ? shared.GetMaskTint(m_BlendModeFast)
                    : (tint ? shared.GetTint(m_BlendModeFast) : shared.GetFast(m_BlendModeFast));
  }

  // Compares material identity: new keywords or values on the same wrapper still return false, as
  // the renderer already holds that material.
  const bool changed = chosen != m_CurrentMaterial;
  if (changed) {
    m_CurrentMaterial = chosen;
    m_CurrentIsOwn = own;
  }
  if (m_CurrentIsOwn) WriteValues(changed);
  m_Redraw = false;
  return changed;
}

void DynamicShaderCore::WriteValues(bool materialChanged) {
  engine::Material& m = *m_CurrentMaterial;
  auto write = [&](const char* name, float value, float& last) {
    // The last values belong to whichever material was written before, so after a switch, even
    // back to an earlier wrapper, every value is sent again. They hold converted numbers, not the
    // raw settings.
    if (!materialChanged && value == last) return;
    m.SetFloat(name, value);
    last = value;
  };
  // The sign flips and the slopes differ: -0.5 is written as 0.5, and 0.5 as -1.5.
  write(SATURATION, m_Saturation < 0 ? -m_Saturation : -3.0f * m_Saturation, m_SaturationLastValue);
  // Zero maps to 1 from both sides; 0.5 becomes 6 and -0.5 becomes 0.5.
  write(CONTRAST, m_Contrast > 0 ? 1.0f + 10.0f * m_Contrast : 1.0f + m_Contrast, m_ContrastLastValue);
  write(HUE, m_Hue * 3.14159f, m_HueLastValue);
  write(BRIGHTNESS_ADDITIVE, m_BrightnessAdd, m_BrightnessAddLastValue);
  // Also 1 at zero, but less steep above it: 0.5 becomes 3.5, -0.5 becomes 0.5.
  write(BRIGHTNESS_MULTIPLY, m_BrightnessMultiply > 0 ? 1.0f + 5.0f * m_BrightnessMultiply : 1.0f + m_BrightnessMultiply,
        m_BrightnessMultiplyLastValue);
  if (materialChanged || m_Color != m_ColorLastValue) {
    m.SetColor(COLOR, m_Color);
    m_ColorLastValue = m_Color;
  }
}

}  // namespace zindle::visuals
