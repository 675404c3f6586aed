/*
 * Moves the camera rig with tweens that all carry the rig as their target, which is how StopTweens
 * finds them. The moves into a stage record it as current, and TweenCameraAway later reads that
 * stage to know which way to leave. A missing camera, stage or camera place ends a move early.
 */
#include "gameplay/levels/level_camera_controller.h"

#include <memory>

#include "platform/tween/tween.h"

namespace zindle {

namespace {

engine::Tween MoveTo(engine::Transform* camera, const glm::vec3& end, float duration) {
  // The closures hold a Ref rather than the raw pointer, so a step that runs after the rig is
  // destroyed does nothing.
  engine::Ref<engine::Transform> rig(camera);
  return engine::Tweens::To([rig] { return rig ? rig->position() : glm::vec3(0.0f); },
                            [rig](glm::vec3 p) {
                              if (rig) rig->SetPosition(p);
                            },
                            end, duration)
      .SetTarget(camera);
}

engine::Tween RotateTo(engine::Transform* camera, const glm::quat& end, float duration) {
  engine::Ref<engine::Transform> rig(camera);
  return engine::Tweens::Rotate([rig] { return rig ? rig->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f); },
                                [rig](glm::quat q) {
                                  if (rig) rig->SetRotation(q);
                                },
                                end, duration)
      .SetTarget(camera);
}

// The stage's shooting direction; none when the stage has no ball origin.
bool ShootingDirection(const Stage* stage, glm::vec3& direction) {
  if (stage == nullptr || !stage->BallOrigin) return false;
  direction = stage->BallOrigin->forward();
  return true;
}

}  // namespace

void LevelCameraController::StopTweens(engine::Transform* camera) { engine::Tweens::Kill(camera); }

void LevelCameraController::TweenCameraAway(float fadeOutDuration) {
  engine::Transform* camera = LevelCamera.Get();
  if (camera == nullptr) return;
  StopTweens(camera);
  glm::vec3 forward;
  // Without a current stage the camera stays where the stopped tweens left it.
  if (!ShootingDirection(_currentStage.Get(), forward)) return;
  MoveTo(camera, camera->position() + forward * CameraTweenDistance, fadeOutDuration).SetEase(engine::Ease::InCubic);
}

void LevelCameraController::TweenCameraIn(Stage* stage, float fadeInDuration) {
  engine::Transform* camera = LevelCamera.Get();
  if (camera == nullptr) return;
  StopTweens(camera);
  _currentStage = stage;
  glm::vec3 forward;
  if (!ShootingDirection(stage, forward) || !stage->CameraPosition) return;
  const engine::Transform* place = stage->CameraPosition.Get();
  camera->SetRotation(place->rotation());
  // The jump comes before the tween, which starts from the position set here. With the place at z
  // = 10, forward along +z and distance 100, the camera starts at z = -90 and flies to 10.
  camera->SetPosition(place->position() - forward * CameraTweenDistance);
  MoveTo(camera, place->position(), fadeInDuration).SetEase(engine::Ease::OutCubic);
}

void LevelCameraController::TweenCameraToStage(Stage* stage) {
  engine::Transform* camera = LevelCamera.Get();
  if (camera == nullptr) return;
  StopTweens(camera);
  // Recorded before the check below, so a stage without a camera place still becomes the current
  // one.
  _currentStage = stage;
  if (stage == nullptr || !stage->CameraPosition) return;
  const engine::Transform* place = stage->CameraPosition.Get();
  MoveTo(camera, place->position(), CameraTweenDuration);
  RotateTo(camera, place->rotation(), CameraTweenDuration);
}

void LevelCameraController::TweenCameraToTransform(engine::Transform* cameraPosition, float maxFollowDuration) {
  engine::Transform* camera = LevelCamera.Get();
  if (camera == nullptr) return;
  StopTweens(camera);
  // A null target just halts the camera, as its tweens are already stopped.
  if (cameraPosition == nullptr) return;
  // The rotation is read once, here; unlike the position, it does not follow later turns of the
  // target.
  RotateTo(camera, cameraPosition->rotation(), CameraTweenDuration);

  engine::Ref<engine::Transform> rig(camera);
  engine::Ref<engine::Transform> target(cameraPosition);
  const glm::vec3 start = camera->position();
  auto param = std::make_shared<float>(0.0f);
  auto get = [param] { return *param; };
  // The target is read at every step, so the camera follows it once it has arrived.
  auto place = [param, rig, target, start](float value) {
    *param = value;
    // Blends from the fixed start to the target's present position: from 0 towards 10, value 0.5
    // gives 5. At value 1 the start cancels out and the camera sits on the target.
    if (rig && target) rig->SetPosition(start + (target->position() - start) * value);
  };
  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  sequence.Append(engine::Tweens::To(get, place, 1.0f, CameraTweenDuration));
  // Runs from 1 to 1: the value stands still, but each step still calls place, which keeps the
  // camera on a moving target.
  sequence.Append(engine::Tweens::To(get, place, 1.0f, maxFollowDuration));
  // The target goes on the sequence, so one StopTweens call ends both the approach and the follow.
  sequence.SetTarget(camera);
}

void LevelCameraController::GoToStageImmediately(Stage* stage) {
  // Stored before the checks, so CurrentStage() returns this stage even when the camera cannot be
  // placed.
  _currentStage = stage;
  engine::Transform* camera = LevelCamera.Get();
  if (camera == nullptr || stage == nullptr || !stage->CameraPosition) return;
  camera->SetPositionAndRotation(stage->CameraPosition->position(), stage->CameraPosition->rotation());
}

}  // namespace zindle
