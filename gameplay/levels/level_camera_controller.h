#pragma once
// Moves the level camera rig between stages and in and out of a level change. Every move first
// stops the rig's running moves; all of them are tweens targeted at the rig's transform, so they
// end with it.
//
// Eases: away in-cubic, in out-cubic, stage to stage and the follow move the tween library's
// default (out-quadratic).

#include "gameplay/levels/stage.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace zindle {

class LevelCameraController : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> LevelCamera;
  // How far the camera leaves along the stage's shooting direction during a level change.
  float CameraTweenDistance = 100.0f;
  // A move between stages.
  float CameraTweenDuration = 0.5f;

  // From where it is, CameraTweenDistance along the current stage's ball-origin forward.
  void TweenCameraAway(float fadeOutDuration);
  // Makes the stage current, turns to its camera place and comes in from CameraTweenDistance
  // behind it (against the ball-origin forward).
  void TweenCameraIn(Stage* stage, float fadeInDuration);
  void TweenCameraToStage(Stage* stage);
  // Turns to the target's rotation and closes in on the target over CameraTweenDuration, then
  // keeps on it for maxFollowDuration as it moves.
  void TweenCameraToTransform(engine::Transform* cameraPosition, float maxFollowDuration);
  void GoToStageImmediately(Stage* stage);

  Stage* CurrentStage() const { return _currentStage.Get(); }

 private:
  void StopTweens(engine::Transform* camera);

  engine::Ref<Stage> _currentStage;
};

}  // namespace zindle
