#pragma once
// Two custom tweens: a punch of a position that adds on top of other movements, and a move along a
// sideways parabola to a target that may itself be moving.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace zindle {

class TweenExtensions {
 public:
  // Writes only the change of a punch, so several punches and other movements of the same frame add
  // up and the target ends where the other movements put it.
  class BlendablePunchPositionHelper {
   public:
    glm::vec3 CurrentLerpParam{0.0f};
    glm::vec3 PunchVector{0.0f};
    engine::Ref<engine::Transform> _target;

    void Write(const glm::vec3& value);
  };

  // Covers, at every write, the same fraction of the remaining way as the tween covered of its
  // remaining range; the target is read again at every write.
  class MoveToTransformHelper {
   public:
    virtual ~MoveToTransformHelper() = default;
    float CurrentPos = 0.0f;
    engine::Ref<engine::Transform> Transform;
    engine::Ref<engine::Transform> Target;

    virtual void SetCurrentPos(float value);

   protected:
    // The point moved towards; the last one known once the target is gone.
    virtual glm::vec3 Goal();
    // (value - CurrentPos) / (1 - CurrentPos), within 0..1; the whole way once nothing is left.
    float RemainingFraction(float value) const;
    glm::vec3 _lastGoal{0.0f};
    bool _hasGoal = false;
  };

  class MoveToTransformOffsetHelper : public MoveToTransformHelper {
   public:
    // In the target's local space.
    glm::vec3 TargetLocalOffset{0.0f};

   protected:
    glm::vec3 Goal() override;
  };

  class MoveToTransformParabolaHelper : public MoveToTransformOffsetHelper {
   public:
    float NormalAmplitude = 0.0f;
    glm::vec3 _purePosition{0.0f};
    glm::vec3 _forwardVector{0.0f};

    void SetCurrentPos(float value) override;
  };

  // 1 - (2p - 1)^2: 0 at both ends, 1 half-way.
  static float GetParabolaParam(float p) {
    const float u = 2.0f * p - 1.0f;
    return 1.0f - u * u;
  }

  // A punch along punch, through the library's punch tween; linked to the target, so it ends when
  // the target is destroyed.
  static engine::Tween BlendablePunchPosition(engine::Transform* target, const glm::vec3& punch, float duration,
                                              int vibrato = 10, float elasticity = 1.0f);

  // Moves t from where it stands to the point targetPosLocalOffset in to's space, bulging sideways
  // (across the way and forwardVector) by up to amplitude at half-way. Ends exactly on the target
  // point; a target destroyed on the way leaves its last known point as the goal. Linked to t.
  static engine::Tween MoveParabola(engine::Transform* t, engine::Transform* to, const glm::vec3& targetPosLocalOffset,
                                    const glm::vec3& forwardVector, float amplitude, float duration);
};

}  // namespace zindle
