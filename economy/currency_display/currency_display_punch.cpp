/*
 * Jolts a transform in rotation and position whenever the currency controller on the same object
 * reports a followed change. Amounts set directly on the display do not raise that event and so
 * cause no jolt. Listening lasts from Awake to OnDestroy.
 */
#include "economy/currency_display/currency_display_punch.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "core/util/tween_extensions.h"

namespace zindle {

void CurrencyDisplayPunch::Awake() {
  _currencyController = GetComponent<ACurrencyController>();
  if (ACurrencyController* controller = _currencyController.Get()) {
    controller->OnCurrencyChange.Add({this, &CurrencyDisplayPunch::OnCurrencyChanged});
  }
}

void CurrencyDisplayPunch::OnDestroy() {
  if (ACurrencyController* controller = _currencyController.Get()) {
    controller->OnCurrencyChange.Remove({this, &CurrencyDisplayPunch::OnCurrencyChanged});
  }
  _currencyController.Reset();
}

void CurrencyDisplayPunch::OnCurrencyChanged(ACurrencyController* controller) {
  (void)controller;
  PunchTransform();
}

// Turns the target by the difference from the last step instead of setting a rotation, so
// overlapping punches and other rotation add up. If 10 degrees were written and the tween now
// gives 4, this step turns by -6.
engine::Tween CurrencyDisplayPunch::BlendablePunchRotation(engine::Transform* target, const glm::vec3& punchDegrees,
                                                           float duration, int vibrato, float elasticity) {
  struct Helper {
    engine::Ref<engine::Transform> target;
    glm::vec3 written{0.0f};
  };
  // Shared by both callbacks, which run after this function has returned.
  auto helper = std::make_shared<Helper>();
  helper->target = target;
  engine::Tween tween = engine::Tweens::Punch(
      [helper] { return helper->written; },
      [helper](glm::vec3 value) {
        const glm::vec3 delta = value - helper->written;
        helper->written = value;
        // Looked up at each step, as the transform may be gone before the tween ends.
        if (engine::Transform* t = helper->target.Get()) t->SetLocalRotation(t->localRotation() * engine::Euler(delta));
      },
      punchDegrees, duration, vibrato, elasticity);
  tween.SetLink(target);
  return tween;
}

void CurrencyDisplayPunch::PunchTransform() {
  engine::Transform* target = AnimatedTransform.Get();
  if (target == nullptr) return;
  BlendablePunchRotation(target, PunchRotationAngle, PunchRotationDuration, PunchRotationVibrato,
                         PunchRotationElasticity);
  const float angle = PunchPositionAngle.RandomValue();
  // Turns the up vector clockwise by the angle: 0 stays (0, 1, 0) and 90 gives (1, 0, 0).
  const glm::vec3 direction = glm::angleAxis(glm::radians(-angle), glm::vec3(0.0f, 0.0f, 1.0f)) * glm::vec3(0.0f, 1.0f, 0.0f);
  TweenExtensions::BlendablePunchPosition(target, direction * PunchPositionStrength, PunchPositionDuration,
                                          PunchPositionVibrato, PunchPositionElasticity);
}

}  // namespace zindle
