/*
 * Registers the emote personalities, assembles the kicker and the goal effects, and tells
 * afterwards what the kicker did. BuildKicker gives the controller from
 * MakeKickerAnimatorController to the skin view's animator, and DescribeKickerSinceLastCall later
 * counts the parameter writes of that same animator. The two share the trigger names, the "Random"
 * index and kCelebrationCount, so a change to one has to be carried to the other. The kicker is
 * looked up in the scene on each query instead of being kept in a global, so both queries also
 * have an answer for when there is none.
 */
#include "content/kicker_content.h"

#include <fmt/format.h>

#include "content/skins_content.h"
#include "content/ui_build.h"
#include "core/variables/variables.h"
#include "gameplay/camera/virtual_camera.h"
#include "gameplay/characters/animator_celebration_behaviour.h"
#include "gameplay/characters/character_view.h"
#include "gameplay/characters/emote_figure_kind.h"
#include "gameplay/characters/emote_personality_preset.h"
#include "gameplay/characters/player_character_controller.h"
#include "gameplay/effects/goal_camera_shake.h"
#include "gameplay/effects/goal_particles.h"
#include "gameplay/levels/stage.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/camera_shake.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/resources.h"

namespace zindle::content {

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Seconds at speed 1.
constexpr float kKickLength = 0.6f;
constexpr float kCelebrationLength = 3.5f;

// Takes the bubble paths by value and moves them into the preset; fields not set here keep the
// preset's defaults.
EmoteReactionPreset Reactions(float chance, std::vector<std::string> bubbles) {
  EmoteReactionPreset preset;
  preset.ChanceToReact = chance;
  preset.Reactions = std::move(bubbles);
  return preset;
}

}  // namespace

// Each personality is filled in before it is registered, because std::move gives its ownership
// away and leaves the local pointer null.
void RegisterEmoteAssets() {
  RegisterEmoteFigureKind();
  auto cheerful = std::make_unique<EmotePersonalityPreset>();
  cheerful->GoalReactions = Reactions(0.8f, {"Emotes/Clap", "Emotes/Laugh"});
  cheerful->MissReactions = Reactions(0.4f, {"Emotes/Sad"});
  cheerful->KickReactions = Reactions(0.3f, {"Emotes/Wow"});
  cheerful->StageBeginReactions = Reactions(0.2f, {"Emotes/Wave"});
  cheerful->CollisionSelfReactions = Reactions(1.0f, {"Emotes/Ouch", "Emotes/Dizzy"});
  cheerful->CollisionOtherReactions = Reactions(0.6f, {"Emotes/Laugh"});
  engine::Resources::RegisterAsset(std::string(EmoteFigureData::kPersonalityPath) + "Cheerful", std::move(cheerful));
  // Kick and stage-begin reactions are not set for this one and stay at the preset's defaults,
  // while the delays, left alone above, are overridden.
  auto grumpy = std::make_unique<EmotePersonalityPreset>();
  grumpy->GoalReactions = Reactions(0.5f, {"Emotes/Angry"});
  grumpy->MissReactions = Reactions(0.9f, {"Emotes/Laugh", "Emotes/Smug"});
  grumpy->CollisionSelfReactions = Reactions(1.0f, {"Emotes/Angry", "Emotes/Ouch"});
  grumpy->CollisionOtherReactions = Reactions(0.3f, {"Emotes/Smug"});
  grumpy->MinDelay = 0.5f;
  grumpy->MaxDelay = 1.2f;
  engine::Resources::RegisterAsset(std::string(EmoteFigureData::kPersonalityPath) + "Grumpy", std::move(grumpy));
}

// Actions start from any state on a trigger and fall back to "Idle" by themselves when their clip
// has run out.
engine::AnimatorController MakeKickerAnimatorController() {
  engine::AnimatorController controller;
  controller.name = "Kicker";
  for (const char* trigger : {"Kick", "Celebrate", "Reset"}) controller.AddParameter(trigger, AnimatorControllerParameterType::Trigger);
  controller.AddParameter("Random", AnimatorControllerParameterType::Int);
  controller.AddParameter("Aim", AnimatorControllerParameterType::Float);
  engine::AnimatorControllerLayer& layer = controller.BaseLayer();
  layer.AddState("Idle", 2.0f, true);
  // The way back has an exit time and no condition: at 1.0, the full length, the kick ends after
  // 0.6 seconds at speed 1.
  layer.AddState("Kick", kKickLength, false).AddTransition("Idle").SetExitTime(1.0f);
  layer.AddAnyStateTransition("Kick").AddCondition(AnimatorConditionMode::If, 0.0f, "Kick");
  // State i is entered when "Celebrate" is set while "Random" equals i, so "Random" has to be in
  // place with the trigger. With 6 the kicker enters "Celebration_6"; a value outside 0 to 12
  // matches no dance. Without the second condition the trigger alone would fit all of them.
  for (int i = 0; i < kCelebrationCount; ++i) {
    const std::string name = "Celebration_" + std::to_string(i);
    layer.AddState(name, kCelebrationLength, false)
        .AddStateMachineBehaviour<AnimatorCelebrationBehaviour>()
        .AddTransition("Idle")
        .SetExitTime(1.0f);
    layer.AddAnyStateTransition(name)
        .AddCondition(AnimatorConditionMode::If, 0.0f, "Celebrate")
        .AddCondition(AnimatorConditionMode::Equals, static_cast<float>(i), "Random");
  }
  // Has no exit time, so a reset cuts a kick or a dance short.
  layer.AddAnyStateTransition("Idle").AddCondition(AnimatorConditionMode::If, 0.0f, "Reset");
  layer.defaultState = "Idle";
  return controller;
}

