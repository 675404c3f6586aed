/*
 * Holds a renderer's look in plain fields and turns it into a material through a
 * DynamicShaderCore. Setters store their value and, while the component is enabled, push it to the
 * core at once; OnUpdate compares a snapshot to catch fields written directly, then redraws and
 * hands the material to the renderer. The core and the renderer wrapper are made together by the
 * first OnUpdate, which the getters force when needed. Colour also flows back from the renderer,
 * and the look can be saved to and loaded from a text code.
 */
#include "visuals/materials/dynamic_material.h"

#include <charconv>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/rendering/color_utility.h"
#include "visuals/renderers/renderer_wrapper.h"

namespace zindle::visuals {

namespace {

// General format, up to 7 significant digits, a point whatever the process locale.
std::string FormatCodeNumber(float value) {
  char buf[32];
  // Seven digits do not bring every float back exactly, so a value read from a code can differ
  // slightly from the one written.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

std::optional<float> ParseCodeNumber(const std::string& text) {
  float value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars does not accept a leading plus.
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text has to be a number: "1.5x" is refused rather than read as 1.5.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

// Empty fields are kept, so "a||b" gives three parts and the field count stays one more than the
// number of bars.
std::vector<std::string> SplitCode(const std::string& code) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = code.find('|', start);
    parts.push_back(code.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

}  // namespace

DynamicMaterial::DynamicMaterial() = default;
DynamicMaterial::~DynamicMaterial() = default;

std::unique_ptr<IRendererWrapper> DynamicMaterial::m_RendererWrapperType() { return std::make_unique<RendererWrapper>(); }

// The core receives the sum of base and offset: 0.5 with an offset of 0.2 pushes 0.7. An unchanged
// sum is not pushed. Callers test the core as well, because they read the current value from it
// before calling.
void DynamicMaterial::PushChannel(float value, float offset, float current, void (DynamicShaderCore::*set)(float)) {
  if (!m_Enabled || !m_DynamicShaderCore) return;
  const float sum = value + offset;
  if (sum != current) (m_DynamicShaderCore.get()->*set)(sum);
}

// With offset true the value replaces the stored offset and leaves the base field alone, so a
// temporary effect can be laid over the look without entering its colour code. The other channel
// setters work the same way.
void DynamicMaterial::SetSaturation(float value, bool offset) {
  (offset ? m_OffsetSaturation : Saturation) = value;
  if (m_DynamicShaderCore) {
    PushChannel(Saturation, m_OffsetSaturation, m_DynamicShaderCore->saturation(), &DynamicShaderCore::SetSaturation);
  }
}

void DynamicMaterial::SetHue(float value, bool offset) {
  (offset ? m_OffsetHue : Hue) = value;
  if (m_DynamicShaderCore) PushChannel(Hue, m_OffsetHue, m_DynamicShaderCore->hue(), &DynamicShaderCore::SetHue);
}

void DynamicMaterial::SetContrast(float value, bool offset) {
  (offset ? m_OffsetContrast : Contrast) = value;
  if (m_DynamicShaderCore) {
    PushChannel(Contrast, m_OffsetContrast, m_DynamicShaderCore->contrast(), &DynamicShaderCore::SetContrast);
  }
}

void DynamicMaterial::SetBrightnessAddictive(float value, bool offset) {
  (offset ? m_OffsetBrightnessAddictive : BrightnessAddictive) = value;
  if (m_DynamicShaderCore) {
    PushChannel(BrightnessAddictive, m_OffsetBrightnessAddictive, m_DynamicShaderCore->brightnessAdd(),
                &DynamicShaderCore::SetBrightnessAdd);
  }
}

void DynamicMaterial::SetBrightnessMultiply(float value, bool offset) {
  (offset ? m_OffsetBrightnessMultiply : BrightnessMultiply) = value;
  if (m_DynamicShaderCore) {
    PushChannel(BrightnessMultiply, m_OffsetBrightnessMultiply, m_DynamicShaderCore->brightnessMultiply(),
                &DynamicShaderCore::SetBrightnessMultiply);
  }
}

void DynamicMaterial::SetColor(const glm::vec4& color) {
  Color = color;
  if (!m_Enabled) return;
  if (m_DynamicShaderCore) m_DynamicShaderCore->SetColor(color);
  // The renderer gets the colour too, so CheckColorDiff does not later read an old one back from
  // it.
  if (m_RendererWrapper) m_RendererWrapper->SetColor(color);
}

void DynamicMaterial::SetAlpha(float alpha) {
  glm::vec4 c = Color;
  c.a = alpha;
  SetColor(c);
}

void DynamicMaterial::SetMaskGui(bool enabled) {
  MaskEnabled = enabled;
  if (m_Enabled && m_DynamicShaderCore) m_DynamicShaderCore->SetMask(enabled);
}

void DynamicMaterial::SetForceTint(bool enabled) {
  ForceTint = enabled;
  if (m_Enabled && m_DynamicShaderCore) m_DynamicShaderCore->SetForceTint(enabled);
}

void DynamicMaterial::SetShiny(bool enabled) {
  if (m_Enabled && m_DynamicShaderCore) m_DynamicShaderCore->SetShiny(enabled);
}

// The overload called decides which family of modes is in use; the mode of the other family keeps
// its value.
void DynamicMaterial::SetBlendMode(BlendModeFast::BlendMode mode) {
  FastBlendModes = true;
  BlendMode = mode;
  if (m_Enabled && m_DynamicShaderCore) m_DynamicShaderCore->SetBlendMode(mode);
}

void DynamicMaterial::SetBlendMode(BlendModeFast::LayerBlendMode mode) {
  FastBlendModes = false;
  LayerBlendMode = mode;
  if (m_Enabled && m_DynamicShaderCore) m_DynamicShaderCore->SetBlendMode(mode);
}

void DynamicMaterial::SetAllValues() {
  if (DynamicShaderCore* core = m_DynamicShaderCore.get()) {
    if (FastBlendModes) {
      core->SetBlendMode(BlendMode);
    } else {
      core->SetBlendMode(LayerBlendMode);
    }
    core->SetSaturation(Saturation + m_OffsetSaturation);
    core->SetHue(Hue + m_OffsetHue);
    core->SetColor(Color);
    core->SetBrightnessAdd(BrightnessAddictive + m_OffsetBrightnessAddictive);
    core->SetBrightnessMultiply(BrightnessMultiply + m_OffsetBrightnessMultiply);
    core->SetContrast(Contrast + m_OffsetContrast);
    core->SetMask(MaskEnabled);
    core->SetForceTint(ForceTint);
  }
  if (m_RendererWrapper) m_RendererWrapper->SetColor(Color);
}

DynamicMaterial::LookSnapshot DynamicMaterial::Snapshot() const {
  return {FastBlendModes, BlendMode, LayerBlendMode, MaskEnabled, Saturation, Hue, BrightnessAddictive,
          BrightnessMultiply, Contrast, Color};
}

void DynamicMaterial::OnUpdate() {
  if (!m_RendererWrapper) {
    m_DynamicShaderCore = std::make_unique<DynamicShaderCore>();
    m_RendererWrapper = m_RendererWrapperType();
    m_RendererWrapper->SetGameObject(GetGameObject());
    // Puts this component's Color on the renderer before CheckColorDiff reads it; otherwise the
    // renderer's own colour could be taken over first.
    SetAllValues();
  }
  // Runs before the snapshot, so a colour taken from the renderer reaches the core in this same
  // update.
  CheckColorDiff();
  const LookSnapshot now = Snapshot();
  if (m_FastHash != now) {
    m_FastHash = now;
    SetAllValues();
  }
  const bool changed = m_DynamicShaderCore->Redraw();
  engine::Material* material = m_DynamicShaderCore->GetMaterial().get();
  // The comparison also restores the material when something else has replaced it on the renderer,
  // even if nothing was redrawn.
  if (changed || material != m_RendererWrapper->GetMaterial()) m_RendererWrapper->SetMaterial(material);
}

// Syncs colour both ways between this component and the renderer. Reading the renderer is limited
// to about once per unscaled second, but for a second after a change or an enable it happens on
// each update, so a running colour animation is followed smoothly.
void DynamicMaterial::CheckColorDiff() {
  const float dt = GetDeltaTime();
  m_CheckColorDiftTime -= dt;
  m_CheckImidialtyTime -= dt;
  if (!(m_CheckImidialtyTime > 0 || m_CheckColorDiftTime <= 0)) return;
  if (!m_RendererWrapper) return;
  const glm::vec4 rendererColor = m_RendererWrapper->GetColor();
  // The renderer is tested first, so its colour wins when both sides have changed since the last
  // check.
  if (rendererColor != m_LastColor) {
    SetColor(rendererColor);
    m_CheckImidialtyTime = 1;
    m_LastColor = Color;
  } else if (Color != m_LastColor) {
    SetColor(Color);
    m_CheckImidialtyTime = 1;
    m_LastColor = Color;
  }
  m_CheckColorDiftTime = 1;
}

// Runs one colour tween at a time: a new call kills the running one, along with any other tween
// that targets this component. The flag drops when the tween completes, so a later call has
// nothing to kill.
engine::Tween DynamicMaterial::DoColor(const glm::vec4& target, float duration, float delay) {
  if (m_TweenerInProgress) {
    m_TweenerInProgress = false;
    engine::Tweens::Kill(this);
  }
  m_TweenerInProgress = true;
  engine::Tween tween = engine::Tweens::Color([this] { return Color; }, [this](glm::vec4 c) { SetColor(c); }, target,
                                              duration);
  tween.SetDelay(delay).SetTarget(this).OnComplete([this] { m_TweenerInProgress = false; });
  return tween;
}

engine::Tween DynamicMaterial::DoAlpha(float alpha, float duration, float delay) {
  // The target rgb is fixed now, so a colour set during the tween is pulled back to it. This also
  // replaces a running DoColor, leaving its rgb where it had got to.
  return DoColor({Color.r, Color.g, Color.b, alpha}, duration, delay);
}

engine::Material* DynamicMaterial::GetMaterial() {
  // Lets callers ask before the first frame pass, as SpriteSheet may when it shows a frame.
  if (!m_DynamicShaderCore || !m_RendererWrapper) OnUpdate();
  return m_DynamicShaderCore->GetMaterial().get();
}

IRendererWrapper* DynamicMaterial::GetRendererWrapper() {
  if (!m_DynamicShaderCore || !m_RendererWrapper) OnUpdate();
  return m_RendererWrapper.get();
}

void DynamicMaterial::OnEnable() {
  // Set before OnUpdate, because SetColor stores without pushing while this is false.
  m_Enabled = true;
  m_CheckImidialtyTime = 1;
  UpdateInEditorCore::OnEnable();
  // Puts the material on the renderer now instead of at the next frame pass, also after a disable
  // gave the default one back.
  OnUpdate();
}

void DynamicMaterial::OnDisable() {
  m_Enabled = false;
  UpdateInEditorCore::OnDisable();
  // The core and wrapper are kept, so enabling again reuses them.
  if (m_RendererWrapper) m_RendererWrapper->SetMaterialDefault();
}

void DynamicMaterial::OnDestroy() {
  UpdateInEditorCore::OnDestroy();
  if (m_RendererWrapper) {
    // The renderer lets go of the material before the core that supplied it is dropped.
    m_RendererWrapper->SetMaterialDefault();
    m_RendererWrapper.reset();
    m_DynamicShaderCore.reset();
  }
  // Tweens aimed here go whether or not an update ever ran: their setters would reach a dead
  // component otherwise.
  engine::Tweens::Kill(this);
  m_TweenerInProgress = false;
}

// ---- colour code ----

std::string DynamicMaterial::GetColorCode() const {
  std::string code;
  code += FastBlendModes ? "On" : "Off";
  code += '|';
  code += FastBlendModes ? BlendModeFast::Name(BlendMode) : BlendModeFast::Name(LayerBlendMode);
  code += '|' + FormatCodeNumber(Saturation);
  code += '|' + engine::ToHtmlStringRGBA(Color);
  code += '|' + FormatCodeNumber(Hue);
  code += '|' + FormatCodeNumber(BrightnessAddictive);
  code += '|' + FormatCodeNumber(BrightnessMultiply);
  code += '|' + FormatCodeNumber(Contrast);
  code += '|';
  code += MaskEnabled ? "On" : "Off";
  return code;
}

// Returns nothing on success, an empty text when the field count is wrong, and otherwise the
// reason for the refusal.
std::optional<std::string> DynamicMaterial::TryApplyColorCode(const std::string& code) {
  const std::vector<std::string> parts = SplitCode(code);
  if (parts.size() != 9) return std::string();
  const bool fast = parts[0] == "On";
  std::optional<BlendModeFast::BlendMode> mode;
  std::optional<BlendModeFast::LayerBlendMode> layer;
  if (fast) {
    mode = BlendModeFast::ParseFast(parts[1]);
  } else {
    layer = BlendModeFast::ParseLayer(parts[1]);
  }
  // One family is parsed, chosen by the first field, so a name from the other family is refused
  // here.
  if (!mode && !layer) return "unknown blend mode '" + parts[1] + "'";
  float numbers[5];
  // Field 3 is the colour and is skipped: numbers[1] comes from field 4, the hue.
  const int numberFields[5] = {2, 4, 5, 6, 7};
  for (int i = 0; i < 5; ++i) {
    const std::optional<float> v = ParseCodeNumber(parts[static_cast<std::size_t>(numberFields[i])]);
    if (!v) return "'" + parts[static_cast<std::size_t>(numberFields[i])] + "' is not a number";
    numbers[i] = *v;
  }
  // A colour that does not parse keeps the current one, unreported.
  const glm::vec4 color = engine::ParseHtmlColor("#" + parts[3]).value_or(Color);

  // Fields are written from here on, after every check, so a refused code leaves the look
  // untouched.
  FastBlendModes = fast;
  if (mode) BlendMode = *mode;
  if (layer) LayerBlendMode = *layer;
  Saturation = numbers[0];
  Color = color;
  Hue = numbers[1];
  BrightnessAddictive = numbers[2];
  BrightnessMultiply = numbers[3];
  Contrast = numbers[4];
  MaskEnabled = parts[8] == "On";
  return std::nullopt;
}

// Applies a code, or falls back to one made from the current fields when it is refused, so
// ColorCode ends up matching the look.
void DynamicMaterial::SetColorCode(const std::string& code) {
  std::string attempt = code;
  // The regenerated code always parses, so this runs at most twice.
  for (int pass = 0; pass < 2; ++pass) {
    const std::optional<std::string> failure = TryApplyColorCode(attempt);
    if (!failure) {
      ColorCode = attempt;
      // Remembered so that ColorCodeValidate can tell which side changes next.
      m_LastColorCode = attempt;
      // While disabled the fields just wait; the OnUpdate of the next enable finds them changed
      // and pushes them.
      if (m_Enabled) SetAllValues();
      return;
    }
    if (failure->empty()) {
      engine::Log::Warning("DYNAMIC MATERIAL INVALID COLOR CODE" + ColorCode);
    } else {
      engine::Log::Warning("DYNAMIC MATERIAL INVALID COLOR CODE: " + ColorCode + " " + *failure);
    }
    attempt = GetColorCode();
    ColorCode = attempt;
  }
}

// Keeps the code text and the fields in step. An edited field, say Saturation from 1 to 0.5,
// rewrites ColorCode; a new ColorCode with untouched fields is parsed into them. When both have
// changed, the fields win and the typed code is lost.
void DynamicMaterial::ColorCodeValidate() {
  if (!m_RendererWrapper || !IsActiveAndEnabled()) return;
  const std::string fromFields = GetColorCode();
  if (m_LastColorCode != fromFields) {
    SetColorCode(fromFields);
  } else if (m_LastColorCode != ColorCode) {
    SetColorCode(ColorCode);
  }
}

}  // namespace zindle::visuals
