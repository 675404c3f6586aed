#pragma once
// The spawners that place the things the ball picks up in flight.
//
// Spawners take their objects from one of the game's pools (ZindleGame::SpawnPools(), by
// PrefabPoolID; the pool must exist) and put them back in place every time their stage is set up
// again. An object that carries a CollectableItem is handed callbacks when it is placed, so a
// collected item leaves its spawner's list at once and goes back to the spawner's pool when its
// collect animation ends.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/levels/stage.h"
#include "gameplay/shot/shot_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace zindle {

class EventAggregator;
class PooledObjects;
class ShotCurveEvaluator;

class PrefabSpawner : public engine::Behaviour {
 public:
  // ---- editor data ----
  std::string PrefabPoolID;
  int Count = 5;
  // The instances placed and still owned, in placement order.
  std::vector<engine::Ref<engine::GameObject>> Instances;

  // One object from the pool, under this spawner keeping its world position, registered. Null
  // (logged) when the pool does not exist.
  engine::GameObject* SpawnInstance();
  // Unregisters the object and returns it to the pool.
  void DespawnInstance(engine::GameObject* obj);

  virtual void RegisterInstance(engine::GameObject* obj);
  virtual void UnregisterInstance(engine::GameObject* obj);

  // The pool, looked up on first use and kept; null while the game has no such pool.
  PooledObjects* Pool();

 private:
  std::shared_ptr<PooledObjects> _pool;
};

// A spawner bound to one stage (none: every stage) that places its instances before its first
// frame, on every reset of its stage and on every level restart.
class AStagePrefabSpawner : public PrefabSpawner {
 public:
  // ---- editor data ----
  engine::Ref<zindle::Stage> Stage;

  void Start() override;
  void OnDestroy() override;

  virtual void SetupPositions() = 0;
  // The editor's reset; nothing here.
  virtual void Reset() {}

  void OnResetStage(EventResetStage& evt);
  void OnLevelRestarted(EventLevelRestarted& evt);

 protected:
  // SetupPositions, then tells every placed item it was placed (a gift may withdraw).
  void Place();

 private:
  EventAggregator* _registeredWith = nullptr;
};

// One instance at the spawner's own position.
class SinglePrefabSpawner : public AStagePrefabSpawner {
 public:
  void SetupPositions() override;
};

// Count instances along the stage's expected shot.
class PrefabsAlongShotTrajectory : public AStagePrefabSpawner {
 public:
  // Probe distance along the curve for the forward direction.
  static constexpr float kForwardProbe = 0.05f;

  // ---- editor data ----
  // Source of the side bend (an evaluator that need not be running).
  engine::Ref<ShotCurveEvaluator> ShotCurveEvaluatorPrefab;
  float StartFrom = 0.1f;
  float EndAt = 0.9f;
  // x to the side, y up, z along the curve.
  glm::vec3 Offset{0.0f};
  bool OverrideHeight = false;
  float HeightOverride = 0.0f;

  void SetupPositions() override;
  // The stage's expected shot as last placed; null before the first placement.
  const ShotCurve* Curve() const { return _shotCurve ? &*_shotCurve : nullptr; }

 private:
  std::optional<ShotCurve> _shotCurve;
};

}  // namespace zindle
