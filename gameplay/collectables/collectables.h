#pragma once
// Things the ball picks up in flight, and the spawners that place them.
//
// Spawners take their objects from one of the game's pools (ZindleGame::SpawnPools(), by
// PrefabPoolID; the pool must exist) and put them back in place every time their stage is set up
// again. The ball collects an item by entering its trigger: a coin adds one to the level's
// unclaimed coins, a gift opens the gift window once the shot is over. A collected item leaves
// its spawner's list at once, plays its collect animation and goes back to its pool when the
// animation's end event calls OnCollectAnimFinished().
//
// Gifts are claimed once per level: collecting one records the level in the campaign record
// ("gft"), and a gift is removed whenever it is placed in a level at or below that record, so a
// restart or a continue cannot hand out a second gift.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/pools/i_pooled_object.h"
#include "core/variables/variables.h"
#include "gameplay/events/event_coin_collected.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/levels/stage.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "gameplay/shot/shot_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/name_hash.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
}  // namespace engine

namespace zindle {

class PooledObjects;
class ShotCurveEvaluator;
class SkinDefinition;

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

enum class CollectableState : int { Collectable = 0, Collected = 1 };

class CollectableItem : public engine::Behaviour, public IPooledObject {
 public:
  using ObjectCallback = std::function<void(engine::GameObject*)>;

  // ---- editor data ----
  engine::Ref<engine::Animator> Animator;

  CollectableState State = CollectableState::Collectable;

  void OnTakenOut() override;
  void OnWillRecycle() override {}
  virtual void Initialize(ObjectCallback onCollect, ObjectCallback despawn);
  // Its spawner has just put it in place.
  virtual void OnPlaced() {}

  void OnTriggerEnter(engine::Collider* other) override;

  void Collect();
  // Back to the spawner's pool, or destroyed without a spawner.
  void Despawn();
  // The end event of the collect animation.
  void OnCollectAnimFinished();

  static int ResetTriggerHash();
  static int CollectTriggerHash();

 protected:
  virtual void OnCollect() {}

 private:
  ObjectCallback _onCollectCallback;
  ObjectCallback _despawnRequestCallback;
};

class Coin : public CollectableItem {
 protected:
  void OnCollect() override;
};

class GiftCollectable : public CollectableItem {
 public:
  // Opens the gift window (pre-opened, highlighted skin). The gifts manager lives above gameplay
  // and installs itself here; without it a claim is logged and dropped.
  using GiftWindowOpener = std::function<void(bool isPreOpened, SkinDefinition* highlightedSkin)>;
  static void SetGiftWindowOpener(GiftWindowOpener opener);

  void Start() override;
  void Initialize(ObjectCallback onCollect, ObjectCallback despawn) override;
  void OnPlaced() override;

  // The gift window is waiting for the end of the shot.
  static bool IsClaimPending() { return _isClaimPending; }
  // Drops the pending claim and the opener (the reload reset runs it).
  static void ResetClassState();

  // The claim handler (one-time, on the next shot result).
  static void OnShotResult(EventShotResult& evt);

 protected:
  void OnCollect() override;

 private:
  // Withdraws the gift when this level's gift was already claimed; true when it did.
  bool CheckAlreadyClaimed();

  bool _registeredBySpawner = false;
  static bool _isClaimPending;
  static GiftWindowOpener _giftWindowOpener;
};

// Counts the coins collected in the current level and not yet paid out (the level manager pays
// them with the level reward).
class CoinCollector : public AEventListenerBehaviour<EventCoinCollected, EventLevelRestarted, EventResetStage> {
 public:
  // ---- editor data ----
  engine::Ref<IntVariable> UnclaimedCollectedCoins;
  engine::Ref<StageVariable> CurrentStage;

  void OnEnable() override;
  void OnDisable() override;

  void OnEventTriggered(EventCoinCollected& evt) override;
  void OnEventTriggered(EventLevelRestarted& evt) override;
  void OnEventTriggered(EventResetStage& evt) override;

  int CoinsCollectedInCurrentStage() const { return _coinsCollectedInCurrentStage; }

 private:
  void OnStageChanged(const engine::Ref<zindle::Stage>& stage);

  engine::Ref<StageVariable> _registeredStage;
  int _coinsCollectedInCurrentStage = 0;
};

}  // namespace zindle
