/*
 * Keeps a list of pooled objects filled and positioned for a stage. Placement runs through Place:
 * SetupPositions brings Instances to the wanted size and moves the objects, then the items among
 * them hear OnPlaced and may leave the list again. SpawnInstance and DespawnInstance are the
 * paired ways in and out, and registering an item hands it callbacks that lead back to its
 * spawner. Start places once and then subscribes to the events that repeat it; OnDestroy gives the
 * objects back and unsubscribes.
 */
#include "gameplay/collectables/prefab_spawners.h"

#include <algorithm>
#include <cstddef>

#include <glm/geometric.hpp>

#include "core/event_bus/event_aggregator.h"
#include "core/pools/game_object_pools.h"
#include "core/pools/pooled_objects.h"
#include "gameplay/collectables/collectable_item.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/shot/shot_curve_evaluator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

// ---- PrefabSpawner ----

PooledObjects* PrefabSpawner::Pool() {
  // A failed lookup is not remembered, so a pool created later is still found on the next call.
  if (!_pool) {
    if (GameObjectPools* pools = ZindleGame::SpawnPools()) _pool = pools->GetPool(PrefabPoolID);
  }
  return _pool.get();
}

engine::GameObject* PrefabSpawner::SpawnInstance() {
  PooledObjects* pool = Pool();
  if (pool == nullptr) {
    engine::Log::Error("[PrefabSpawner] SpawnInstance() - No pool \"" + PrefabPoolID + "\" on " + Name());
    return nullptr;
  }
  engine::GameObject* obj = pool->TakeOut(GetTransform(), true);
  if (obj != nullptr) RegisterInstance(obj);
  return obj;
}

void PrefabSpawner::DespawnInstance(engine::GameObject* obj) {
  // Unregistering comes first, so the list never holds an object that is already back in the pool.
  UnregisterInstance(obj);
  if (PooledObjects* pool = Pool()) {
    pool->Recycle(obj);
  } else {
    engine::Destroy(obj);
  }
}

void PrefabSpawner::RegisterInstance(engine::GameObject* obj) {
  Instances.emplace_back(obj);
  if (auto* item = obj->GetComponent<CollectableItem>()) {
    // The callbacks can outlive the spawner, so they hold a Ref and test it on each call; once the
    // spawner is gone, the item is destroyed instead of recycled.
    engine::Ref<PrefabSpawner> self(this);
    item->Initialize(
        [self](engine::GameObject* o) {
          if (PrefabSpawner* s = self.Get()) s->UnregisterInstance(o);
        },
        [self](engine::GameObject* o) {
          if (PrefabSpawner* s = self.Get()) {
            s->DespawnInstance(o);
          } else {
            engine::Destroy(o);
          }
        });
  }
}

// An object that is not listed is ignored, so an item that left the list on collection can still
// go through DespawnInstance later.
void PrefabSpawner::UnregisterInstance(engine::GameObject* obj) {
  auto it = std::find_if(Instances.begin(), Instances.end(), [obj](const auto& r) { return r.Get() == obj; });
  if (it != Instances.end()) Instances.erase(it);
}

// ---- AStagePrefabSpawner ----

void AStagePrefabSpawner::Start() {
  Place();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register<EventResetStage>(EventHandler<EventResetStage>::Bind<&AStagePrefabSpawner::OnResetStage>(this),
                                   HandlerPriority::Normal);
    bus->Register<EventLevelRestarted>(
        EventHandler<EventLevelRestarted>::Bind<&AStagePrefabSpawner::OnLevelRestarted>(this), HandlerPriority::Normal);
    _registeredWith = bus;
  }
}

void AStagePrefabSpawner::OnDestroy() {
  // DespawnInstance shrinks the list through UnregisterInstance, so an override that kept the
  // entry would make this loop endless. Dead references have nothing to return and are just
  // popped.
  while (!Instances.empty()) {
    engine::GameObject* obj = Instances.back().Get();
    if (obj == nullptr) {
      Instances.pop_back();
      continue;
    }
    DespawnInstance(obj);
  }
  Instances.clear();
  // Handlers are removed only from the bus they were added to; a bus that has since been replaced
  // is left alone.
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator(); bus != nullptr && bus == _registeredWith) {
    bus->Unregister<EventResetStage>(EventHandler<EventResetStage>::Bind<&AStagePrefabSpawner::OnResetStage>(this));
    bus->Unregister<EventLevelRestarted>(
        EventHandler<EventLevelRestarted>::Bind<&AStagePrefabSpawner::OnLevelRestarted>(this));
  }
  _registeredWith = nullptr;
}

