#pragma once
// Shakes the camera once on every goal but the last stage's, where the kicker's celebration camera
// takes over. The stage count is the level manager's; without a manager nothing shakes.

#include "gameplay/events/event_goal_scored.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/camera_shake.h"

namespace zindle {

class GoalCameraShake : public AEventListenerBehaviour<EventGoalScored> {
 public:
  engine::Ref<engine::CameraShake> _cameraShake;

  // The editor's reset: the shake on this object.
  void Reset();
  void OnEventTriggered(EventGoalScored& evt) override;
};

}  // namespace zindle
