/*
 * Turns a goal's level-file data into live objects: the trigger box is checked once the fields are
 * read, then Build makes the goal with a child object carrying the trigger collider.
 */
#include "gameplay/ball/goal_kind.h"

#include <string>

#include "gameplay/ball/goal.h"
#include "gameplay/levels/level_file_checks.h"
#include "gameplay/levels/stage.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/serialization/serializer.h"

namespace zindle {

void GoalData::OnDeserialized() const {
  StageObjectData::OnDeserialized();
  level_file_checks::RequireFinite("TriggerCenter", TriggerCenter);
  level_file_checks::RequirePositive("TriggerSize", TriggerSize);
}

engine::GameObject* GoalData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* goal = go->AddComponent<Goal>();
  engine::GameObject* volume = engine::GameObject::Create("GoalTrigger", go->GetTransform());
  // The child takes the goal's layer so that layer-based collision rules treat both objects alike.
  volume->SetLayer(go->layer());
  volume->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->SetCenter(TriggerCenter);
  box->SetSize(TriggerSize);
  box->SetIsTrigger(true);
  goal->GoalTrigger = box;
  auto* trigger = volume->AddComponent<GoalTrigger>();
  // Without a stage the goal is still built and returned, but nothing is linked to it and its
  // trigger keeps no parent stage.
  if (context.stage != nullptr) {
    context.stage->SetGoal(goal);
    trigger->SetParentStage(context.stage);
  }
  return go;
}

void RegisterGoalKind() { engine::json::TypeRegistry::Register<GoalData, StageObjectData>("Goal"); }

}  // namespace zindle
