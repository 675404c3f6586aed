/*
 * Drives the kicker from four bus events: a shot starts the kick, a stage reset puts figure and
 * animator back, the last stage's goal starts the celebration, and a coming level change lowers
 * the celebration camera's priority again. Unset references are tolerated, so the camera and the
 * final sound still come without an animator.
 */
#include "gameplay/characters/player_character_controller.h"

#include "gameplay/sound/sound_model.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/random.h"

namespace zindle {

Stage* PlayerCharacterController::CurrentStage() const {
  return _currentStage ? _currentStage->Value().Get() : nullptr;
}

void PlayerCharacterController::SetCameraPriority(int priority) {
  if (VirtualCamera* camera = _celebrationCamera.Get()) camera->Priority = priority;
}

void PlayerCharacterController::OnEventTriggered(EventShotTriggered&) {
  engine::Animator* animator = CharacterAnimator.Get();
  if (animator == nullptr) return;
  animator->SetFloat(AimHash, CurrentAim ? CurrentAim->Value() : 0.0f);
  animator->SetTrigger(KickHash);
}

void PlayerCharacterController::OnEventTriggered(EventResetStage&) { ResetState(); }

void PlayerCharacterController::ResetState() {
  if (Stage* stage = CurrentStage(); stage != nullptr && stage->PlayerCharacterOrigin) {
    GetTransform()->SetPositionAndRotation(stage->PlayerCharacterOrigin->position(),
                                           stage->PlayerCharacterOrigin->rotation());
  }
  if (engine::Animator* animator = CharacterAnimator.Get()) {
    // Pending kick and celebrate triggers are cleared first; left set, they could fire after the
    // reset and start the old animation again.
    animator->ResetTrigger(KickHash);
    animator->ResetTrigger(CelebrateHash);
    animator->SetTrigger(ResetHash);
  }
  if (engine::Transform* character = Character.Get()) {
    character->SetLocalPosition(glm::vec3(0.0f));
    character->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

// StageIndex counts from zero: with three stages only index 2 passes, as 2 + 1 equals the count.
void PlayerCharacterController::OnEventTriggered(EventGoalScored& evt) {
  // Only the goal of the level's last stage.
  if (!_currentStageCount || _currentStageCount->Value() != evt.StageIndex + 1) return;
  if (engine::Animator* animator = CharacterAnimator.Get()) {
    // The index goes in before the trigger, so the transition finds it ready.
    animator->SetInteger(RandomHash, engine::Random::Range(0, _celebrationAnimCount));
    animator->SetTrigger(CelebrateHash);
  }
  SetCameraPriority(kCelebrationPriority);
  engine::AudioMixer::Shared().Play(SoundModel::Goal_Final);
}

void PlayerCharacterController::OnEventTriggered(EventLevelWillChange&) { SetCameraPriority(kIdlePriority); }

}  // namespace zindle
