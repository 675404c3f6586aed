/*
 * Builds a level file's emote figure in layers: the base kind makes the standing figure, then an
 * EmoteController is attached and given the figure's obstacle, its personality asset and a bubble
 * child that holds an image and an animator. The bubble's small state machine is made in code, and
 * its trigger name has to equal the one EmoteController hashes.
 */
#include "gameplay/characters/emote_figure_kind.h"

#include "gameplay/characters/emote_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace zindle {

namespace {

// The bubble pops up on "Show" and goes again after its second.
engine::AnimatorController MakeBubbleController() {
  engine::AnimatorController controller;
  controller.name = "EmoteBubble";
  controller.AddParameter("Show", engine::AnimatorControllerParameterType::Trigger);
  controller.AddState("Hidden", 1.0f, true);
  // The way back needs no condition: the exit time of 1.0 lets Shown run to its end before Hidden
  // takes over.
  controller.AddState("Shown", 1.0f, false).AddTransition("Hidden").SetExitTime(1.0f);
  controller.BaseLayer().AddAnyStateTransition("Shown").AddCondition(engine::AnimatorConditionMode::If, 0.0f, "Show");
  return controller;
}

}  // namespace

void RegisterEmoteFigureKind() { engine::json::TypeRegistry::Register<EmoteFigureData, StageObjectData>("EmoteFigure"); }

engine::GameObject* EmoteFigureData::Build(StageBuildContext& context) const {
  engine::GameObject* go = FigureData::Build(context);
  auto* emotes = go->AddComponent<EmoteController>();
  emotes->ObstacleComponent = go->GetComponent<Obstacle>();
  // An empty name skips the load and ends in the same warning as a name that finds nothing.
  if (!Personality.empty()) emotes->PersonalityPreset = engine::Resources::Load<EmotePersonalityPreset>(kPersonalityPath + Personality);
  if (!emotes->PersonalityPreset) {
    engine::Log::Warning("[EmoteFigureData] figure \"" + name + "\": no personality \"" + Personality +
                         "\"; it only reports its hits");
  }
  engine::GameObject* bubble = engine::GameObject::Create("EmoteBubble", go->GetTransform());
  bubble->GetTransform()->SetLocalPosition(glm::vec3(0.0f, Height + 0.4f, 0.0f));
  emotes->EmoteImage = bubble->AddComponent<engine::Image>();
  auto* animator = bubble->AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(MakeBubbleController());
  emotes->EmoteAnimator = animator;
  return go;
}

}  // namespace zindle
