/*
 * Shows the aimed shot as a row of dots, redrawn each frame while aiming and hidden otherwise.
 * DrawCurve turns even distances along the curve into values of t through its length table and
 * takes dots from a pool that grows on demand; surplus dots are deactivated, not destroyed.
 * Separately, while the component is enabled, changes of two flags switch the shader and colour of
 * the dot material.
 */
#include "gameplay/shot/shot_curve_drawer.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {

float InverseLerp(float a, float b, float value) {
  // Equal bounds would divide by zero.
  if (a == b) return 0.0f;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// Asking for the last index also instantiates every dot before it.
void ShotCurveDrawer::Awake() { GetDot(PRELOAD_COUNT - 1); }

void ShotCurveDrawer::OnEnable() {
  Subscribe();
  // A flag may have changed while no handler was attached, so the look is refreshed here.
  ApplyLook();
}

void ShotCurveDrawer::OnDisable() { Unsubscribe(); }

void ShotCurveDrawer::Subscribe() {
  // Dropping earlier subscriptions first keeps the handler from being added twice.
  Unsubscribe();
  const engine::Delegate<void(const bool&)> handler(this, &ShotCurveDrawer::OnLookChanged);
  if (BoolVariable* shot = IsShotInProgress.Get()) {
    shot->OnValueChanged.Add(handler);
    // Remembered so that Unsubscribe reaches this same variable even if IsShotInProgress has since
    // been pointed at another.
    _subscribedShot = shot;
  }
  if (BoolVariable* cancel = IsAimCancelPending.Get()) {
    cancel->OnValueChanged.Add(handler);
    _subscribedCancel = cancel;
  }
}

void ShotCurveDrawer::Unsubscribe() {
  const engine::Delegate<void(const bool&)> handler(this, &ShotCurveDrawer::OnLookChanged);
  if (BoolVariable* shot = _subscribedShot.Get()) shot->OnValueChanged.Remove(handler);
  if (BoolVariable* cancel = _subscribedCancel.Get()) cancel->OnValueChanged.Remove(handler);
  _subscribedShot.Reset();
  _subscribedCancel.Reset();
}

void ShotCurveDrawer::OnLookChanged(const bool& value) {
  (void)value;
  ApplyLook();
}

void ShotCurveDrawer::ApplyLook() {
  engine::Material* material = DotMaterial.Get();
  if (material == nullptr) return;
  const bool shot = IsShotInProgress && IsShotInProgress->Value();
  const bool cancel = IsAimCancelPending && IsAimCancelPending->Value();
  const bool negative = shot || cancel;
  // Without a shader to set, the material keeps its current one and still takes the colour.
  if (engine::Shader* shader = (negative ? ShaderCancel : ShaderStandard).Get()) material->SetShader(shader);
  material->SetColor(negative ? ColorNegative : ColorStandard);
}

void ShotCurveDrawer::Update() {
  const ShotCurveVariable* curve = ShotCurve.Get();
  if (IsAiming && IsAiming->Value() && curve != nullptr && curve->Curve() != nullptr) {
    DrawCurve(*curve->Curve());
  } else {
    HideAllDots();
  }
}

engine::GameObject* ShotCurveDrawer::GetDot(int index) {
  if (index < 0 || index >= MAX_DOT_COUNT) return nullptr;
  const auto wanted = static_cast<std::size_t>(index);
  while (_spawnedDots.size() <= wanted) _spawnedDots.emplace_back(engine::Instantiate(DotPrefab.Get()));
  engine::Ref<engine::GameObject>& dot = _spawnedDots[wanted];
  // A slot whose dot has been destroyed is refilled in place, so the indices of the others hold.
  if (!dot) dot = engine::Instantiate(DotPrefab.Get());
  return dot.Get();
}

void ShotCurveDrawer::HideAllDots() { DeactivateFrom(0); }

void ShotCurveDrawer::DeactivateFrom(std::size_t first) {
  for (std::size_t i = first; i < _spawnedDots.size(); ++i) {
    if (engine::GameObject* dot = _spawnedDots[i].Get()) dot->SetActive(false);
  }
}

void ShotCurveDrawer::DrawCurve(const ::zindle::ShotCurve& curve) {
  const auto& samples = curve.LengthSamples();
  constexpr int kLast = ::zindle::ShotCurve::STEP_COUNT - 1;
  const float step = 1.0f / static_cast<float>(::zindle::ShotCurve::STEP_COUNT);
  const float end = curve.Length() - EndOffset;

  float d = FirstOffset;
  int n = 0;
  int i = 0;
  float prev = 0.0f;
  // Written as "not within" so that a NaN setting places nothing instead of looping.
  if (d <= end) {
    while (true) {
      // i and prev carry over from dot to dot: d only grows, so the table is walked once per draw.
      // With samples 0.5, 1.1 and d = 0.8, the loop stops at i = 1 with prev = 0.5; u is 0.3 / 0.6
      // = 0.5, and t lies midway between 1/30 and 2/30, at 0.05.
      while (i < kLast && samples[static_cast<std::size_t>(i)] < d) {
        prev = samples[static_cast<std::size_t>(i)];
        ++i;
      }
      const float u = InverseLerp(prev, samples[static_cast<std::size_t>(i)], d);
      const float t = Lerp(step * static_cast<float>(i), step * static_cast<float>(i + 1), u);

      if (engine::GameObject* dot = GetDot(n)) {
        dot->SetActive(true);
        dot->GetTransform()->SetPosition(curve.Evaluate(t));
        const float s = IsMajorDot(n) ? MajorDotScale : MinorDotScale;
        dot->GetTransform()->SetLocalScale(glm::vec3(s));
      }
      ++n;
      // An interval that does not move forward would place dots for ever: one dot then. A curve
      // far longer than the line can show, or one so long that d + Interval rounds back to d,
      // ends at the last dot there is.
      if (!(Interval > 0.0f) || n >= MAX_DOT_COUNT) break;
      d += Interval;
      if (!(d <= end)) break;
    }
  }
  // n is the number of dots placed, so this hides those left over from a longer curve, or all of
  // them when none fitted.
  DeactivateFrom(static_cast<std::size_t>(n));
}

}  // namespace zindle
