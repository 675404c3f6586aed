#pragma once
// Surface properties a collider can carry: an asset, so that the game's data can register and
// share them. Where two colliders touch, the friction and the bounciness used are the averages of
// the two (a collider without a material counts as friction 0.6, bounciness 0).

#include <string>

#include "platform/engine/object.h"

namespace engine {

class PhysicMaterial final : public ScriptableObject {
 public:
  static constexpr float kDefaultFriction = 0.6f;
  static constexpr float kDefaultBounciness = 0.0f;

  explicit PhysicMaterial(std::string name = "PhysicMaterial") : ScriptableObject(std::move(name)) {}

  // Friction of sliding surfaces, 0 or more.
  float dynamicFriction() const { return dynamicFriction_; }
  void SetDynamicFriction(float friction) { dynamicFriction_ = friction >= 0.0f ? friction : 0.0f; }
  // 0 (no bounce) to 1 (no energy lost).
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness) {
    bounciness_ = bounciness >= 0.0f ? (bounciness <= 1.0f ? bounciness : 1.0f) : 0.0f;
  }

 private:
  float dynamicFriction_ = kDefaultFriction;
  float bounciness_ = kDefaultBounciness;
};

}  // namespace engine
