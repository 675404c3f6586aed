#pragma once
// Shakes a transform whenever the currency controller on the same object follows a change: a
// rotation punch and a position punch at a random upward angle, both blendable so that quick
// successive changes add up instead of cutting each other off.

#include <glm/vec3.hpp>

#include "core/util/math_helper.h"
#include "economy/currency_display/currency_controllers.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace zindle {

class CurrencyDisplayPunch : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> AnimatedTransform;
  float PunchRotationDuration = 0.3f;
  // Degrees.
  glm::vec3 PunchRotationAngle{0.0f, 0.0f, 3.0f};
  int PunchRotationVibrato = 10;
  float PunchRotationElasticity = 1.0f;
  float PunchPositionDuration = 0.2f;
  float PunchPositionStrength = 0.1f;
  int PunchPositionVibrato = 10;
  float PunchPositionElasticity = 1.0f;
  // Degrees; the punch leans 10 to 45 degrees off the up vector with the defaults.
  MinMaxPair PunchPositionAngle{-45.0f, -10.0f};

  void Awake() override;
  void OnDestroy() override;
  void PunchTransform();

  // A rotation punch that writes only its change, so overlapping punches and other rotations add
  // up; linked to the transform.
  static engine::Tween BlendablePunchRotation(engine::Transform* target, const glm::vec3& punchDegrees, float duration,
                                              int vibrato, float elasticity);

 private:
  void OnCurrencyChanged(ACurrencyController* controller);

  engine::Ref<ACurrencyController> _currencyController;
};

}  // namespace zindle
