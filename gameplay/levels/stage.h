#pragma once
// One stage of a level: one shot, with the camera place, the ball and kicker origins, the two ends
// of the aim line, the goal, the shot-curve tuning and the volume that holds the stage's objects.
//
// The goal is the ball part's Goal component. This header only declares that class, so the goal is
// held as a component and read back typed where Goal is known: stage->GetGoal() in a file that
// includes the goal's header (null when what was set is no Goal). Code that only needs where the
// goal stands uses GoalTransform().

#include <array>

#include "core/variables/a_variable.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace zindle {

class Goal;

class Stage : public engine::Behaviour {
 public:
  // The overlap buffer shared by every stage's set-up: colliders past this many are not seen.
  static constexpr int kColliderBufferSize = 150;

  engine::Ref<engine::Transform> CameraPosition;
  engine::Ref<engine::Transform> BallOrigin;
  engine::Ref<engine::Transform> PlayerCharacterOrigin;
  engine::Ref<engine::Transform> LeftTarget;
  engine::Ref<engine::Transform> RightTarget;
  float ExpectedShotAim = 0.0f;
  float ShotHeight = 0.1f;
  // Delimits the stage's objects; it sits on the stage's own object.
  engine::Ref<engine::BoxCollider> _boundingVolume;

  template <class G = ::zindle::Goal>
  G* GetGoal() const {
    return dynamic_cast<G*>(_goal.Get());
  }
  // The stage's Goal (set by whoever builds the goal).
  void SetGoal(engine::Component* goal) { _goal = goal; }
  // The goal's transform, or null without a (live) goal.
  engine::Transform* GoalTransform() const;

  // Tells every stage behaviour whose collider lies inside the bounding volume (directly, or
  // through a collision relay whose target has one) that it belongs to this stage. Colliders of
  // the stage's own object are skipped.
  void SetupStageBehaviours();

  // Empties the shared overlap buffer (the reload reset runs it).
  static void ResetClassState();

 private:
  engine::Ref<engine::Component> _goal;
  static std::array<engine::Collider*, kColliderBufferSize> _colliderBuffer;
};

// The shared variable holding the current stage (written by the level manager).
class StageVariable : public AVariable<engine::Ref<Stage>> {
 public:
  using AVariable<engine::Ref<Stage>>::AVariable;
};

}  // namespace zindle
