#pragma once
// The look of one dynamic material turned into a material. Redraw picks the cheapest material that
// shows the look: a shared preset when only a fast blend mode, a tint or a mask is needed, else a
// material wrapper of this core's own (made on first need and kept, so switching looks back and
// forth makes no new materials). Keywords switch only on change, values are written only when
// they or the material changed.
//
// A shared preset never takes a value from a core: two images on one tint preset would overwrite
// each other's colour otherwise. Their tint is the renderer's own colour, which the dynamic
// material sets through its renderer adapter.

#include <memory>

#include <glm/vec4.hpp>

#include "visuals/shading/blend_mode_fast.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

class NoAlphaAddColorOperation;
class MultiplyColorOperation;
class OverlayColorOperation;
class NoAlphaAddColorOperationShiny;
class MultiplyColorOperationShiny;
class OverlayColorOperationShiny;
class PhotoshopBlendMode;
class ColorOperationCore;
class MaskShiny;

class DynamicShaderCore {
 public:
  static constexpr const char* SATURATION = "_Saturation";
  static constexpr const char* CONTRAST = "_Contrast";
  static constexpr const char* HUE = "_Hue";
  static constexpr const char* BRIGHTNESS_ADDITIVE = "_BrightnessAdditive";
  static constexpr const char* BRIGHTNESS_MULTIPLY = "_BrightnessMultiply";
  static constexpr const char* COLOR = "_Color";

  DynamicShaderCore();
  ~DynamicShaderCore();
  DynamicShaderCore(const DynamicShaderCore&) = delete;
  DynamicShaderCore& operator=(const DynamicShaderCore&) = delete;

  // Each stores the value and asks for a redraw only when it changes.
  void SetSaturation(float v);
  void SetHue(float v);
  void SetContrast(float v);
  void SetBrightnessAdd(float v);
  void SetBrightnessMultiply(float v);
  void SetColor(const glm::vec4& c);
  void SetMask(bool v);
  void SetForceTint(bool v);
  void SetShiny(bool v);
  void SetBlendMode(BlendModeFast::BlendMode mode);
  void SetBlendMode(BlendModeFast::LayerBlendMode mode);
  void MarkRedraw() { m_Redraw = true; }

  // Applies what changed; true when the material to use is another one than before.
  bool Redraw();
  const MaterialPtr& GetMaterial() const { return m_CurrentMaterial; }

  float saturation() const { return m_Saturation; }
  float hue() const { return m_Hue; }
  float contrast() const { return m_Contrast; }
  float brightnessAdd() const { return m_BrightnessAdd; }
  float brightnessMultiply() const { return m_BrightnessMultiply; }
  const glm::vec4& color() const { return m_Color; }
  bool mask() const { return m_Mask; }
  bool forceTint() const { return m_ForceTint; }
  bool shiny() const { return m_Shiny; }
  bool fastBlendMode() const { return m_FastBlendMode; }
  BlendModeFast::BlendMode blendModeFast() const { return m_BlendModeFast; }
  BlendModeFast::LayerBlendMode blendModeLayer() const { return m_BlendModeAdvanced; }
  bool needsRedraw() const { return m_Redraw; }

 private:
  ColorOperationCore& ColorOperationFor(BlendModeFast::BlendMode mode);
  MaskShiny& MaskShinyFor(BlendModeFast::BlendMode mode);
  void WriteValues(bool materialChanged);

  bool m_Redraw = false;
  MaterialPtr m_CurrentMaterial;
  bool m_CurrentIsOwn = false;
  bool m_Shiny = false, m_Mask = false, m_ForceTint = false;
  float m_Saturation = 0, m_Hue = 0, m_Contrast = 0, m_BrightnessAdd = 0, m_BrightnessMultiply = 0;
  glm::vec4 m_Color{1.0f};
  bool m_FastBlendMode = true;
  BlendModeFast::LayerBlendMode m_BlendModeAdvanced = BlendModeFast::LayerBlendMode::LinearDodge;
  BlendModeFast::BlendMode m_BlendModeFast = BlendModeFast::BlendMode::Alpha;

  std::unique_ptr<NoAlphaAddColorOperation> m_NoAlphaAddColorOperation;
  std::unique_ptr<OverlayColorOperation> m_OverlayColorOperation;
  std::unique_ptr<MultiplyColorOperation> m_MultiplyColorOperationMultiply;
  std::unique_ptr<NoAlphaAddColorOperationShiny> m_NoAlphaAddColorOperationShiny;
  std::unique_ptr<OverlayColorOperationShiny> m_OverlayColorOperationShiny;
  std::unique_ptr<MultiplyColorOperationShiny> m_MultiplyColorOperationShinyMultiply;
  std::unique_ptr<PhotoshopBlendMode> m_PhotoshopBlendMode;

  float m_SaturationLastValue = 0, m_ContrastLastValue = 0, m_HueLastValue = 0;
  float m_BrightnessAddLastValue = 0, m_BrightnessMultiplyLastValue = 0;
  glm::vec4 m_ColorLastValue{0.0f};
};

}  // namespace zindle::visuals