void AStagePrefabSpawner::OnResetStage(EventResetStage& evt) {
  zindle::Stage* own = Stage.Get();
  if (own == nullptr || own == evt.Stage) Place();
}

void AStagePrefabSpawner::OnLevelRestarted(EventLevelRestarted& evt) {
  (void)evt;
  Place();
}

void AStagePrefabSpawner::Place() {
  SetupPositions();
  // A copy: an item that withdraws leaves the list.
  const std::vector<engine::Ref<engine::GameObject>> placed = Instances;
  for (const auto& ref : placed) {
    engine::GameObject* obj = ref.Get();
    if (obj == nullptr) continue;
    if (auto* item = obj->GetComponent<CollectableItem>()) item->OnPlaced();
  }
}

// ---- SinglePrefabSpawner ----

void SinglePrefabSpawner::SetupPositions() {
  // An instance destroyed from outside no longer counts.
  std::erase_if(Instances, [](const auto& r) { return r.Get() == nullptr; });
  // A collected instance has left the list, so the next placement takes a fresh one here. Count
  // plays no part.
  while (Instances.empty()) {
    if (SpawnInstance() == nullptr) return;
  }
  Instances.front().Get()->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
}

// ---- PrefabsAlongShotTrajectory ----

void PrefabsAlongShotTrajectory::SetupPositions() {
  zindle::Stage* stage = Stage.Get();
  // Unlike the event filter, which accepts a missing stage, this layout needs one for its curve
  // and places nothing without it.
  if (stage == nullptr) return;
  if (!_shotCurve) _shotCurve.emplace();
  const int count = std::max(Count, 0);

  for (int i = static_cast<int>(Instances.size()) - 1; i >= count; --i) {
    if (Instances[static_cast<std::size_t>(i)].Get() == nullptr) Instances.erase(Instances.begin() + i);
  }
  // Entries below Count that died are dropped too: they cannot be placed.
  std::erase_if(Instances, [](const auto& r) { return r.Get() == nullptr; });
  while (static_cast<int>(Instances.size()) < count) {
    if (SpawnInstance() == nullptr) return;
  }
  // Walking from the back keeps the remaining indices valid as entries vanish: with Count lowered
  // from 5 to 3, indices 4 and 3 go back to the pool.
  for (int i = static_cast<int>(Instances.size()) - 1; i >= count; --i) {
    DespawnInstance(Instances[static_cast<std::size_t>(i)].Get());
  }

  ShotCurve& curve = *_shotCurve;
  engine::Transform* ballOrigin = stage->BallOrigin.Get();
  curve.SetOrigin(ballOrigin != nullptr ? ballOrigin->position() : stage->GetTransform()->position());
  if (ShotCurveEvaluator* evaluator = ShotCurveEvaluatorPrefab.Get()) {
    evaluator->EvaluateAim(*stage, stage->ExpectedShotAim, curve);
  } else {
    engine::Log::Warning("[PrefabsAlongShotTrajectory] SetupPositions() - No shot curve evaluator on " + Name());
    // The instances already spawned stay listed but keep their present positions.
    return;
  }

  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int k = 0; k < count; ++k) {
    // Both ends are included: 5 instances from 0.1 to 0.9 sit at 0.1, 0.3, 0.5, 0.7 and 0.9. A
    // single one takes StartFrom, as count - 1 would divide by zero.
    const float t = count == 1 ? StartFrom
                               : StartFrom + (EndAt - StartFrom) * (static_cast<float>(k) / static_cast<float>(count - 1));
    const glm::vec3 p = curve.Evaluate(t);
    const glm::vec3 ahead = curve.Evaluate(t + kForwardProbe) - p;
    const float aheadLength = glm::length(ahead);
    // Where the curve barely advances, a zero vector avoids dividing by a tiny length, and
    // Offset.z then has no effect.
    const glm::vec3 forward = aheadLength > 1e-5f ? ahead / aheadLength : glm::vec3(0.0f);
    const glm::vec3 side = ShotCurve::SideDirection(forward);
    glm::vec3 position = p - side * Offset.x + up * Offset.y + forward * Offset.z;
    // Replaces the world height outright, so Offset.y is lost too.
    if (OverrideHeight) position.y = HeightOverride;
    Instances[static_cast<std::size_t>(k)].Get()->GetTransform()->SetPosition(position);
  }
}

}  // namespace zindle
