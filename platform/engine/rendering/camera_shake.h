#pragma once
// A camera shake: ShakeOnce wobbles the object's local position for `duration` seconds of scaled
// time, the wobble fading out linearly, then leaves the position as it would have been without
// it. The wobble is a fixed pattern (no randomness), so a run replays exactly. A shake started
// during another one starts over. Nothing is drawn: the game reads back the shakes started and
// whether one is running.
//
// The offset is added in LateUpdate on top of whatever moved the object during the frame and
// taken off again in the shake's next Update (and before the next offset), so other code that
// writes the local position keeps working. Disabling ends a running shake at once.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

namespace engine {

class CameraShake : public Behaviour {
 public:
  // Seconds; a shake of 0 or less ends at the next late update.
  float duration = 0.4f;
  // World units at the start of the shake.
  float amplitude = 0.15f;
  // Wobbles per second.
  float frequency = 20.0f;

  void ShakeOnce();
  bool isShaking() const { return shaking_; }
  int shakeCount() const { return shakeCount_; }
  // The offset applied this frame.
  const glm::vec3& currentOffset() const { return offset_; }

  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void TakeOffset();

  glm::vec3 offset_{0.0f};
  float elapsed_ = 0.0f;
  bool shaking_ = false;
  int shakeCount_ = 0;
};

}  // namespace engine
