#include "gameplay/ball/goal_kind.h"

#include <cmath>
#include <string>

#include "gameplay/ball/goal.h"
#include "gameplay/levels/stage.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider.h"
#include "platform/serialization/serializer.h"

namespace zindle {

void GoalData::OnDeserialized() const {
  StageObjectData::OnDeserialized();
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(TriggerCenter[i])) throw engine::json::JsonError("[LevelLoader]", "'TriggerCenter' must be finite");
    if (!std::isfinite(TriggerSize[i]) || TriggerSize[i] <= 0.0f) {
      throw engine::json::JsonError("[LevelLoader]", "'TriggerSize' must be positive on every axis");
    }
  }
}

engine::GameObject* GoalData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* goal = go->AddComponent<Goal>();
  engine::GameObject* volume = engine::GameObject::Create("GoalTrigger", go->GetTransform());
  volume->SetLayer(go->layer());
  volume->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->SetCenter(TriggerCenter);
  box->SetSize(TriggerSize);
  box->SetIsTrigger(true);
  goal->GoalTrigger = box;
  auto* trigger = volume->AddComponent<GoalTrigger>();
  if (context.stage != nullptr) {
    context.stage->SetGoal(goal);
    trigger->SetParentStage(context.stage);
  }
  return go;
}

void RegisterGoalKind() { engine::json::TypeRegistry::Register<GoalData, StageObjectData>("Goal"); }

}  // namespace zindle
