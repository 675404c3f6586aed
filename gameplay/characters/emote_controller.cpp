/*
 * Makes a figure answer game events with an emote image, a sound and an animation. Awake ties
 * kinds of event to the personality's presets through filters, TryWaitAndReact settles chance,
 * visibility and delay, and PlayReactionImmediate shows the reaction and blocks others for a set
 * time. OnDestroy runs the stored callbacks and ends the obstacle connection.
 */
#include "gameplay/characters/emote_controller.h"

#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_character_collision.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/sound/sound_model.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/rendering/camera.h"
#include "platform/tween/tween.h"

namespace zindle {

EmoteController::EmoteController() = default;

void EmoteController::Awake() {
  if (Obstacle* obstacle = ObstacleComponent.Get()) {
    obstacle->SignalOnCollision().Connect(this, &EmoteController::OnObstacleCollision);
    // The obstacle actually connected is remembered, so OnDestroy disconnects from that one even
    // if ObstacleComponent is changed in between.
    _subscribedObstacle = obstacle;
  }
  const EmotePersonalityPreset* personality = PersonalityPreset.Get();
  // A figure without a personality registers no reactions here, yet its obstacle connection
  // stands, so others can still react to its collisions.
  if (personality == nullptr) return;
  RegisterEventReaction<EventGoalScored>(personality->GoalReactions,
                                         [this](EventGoalScored& e) { return IsOwnStage(e.Stage); });
  RegisterEventReaction<EventMissedGoal>(personality->MissReactions,
                                         [this](EventMissedGoal& e) { return IsOwnStage(e.Stage); });
  RegisterEventReaction<EventAimResult>(personality->KickReactions,
                                        [this](EventAimResult& e) { return IsOwnStage(e.Stage) && !e.Canceled; });
  RegisterEventReaction<EventStageBegin>(personality->StageBeginReactions,
                                         [this](EventStageBegin& e) { return IsOwnStage(e.Stage); });
  // One collision event serves two presets: the figure that was hit matches here, and the other
  // figures of its stage match the next registration.
  RegisterEventReaction<EventCharacterCollision>(personality->CollisionSelfReactions,
                                                 [this](EventCharacterCollision& e) { return e.EmoteController == this; });
  RegisterEventReaction<EventCharacterCollision>(
      personality->CollisionOtherReactions,
      [this](EventCharacterCollision& e) { return IsOwnStage(e.Stage) && e.EmoteController != this; });
}

void EmoteController::OnObstacleCollision(const engine::Collision&) {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr || bus->IsDisposed()) return;
  bus->Trigger(EventCharacterCollision(this, ParentStage()));
}

void EmoteController::TryWaitAndReact(const EmoteReactionPreset& preset) {
  if (!preset.HasReactions()) return;
  const float draw = RandomRange(0.0f, 1.0f);
  // With a ChanceToReact of 0.3, a draw of 0.2 goes on and 0.4 ends here. Visibility is checked
  // now and not again after the delay.
  if (draw > preset.ChanceToReact || !IsOnScreen()) return;
  const EmotePersonalityPreset* personality = PersonalityPreset.Get();
  const float min = personality != nullptr ? personality->MinDelay : 0.3f;
  const float max = personality != nullptr ? personality->MaxDelay : 1.0f;
  const float delay = RandomRange(min, max);
  engine::Ref<EmoteController> self(this);
  // The preset is captured by copy because the caller's reference may be gone when the delay ends.
  // The figure is looked up through its Ref then, and skipped if it no longer exists.
  engine::Tweens::DelayedCall(delay, [self, preset] {
    if (EmoteController* figure = self.Get()) figure->PlayReactionImmediate(preset);
  }).SetTarget(this);
}

bool EmoteController::IsOnScreen() const {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr) return false;
  const glm::vec3 p = camera->WorldToViewportPoint(GetTransform()->position());
  // The depth test is needed because a point behind the camera can still project to x and y
  // between 0 and 1.
  return p.z > 0.0f && p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f;
}

void EmoteController::PlayReactionImmediate(const EmoteReactionPreset& preset) {
  // A reaction that falls due while another is playing is dropped, not queued.
  if (_isReactionPlaying) return;
  engine::AudioMixer::Shared().Play(SoundModel::Bubble_Pop);
  if (engine::Image* image = EmoteImage.Get()) image->SetSprite(preset.GetRandomReaction());
  _isReactionPlaying = true;
  if (engine::Animator* animator = EmoteAnimator.Get()) animator->SetTrigger(ShowHash);
  engine::Ref<EmoteController> self(this);
  engine::Tweens::DelayedCall(kReactionLockSeconds, [self] {
    if (EmoteController* figure = self.Get()) figure->_isReactionPlaying = false;
  }).SetTarget(this);
}

// Frees a figure disabled in mid-reaction, so that it can react once enabled again without
// depending on the unlock timer.
void EmoteController::OnDisable() { _isReactionPlaying = false; }

void EmoteController::OnDestroy() {
  // The list is moved out first, so a callback that touches the member cannot disturb the loop.
  std::vector<std::function<void()>> callbacks = std::move(_onDestroyCallbacks);
  _onDestroyCallbacks.clear();
  for (auto& unregister : callbacks) unregister();
  if (Obstacle* obstacle = _subscribedObstacle.Get()) {
    obstacle->SignalOnCollision().Disconnect(this, &EmoteController::OnObstacleCollision);
  }
  _subscribedObstacle.Reset();
}

}  // namespace zindle
