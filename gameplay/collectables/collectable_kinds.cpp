/*
 * Turns the collectable entries of a level file into spawner objects and builds the pooled items
 * those spawners hand out. An entry's values are checked in OnDeserialized, and Build copies them
 * into a spawner component together with the stage it belongs to. No coin or gift is made in
 * Build: the spawner takes them from the pool when it starts.
 */
#include "gameplay/collectables/collectable_kinds.h"

#include "gameplay/collectables/coin.h"
#include "gameplay/collectables/gift_collectable.h"
#include "gameplay/collectables/prefab_spawners.h"
#include "gameplay/levels/level_file_checks.h"
#include "gameplay/shot/shot_curve_evaluator.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics.h"
#include "platform/serialization/serializer.h"

namespace zindle {

using namespace level_file_checks;

namespace {

void RequirePoolID(const std::string& id) {
  if (id.empty()) Refuse("'PrefabPoolID' must name a pool");
}

}  // namespace

void RegisterCollectableKinds() {
  using engine::json::TypeRegistry;
  TypeRegistry::Register<CoinsAlongShotData, StageObjectData>("CoinsAlongShot");
  TypeRegistry::Register<GiftBoxData, StageObjectData>("GiftBox");
}

namespace {
// No animator is set here, so an item left as built despawns at the moment of collection rather
// than after an animation.
template <class Item>
Item* MakeItem(engine::GameObject& object, float radius) {
  auto* trigger = object.AddComponent<engine::SphereCollider>();
  trigger->SetRadius(radius);
  trigger->SetIsTrigger(true);
  return object.AddComponent<Item>();
}
}  // namespace

Coin* MakeCoin(engine::GameObject& object, float radius) { return MakeItem<Coin>(object, radius); }
GiftCollectable* MakeGift(engine::GameObject& object, float radius) { return MakeItem<GiftCollectable>(object, radius); }

void CoinsAlongShotData::OnDeserialized() const {
  StageObjectData::OnDeserialized();
  RequirePoolID(PrefabPoolID);
  RequireCount("Count", Count);
  RequireFinite("StartFrom", StartFrom);
  RequireFinite("EndAt", EndAt);
  RequireFinite("Offset", Offset);
  RequireFinite("HeightOverride", HeightOverride);
  RequireFinite("AmplitudeSide", AmplitudeSide);
}

engine::GameObject* CoinsAlongShotData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  // The side bend comes from an evaluator that never runs: it only answers EvaluateAim.
  engine::GameObject* source = engine::GameObject::Create("ShotCurveEvaluator", go->GetTransform());
  // Switched off before the evaluator is added, so the component never sits on an active object.
  source->SetActive(false);
  auto* evaluator = source->AddComponent<ShotCurveEvaluator>();
  evaluator->AmplitudeSide = AmplitudeSide;
  auto* spawner = go->AddComponent<PrefabsAlongShotTrajectory>();
  spawner->PrefabPoolID = PrefabPoolID;
  spawner->Count = Count;
  spawner->StartFrom = StartFrom;
  spawner->EndAt = EndAt;
  spawner->Offset = Offset;
  spawner->OverrideHeight = OverrideHeight;
  spawner->HeightOverride = HeightOverride;
  spawner->ShotCurveEvaluatorPrefab = evaluator;
  // Without a stage the spawner would place nothing; with it, the resets of other stages are
  // ignored.
  spawner->Stage = context.stage;
  return go;
}

void GiftBoxData::OnDeserialized() const {
  StageObjectData::OnDeserialized();
  RequirePoolID(PrefabPoolID);
}

engine::GameObject* GiftBoxData::Build(StageBuildContext& context) const {
  engine::GameObject* go = CreateObject(context);
  auto* spawner = go->AddComponent<SinglePrefabSpawner>();
  spawner->PrefabPoolID = PrefabPoolID;
  spawner->Count = 1;
  // Without a stage the gift would still be placed, but again at every stage's reset.
  spawner->Stage = context.stage;
  return go;
}

}  // namespace zindle
