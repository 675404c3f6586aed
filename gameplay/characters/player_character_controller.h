#pragma once
// The kicker: it stands at the current stage's kicker origin, kicks when the ball is shot (the
// kick blended by the aim), and after the goal of a level's last stage celebrates with one of its
// celebration animations while the celebration camera takes over (priority 20, until the next
// level transition begins).
//
// The character's look is its skin view, on the Character object; the controller drives only the
// character's animator and puts the character back at its own origin on every stage reset.

#include "core/variables/variables.h"
#include "gameplay/camera/virtual_camera.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_will_change.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_shot_triggered.h"
#include "gameplay/levels/stage.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/transform.h"

namespace zindle {

class PlayerCharacterController
    : public AEventListenerBehaviour<EventShotTriggered, EventResetStage, EventGoalScored, EventLevelWillChange> {
 public:
  static constexpr int _celebrationAnimCount = 13;
  static constexpr int kCelebrationPriority = 20;
  static constexpr int kIdlePriority = 0;

  // ---- editor data ----
  // The character's own object (where its skin view sits) and its animator.
  engine::Ref<engine::Transform> Character;
  engine::Ref<engine::Animator> CharacterAnimator;
  engine::Ref<FloatVariable> CurrentAim;
  engine::Ref<StageVariable> _currentStage;
  engine::Ref<IntVariable> _currentStageCount;
  engine::Ref<VirtualCamera> _celebrationCamera;

  Stage* CurrentStage() const;
  void ResetState();

  using AEventListenerBehaviour::OnEventTriggered;
  void OnEventTriggered(EventShotTriggered& evt) override;
  void OnEventTriggered(EventResetStage& evt) override;
  void OnEventTriggered(EventGoalScored& evt) override;
  void OnEventTriggered(EventLevelWillChange& evt) override;

 private:
  void SetCameraPriority(int priority);

  static inline const int KickHash = engine::Animator::StringToHash("Kick");
  static inline const int CelebrateHash = engine::Animator::StringToHash("Celebrate");
  static inline const int ResetHash = engine::Animator::StringToHash("Reset");
  static inline const int RandomHash = engine::Animator::StringToHash("Random");
  static inline const int AimHash = engine::Animator::StringToHash("Aim");
};

}  // namespace zindle
