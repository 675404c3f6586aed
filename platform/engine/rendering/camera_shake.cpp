/*
 * ShakeOnce only arms the shake; LateUpdate computes and adds each offset, and TakeOffset removes
 * it. Throughout, offset_ holds what is currently added to the local position, so it must be
 * changed together with that position.
 */
#include "platform/engine/rendering/camera_shake.h"

#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace engine {

void CameraShake::ShakeOnce() {
  elapsed_ = 0.0f;
  shaking_ = true;
  ++shakeCount_;
}

void CameraShake::TakeOffset() {
  if (offset_ == glm::vec3(0.0f)) return;
  Transform* t = GetTransform();
  t->SetLocalPosition(t->localPosition() - offset_);
  offset_ = glm::vec3(0.0f);
}

void CameraShake::Update() { TakeOffset(); }

void CameraShake::LateUpdate() {
  TakeOffset();
  if (!shaking_) return;
  elapsed_ += Time::deltaTime();
  // Checked before the division below; the negated test also ends a shake whose duration is NaN.
  if (!(duration > 0.0f) || elapsed_ >= duration) {
    shaking_ = false;
    return;
  }
  const float fade = 1.0f - elapsed_ / duration;
  const float phase = 2.0f * 3.1415927f * frequency * elapsed_;
  // Two axes out of step, so the wobble does not run along one line.
  offset_ = glm::vec3(std::sin(phase), std::cos(phase * 1.3f), 0.0f) * (amplitude * fade);
  Transform* t = GetTransform();
  t->SetLocalPosition(t->localPosition() + offset_);
}

void CameraShake::OnDisable() {
  TakeOffset();
  shaking_ = false;
}

}  // namespace engine
