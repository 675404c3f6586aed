/*
 * Builds two tweens whose state lives in a shared helper, which the getter and setter lambdas keep
 * alive after the factory returns. The library animates a plain number or vector, and the helper
 * turns each written value into a position. The punch adds differences to the current position,
 * while the move steps towards a goal that it reads again at each write.
 */
#include "core/util/tween_extensions.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

namespace zindle {

namespace {

// The engine's normalise: a vector too short to have a direction gives zero, never NaN.
glm::vec3 SafeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  // The negated comparison also catches a NaN length.
  if (!(length > 1e-5f) || !std::isfinite(length)) return glm::vec3(0.0f);
  return v / length;
}

// Clamped, and exactly b at t = 1.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  if (!(t > 0.0f)) return a;
  // Rounding could make a + (b - a) miss b slightly.
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

}  // namespace

// Values of 0.5 and then 0.2 add 0.5 and then -0.3 of PunchVector, so the contributions sum to the
// latest value and movements by others stay in place.
void TweenExtensions::BlendablePunchPositionHelper::Write(const glm::vec3& value) {
  const float delta = value.x - CurrentLerpParam.x;
  CurrentLerpParam = value;
  if (engine::Transform* t = _target.Get()) t->SetPosition(t->position() + PunchVector * delta);
}

float TweenExtensions::MoveToTransformHelper::RemainingFraction(float value) const {
  const float left = 1.0f - CurrentPos;
  // Nothing left of the range (a second write at the end, or an ease past the end): the goal.
  if (!(left > 1e-6f)) return 1.0f;
  const float fraction = (value - CurrentPos) / left;
  if (!std::isfinite(fraction)) return 1.0f;
  return fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
}

glm::vec3 TweenExtensions::MoveToTransformHelper::Goal() {
  if (engine::Transform* target = Target.Get()) {
    _lastGoal = target->position();
    _hasGoal = true;
  } else if (!_hasGoal) {
    // The target was gone before its first read, so the object's own position becomes the goal and
    // it stays put.
    if (engine::Transform* t = Transform.Get()) _lastGoal = t->position();
    _hasGoal = true;
  }
  return _lastGoal;
}

glm::vec3 TweenExtensions::MoveToTransformOffsetHelper::Goal() {
  if (engine::Transform* target = Target.Get()) {
    _lastGoal = target->TransformPoint(TargetLocalOffset);
    _hasGoal = true;
    return _lastGoal;
  }
  // With the target gone, the base returns the stored goal, which already includes the offset.
  return MoveToTransformHelper::Goal();
}

void TweenExtensions::MoveToTransformHelper::SetCurrentPos(float value) {
  engine::Transform* t = Transform.Get();
  if (t == nullptr) return;
  t->SetPosition(Lerp(t->position(), Goal(), RemainingFraction(value)));
  // Updated last, because RemainingFraction needs the previous value.
  CurrentPos = value;
}

void TweenExtensions::MoveToTransformParabolaHelper::SetCurrentPos(float value) {
  engine::Transform* t = Transform.Get();
  if (t == nullptr) return;
  const glm::vec3 goal = Goal();
  // With the position of the previous step; zero when the way is empty or runs along forward.
  const glm::vec3 normal = SafeNormalize(glm::cross(goal - _purePosition, _forwardVector));
  _purePosition = Lerp(_purePosition, goal, RemainingFraction(value));
  // The bulge is added only to the written position; _purePosition stays on the unbulged path, so
  // the offset does not build up from step to step. An amplitude of 2 gives 1.5 at a quarter of
  // the range and 2 at half.
  t->SetPosition(_purePosition + normal * (GetParabolaParam(value) * NormalAmplitude));
  CurrentPos = value;
}

engine::Tween TweenExtensions::BlendablePunchPosition(engine::Transform* target, const glm::vec3& punch,
                                                      float duration, int vibrato, float elasticity) {
  if (target == nullptr) throw std::invalid_argument("[TweenExtensions] BlendablePunchPosition() - target is null");
  auto helper = std::make_shared<BlendablePunchPositionHelper>();
  helper->_target = target;
  helper->PunchVector = punch;
  // Punches a unit x vector, so Write needs only x and scales it by PunchVector.
  engine::Tween tween = engine::Tweens::Punch([helper] { return helper->CurrentLerpParam; },
                                              [helper](glm::vec3 v) { helper->Write(v); }, glm::vec3(1.0f, 0.0f, 0.0f),
                                              duration, vibrato, elasticity);
  tween.SetLink(target);
  return tween;
}

engine::Tween TweenExtensions::MoveParabola(engine::Transform* t, engine::Transform* to,
                                            const glm::vec3& targetPosLocalOffset, const glm::vec3& forwardVector,
                                            float amplitude, float duration) {
  if (t == nullptr) throw std::invalid_argument("[TweenExtensions] MoveParabola() - transform is null");
  if (to == nullptr) throw std::invalid_argument("[TweenExtensions] MoveParabola() - target is null");
  auto helper = std::make_shared<MoveToTransformParabolaHelper>();
  helper->Transform = t;
  helper->Target = to;
  helper->TargetLocalOffset = targetPosLocalOffset;
  // The path starts here; the default would be the world origin.
  helper->_purePosition = t->position();
  helper->_forwardVector = forwardVector;
  helper->NormalAmplitude = amplitude;
  helper->CurrentPos = 0.0f;
  engine::Tween tween = engine::Tweens::To([helper] { return helper->CurrentPos; },
                                           [helper](float v) { helper->SetCurrentPos(v); }, 1.0f, duration);
  tween.SetLink(t);
  return tween;
}

}  // namespace zindle
