#pragma once
// The goal of a stage and its trigger volume, and the bounce markers placed on obstacles.

#include "gameplay/levels/stage_behaviour.h"
#include "gameplay/levels/a_resettable_behaviour.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"

namespace zindle {

class Stage;

// A stage's goal; restored to where it stood on every stage reset.
class Goal : public AResettableBehaviour {
 public:
  engine::Ref<engine::BoxCollider> GoalTrigger;

  engine::Transform* TransformToReset() const override { return GetTransform(); }
};

// Sits on the goal's trigger volume; the ball scores only in the trigger of the current stage.
class GoalTrigger : public engine::Behaviour, public IStageBehaviour {
 public:
  engine::Ref<Stage> ParentStage;

  void SetParentStage(Stage* stage) override;
};

// A marker on an obstacle: a bounce off it sends the ball towards BounceTowards.
class BounceChainHelper : public engine::Behaviour {
 public:
  static constexpr float DefaultAngleTolerance = 100.0f;
  static constexpr float IncomingAngleTolerance = 120.0f;

  engine::Ref<engine::Transform> BounceTowards;
  int Priority = 0;
  bool OverrideAngleTolerance = false;
  float AngleToleranceOverride = 100.0f;

  float GetAngleTolerance() const { return OverrideAngleTolerance ? AngleToleranceOverride : DefaultAngleTolerance; }
};

}  // namespace zindle
