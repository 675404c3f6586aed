#pragma once
// A configurable look for the one image, raw image or sprite renderer of its object: tint,
// saturation, hue, contrast, additive and multiplicative brightness, mask, highlight sweep and a
// fast or layer blend mode. The fields are the designer's settings; each channel also has an
// animator offset, and the shader core always gets field + offset, so an animation never
// overwrites a setting. The core (dynamic_shader_core.h) picks the material, the renderer adapter
// hands it to the renderer.
//
// Each update polls the renderer's colour (once a second, every frame for a second after a
// change), applies direct field edits (a snapshot of the covered fields is compared, so edits that
// would cancel in a sum are still seen), redraws and re-hands the material when it changed.
//
// The colour code is the settings as one text of nine fields joined by "|":
//   On|Alpha|0|FFFFFFFF|0|0|0|0|Off  (fast modes, mode name, saturation, RRGGBBAA, hue, additive
//   brightness, multiplicative brightness, contrast, mask). A code that does not parse changes
//   nothing: it is logged, and the code regenerated from the fields takes its place.
//
// Destroying the component kills every tween aimed at it, whether or not it ever updated.

#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "platform/tween/tween.h"
#include "visuals/framework/update_in_editor_core.h"
#include "visuals/renderers/i_renderer_wrapper.h"
#include "visuals/shading/blend_mode_fast.h"
#include "visuals/shading/dynamic_shader_core.h"

namespace zindle::visuals {

class DynamicMaterial : public UpdateInEditorCore {
 public:
  DynamicMaterial();
  ~DynamicMaterial() override;

  // Editor-set look.
  bool FastBlendModes = true;
  BlendModeFast::BlendMode BlendMode = BlendModeFast::BlendMode::Alpha;
  // The layer mode (the original's `_BlendMode`).
  BlendModeFast::LayerBlendMode LayerBlendMode = BlendModeFast::LayerBlendMode::Screen;
  float Saturation = 0;
  glm::vec4 Color{1.0f};
  float Hue = 0;
  float BrightnessAddictive = 0;
  float BrightnessMultiply = 0;
  float Contrast = 0;
  bool MaskEnabled = false;
  bool ForceTint = false;
  std::string ColorCode;

  // (value, offset): offset false sets the field, true the animator offset of the channel.
  void SetSaturation(float value, bool offset = false);
  void SetHue(float value, bool offset = false);
  void SetContrast(float value, bool offset = false);
  void SetBrightnessAddictive(float value, bool offset = false);
  void SetBrightnessMultiply(float value, bool offset = false);
  void SetColor(const glm::vec4& color);
  void SetAlpha(float alpha);
  void SetMaskGui(bool enabled);
  void SetForceTint(bool enabled);
  void SetShiny(bool enabled);
  void SetBlendMode(BlendModeFast::BlendMode mode);
  void SetBlendMode(BlendModeFast::LayerBlendMode mode);
  void SetAllValues();

  engine::Tween DoColor(const glm::vec4& target, float duration, float delay = 0.0f);
  engine::Tween DoAlpha(float alpha, float duration, float delay = 0.0f);

  // Both run one update first when the core or the adapter is not made yet.
  engine::Material* GetMaterial();
  IRendererWrapper* GetRendererWrapper();
  // The core, once made (nothing before the first update).
  DynamicShaderCore* GetShaderCore() const { return m_DynamicShaderCore.get(); }

  std::string GetColorCode() const;
  void SetColorCode(const std::string& code);
  void ColorCodeValidate();
  void CheckColorDiff();

  float offsetSaturation() const { return m_OffsetSaturation; }
  float offsetHue() const { return m_OffsetHue; }
  float offsetContrast() const { return m_OffsetContrast; }
  float offsetBrightnessAddictive() const { return m_OffsetBrightnessAddictive; }
  float offsetBrightnessMultiply() const { return m_OffsetBrightnessMultiply; }
  bool isTweening() const { return m_TweenerInProgress; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate() override;

 protected:
  // The adapter type; the group makes its group adapter.
  virtual std::unique_ptr<IRendererWrapper> m_RendererWrapperType();

 private:
  // The fields a direct edit is noticed in.
  struct LookSnapshot {
    bool fast;
    BlendModeFast::BlendMode mode;
    BlendModeFast::LayerBlendMode layer;
    bool mask;
    float saturation, hue, add, multiply, contrast;
    glm::vec4 color;
    friend bool operator==(const LookSnapshot&, const LookSnapshot&) = default;
  };
  LookSnapshot Snapshot() const;
  // Parses the code into the fields, all or nothing; the failure's text when it does not parse.
  std::optional<std::string> TryApplyColorCode(const std::string& code);
  void PushChannel(float value, float offset, float current, void (DynamicShaderCore::*set)(float));

  std::unique_ptr<DynamicShaderCore> m_DynamicShaderCore;
  std::unique_ptr<IRendererWrapper> m_RendererWrapper;
  bool m_TweenerInProgress = false;
  std::string m_LastColorCode;
  glm::vec4 m_LastColor{1.0f};
  float m_CheckColorDiftTime = 0;
  float m_CheckImidialtyTime = 0;
  bool m_Enabled = false;
  float m_OffsetSaturation = 0, m_OffsetHue = 0, m_OffsetBrightnessAddictive = 0, m_OffsetBrightnessMultiply = 0,
        m_OffsetContrast = 0;
  std::optional<LookSnapshot> m_FastHash;
};

}  // namespace zindle::visuals