// A null camera only leaves out the two shake components; the kicker and the burst are built all
// the same.
void BuildKicker(engine::Transform* world, engine::Transform* camera) {
  auto* kickerObject = engine::GameObject::Create("Kicker", world);
  // Stays inactive until its references are set, so the controller first becomes active with its
  // character, animator, variables and camera in place.
  kickerObject->SetActive(false);
  auto* kicker = kickerObject->AddComponent<PlayerCharacterController>();
  // The figure wears the active character skin; its view's animator is the kicker's.
  CharacterView* character = BuildCharacterSkinView(kickerObject->GetTransform());
  engine::Animator* animator = character->Animator();
  animator->SetRuntimeAnimatorController(MakeKickerAnimatorController());
  kicker->Character = character->GetTransform();
  kicker->CharacterAnimator = animator;
  kicker->CurrentAim = Var<FloatVariable>("CurrentAim");
  kicker->_currentStage = Var<StageVariable>("CurrentStage");
  kicker->_currentStageCount = Var<IntVariable>("CurrentStageCount");
  // A child of the kicker, so the offset of 1.6 up and 3 along z is relative to it and moves with
  // it. It starts at the idle priority, which the report below shows as "off".
  auto* celebrationCamera = engine::GameObject::Create("CelebrationCamera", kickerObject->GetTransform());
  celebrationCamera->GetTransform()->SetLocalPosition(glm::vec3(0.0f, 1.6f, 3.0f));
  kicker->_celebrationCamera = celebrationCamera->AddComponent<VirtualCamera>();
  kicker->_celebrationCamera->Priority = PlayerCharacterController::kIdlePriority;
  kickerObject->SetActive(true);

  if (camera != nullptr) {
    // The general shake goes on first, so it is already on the object when the goal shake is added
    // and reset.
    camera->GetGameObject()->AddComponent<engine::CameraShake>();
    camera->GetGameObject()->AddComponent<GoalCameraShake>()->Reset();
  }

  auto* burstObject = engine::GameObject::Create("GoalBurst", world);
  // Inactive during setup for the same reason as the kicker; with playOnAwake off, switching it on
  // does not set off a burst.
  burstObject->SetActive(false);
  auto* burst = burstObject->AddComponent<engine::ParticleSystem>();
  burst->main.playOnAwake = false;
  burst->main.loop = false;
  burst->main.duration = 1.0f;
  burst->main.startLifetime = 1.0f;
  // With no steady rate, the single burst at time 0 is the only source: one play gives 40
  // particles, which live one second.
  burst->emission.rateOverTime = 0.0f;
  burst->emission.bursts.push_back({0.0f, 40});
  burstObject->AddComponent<GoalParticles>()->Reset();
  burstObject->SetActive(true);
}

engine::Transform* KickerCharacter() {
  PlayerCharacterController* kicker = engine::FindObjectOfType<PlayerCharacterController>();
  return kicker != nullptr ? kicker->Character.Get() : nullptr;
}

// Reading also clears the record, so a second call straight after the first reports 0 kicks.
// Without a kicker or an animator it returns early and clears nothing.
std::string DescribeKickerSinceLastCall() {
  PlayerCharacterController* kicker = engine::FindObjectOfType<PlayerCharacterController>();
  engine::Animator* animator = kicker != nullptr ? kicker->CharacterAnimator.Get() : nullptr;
  if (animator == nullptr) return "no kicker";
  int kicks = 0;
  int celebrations = 0;
  for (const engine::AnimatorParameterWrite& w : animator->ParameterWrites()) {
    // Only triggers that took effect count; writes to "Random" or "Aim" are of another kind and
    // are passed over.
    if (w.kind != engine::AnimatorParameterWrite::Kind::Trigger || !w.applied) continue;
    kicks += w.name == "Kick";
    celebrations += w.name == "Celebrate";
  }
  animator->ClearParameterWrites();
  const VirtualCamera* camera = kicker->_celebrationCamera.Get();
  // This is the camera's state at the moment of the call, unlike the counts, which cover the time
  // since the last one.
  const bool cameraOn = camera != nullptr && camera->Priority == PlayerCharacterController::kCelebrationPriority;
  std::string text = fmt::format("the kicker kicked {} time(s)", kicks);
  // However many celebrations were counted, one dance is named, from the present value of
  // "Random". The index starts at 0 and is shown from 1, so 6 reads as "dance 7 of 13".
  if (celebrations > 0) {
    text += fmt::format(" and celebrated (dance {} of {}, celebration camera {})", animator->GetInteger("Random") + 1,
                        kCelebrationCount, cameraOn ? "on" : "off");
  }
  return text;
}

}  // namespace zindle::content
