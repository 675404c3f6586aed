/*
 * Runs the collectables from placement to reward. A spawner takes items from its pool when it
 * starts and places them again on a reset of its stage or a level restart; each item gets
 * callbacks through which it leaves the spawner's list and returns to the pool. The ball's touch
 * runs the item's own OnCollect, and the item then withdraws: a coin raises an event that
 * CoinCollector counts, a gift records its level and waits for the shot result to open the gift
 * window. The pending claim and the window opener are shared by all gifts.
 */
#include "gameplay/collectables/collectables.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/pools/game_object_pools.h"
#include "core/pools/pooled_objects.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/obstacles/ball_link.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "gameplay/shot/shot_curve_evaluator.h"
#include "gameplay/sound/sound_model.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering/animator.h"
#include "platform/physics/physics.h"

namespace zindle {

bool GiftCollectable::_isClaimPending = false;
GiftCollectable::GiftWindowOpener GiftCollectable::_giftWindowOpener;

namespace {
const bool kGiftReset =
    DomainReloadHandler::RegisterClearOnReload("GiftCollectable::_isClaimPending", [] { GiftCollectable::ResetClassState(); });

EventAggregator* LiveBus() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  return bus != nullptr && !bus->IsDisposed() ? bus : nullptr;
}

// The current level index; -1 without a level manager or its variable.
int CurrentLevelIndex() {
  LevelManager* manager = LevelManager::Instance();
  if (manager == nullptr) return -1;
  IntVariable* index = manager->CurrentLevelIndex();
  return index != nullptr ? index->Value() : -1;
}
}  // namespace

// ---- PrefabSpawner ----

PooledObjects* PrefabSpawner::Pool() {
  // Cached only once found, so a spawner that asks before the pool exists tries again on the next
  // call.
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
  // Unlisting comes first, so a recycled object is not moved by this spawner's next placement. An
  // item that its collection has already unlisted is simply not found.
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
    // The callbacks hold a Ref rather than the bare pointer: an item still playing its collect
    // animation can outlive the spawner, and it is then destroyed instead of calling into a dead
    // object.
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

void PrefabSpawner::UnregisterInstance(engine::GameObject* obj) {
  auto it = std::find_if(Instances.begin(), Instances.end(), [obj](const auto& r) { return r.Get() == obj; });
  if (it != Instances.end()) Instances.erase(it);
}

// ---- AStagePrefabSpawner ----

void AStagePrefabSpawner::Start() {
  // Placed before the bus is asked for, so the items appear even without a live bus.
  Place();
  if (EventAggregator* bus = LiveBus()) {
    bus->Register<EventResetStage>(EventHandler<EventResetStage>::Bind<&AStagePrefabSpawner::OnResetStage>(this),
                                   HandlerPriority::Normal);
    bus->Register<EventLevelRestarted>(
        EventHandler<EventLevelRestarted>::Bind<&AStagePrefabSpawner::OnLevelRestarted>(this), HandlerPriority::Normal);
    _registeredWith = bus;
  }
}

void AStagePrefabSpawner::OnDestroy() {
  // DespawnInstance takes its object off the list, so the list shrinks each round; dead entries
  // are popped by hand because they have nothing to recycle.
  while (!Instances.empty()) {
    engine::GameObject* obj = Instances.back().Get();
    if (obj == nullptr) {
      Instances.pop_back();
      continue;
    }
    DespawnInstance(obj);
  }
  Instances.clear();
  if (EventAggregator* bus = LiveBus(); bus != nullptr && bus == _registeredWith) {
    bus->Unregister<EventResetStage>(EventHandler<EventResetStage>::Bind<&AStagePrefabSpawner::OnResetStage>(this));
    bus->Unregister<EventLevelRestarted>(
        EventHandler<EventLevelRestarted>::Bind<&AStagePrefabSpawner::OnLevelRestarted>(this));
  }
  _registeredWith = nullptr;
}

void AStagePrefabSpawner::OnResetStage(EventResetStage& evt) {
  zindle::Stage* own = Stage.Get();
  // A spawner without a stage answers the reset of every stage.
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
  while (Instances.empty()) {
    // A failed spawn must leave the method, as the list would stay empty and the loop would never
    // end.
    if (SpawnInstance() == nullptr) return;
  }
  Instances.front().Get()->GetTransform()->SetLocalPosition(glm::vec3(0.0f));
}

// ---- PrefabsAlongShotTrajectory ----

void PrefabsAlongShotTrajectory::SetupPositions() {
  zindle::Stage* stage = Stage.Get();
  // Without a stage there is no shot to follow, so existing items stay where they are.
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
  // Surplus items go back from the end, so removing one never shifts an index still to be visited.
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
    return;
  }

  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int k = 0; k < count; ++k) {
    // Count 5 from 0.1 to 0.9 gives t = 0.1, 0.3, 0.5, 0.7 and 0.9, both ends included. A single
    // item takes StartFrom, since count - 1 would divide by zero.
    const float t = count == 1 ? StartFrom
                               : StartFrom + (EndAt - StartFrom) * (static_cast<float>(k) / static_cast<float>(count - 1));
    const glm::vec3 p = curve.Evaluate(t);
    // The direction of flight comes from a second point, kForwardProbe further along the curve.
    // Where the two nearly coincide it becomes zero rather than the result of dividing by a tiny
    // length.
    const glm::vec3 ahead = curve.Evaluate(t + kForwardProbe) - p;
    const float aheadLength = glm::length(ahead);
    const glm::vec3 forward = aheadLength > 1e-5f ? ahead / aheadLength : glm::vec3(0.0f);
    const glm::vec3 side = ShotCurve::SideDirection(forward);
    // Offset is read in the frame of the shot: x sideways, against SideDirection, y straight up in
    // the world, z along the flight.
    glm::vec3 position = p - side * Offset.x + up * Offset.y + forward * Offset.z;
    if (OverrideHeight) position.y = HeightOverride;
    Instances[static_cast<std::size_t>(k)].Get()->GetTransform()->SetPosition(position);
  }
}

// ---- CollectableItem ----

int CollectableItem::ResetTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Reset");
  return hash;
}

int CollectableItem::CollectTriggerHash() {
  static const int hash = engine::Animator::StringToHash("Collect");
  return hash;
}

void CollectableItem::OnTakenOut() {
  // A collected item goes back to the pool still marked Collected; without this line it could not
  // be collected again.
  State = CollectableState::Collectable;
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(ResetTriggerHash());
}

void CollectableItem::Initialize(ObjectCallback onCollect, ObjectCallback despawn) {
  _onCollectCallback = std::move(onCollect);
  _despawnRequestCallback = std::move(despawn);
}

void CollectableItem::OnTriggerEnter(engine::Collider* other) {
  // The ball may enter again while the collect animation plays; the state makes that touch count
  // for nothing.
  if (State != CollectableState::Collectable || other == nullptr) return;
  if (!detail::IsBallCollider(other)) return;
  Collect();
}

void CollectableItem::Collect() {
  OnCollect();
  // The item leaves the spawner's list here, so a placement during its collect animation takes a
  // fresh one instead of moving this one.
  if (_onCollectCallback) _onCollectCallback(GetGameObject());
  State = CollectableState::Collected;
  if (engine::Animator* animator = Animator.Get()) {
    animator->SetTrigger(CollectTriggerHash());
  } else {
    // No animation will end to send it back: it goes now rather than stay out of its pool.
    Despawn();
  }
}

void CollectableItem::Despawn() {
  if (_despawnRequestCallback) {
    // Moved to a local so that the function stays alive while it runs, and the item enters the
    // pool without this spawner's callbacks.
    ObjectCallback despawn = std::move(_despawnRequestCallback);
    _despawnRequestCallback = nullptr;
    _onCollectCallback = nullptr;
    despawn(GetGameObject());
  } else {
    engine::Destroy(GetGameObject());
  }
}

void CollectableItem::OnCollectAnimFinished() { Despawn(); }

// ---- Coin ----

void Coin::OnCollect() {
  engine::AudioMixer::Shared().PlayAt(SoundModel::Coin_Collect, GetTransform()->position());
  if (EventAggregator* bus = LiveBus()) bus->Trigger(EventCoinCollected{});
}

// ---- GiftCollectable ----

void GiftCollectable::SetGiftWindowOpener(GiftWindowOpener opener) { _giftWindowOpener = std::move(opener); }

void GiftCollectable::ResetClassState() {
  // The bus is reset on its own; a handler left on a bus that lives on answers into an empty opener.
  _isClaimPending = false;
  _giftWindowOpener = nullptr;
}

bool GiftCollectable::CheckAlreadyClaimed() {
  CampaignDataSO* campaign = SaveData::CampaignData();
  if (campaign == nullptr) return false;
  // With 4 as the last claimed level, a gift in level 4 or lower is withdrawn and one in level 5
  // stays.
  if (campaign->GiftLastClaimedInLevel() < CurrentLevelIndex()) return false;
  Despawn();
  return true;
}

void GiftCollectable::Start() {
  (void)kGiftReset;
  // A gift placed without a spawner is checked once here; a spawned one on every placement.
  if (!_registeredBySpawner) CheckAlreadyClaimed();
}

void GiftCollectable::Initialize(ObjectCallback onCollect, ObjectCallback despawn) {
  CollectableItem::Initialize(std::move(onCollect), std::move(despawn));
  _registeredBySpawner = true;
}

void GiftCollectable::OnPlaced() {
  if (State == CollectableState::Collectable) CheckAlreadyClaimed();
}

void GiftCollectable::OnCollect() {
  engine::AudioMixer::Shared().Play(SoundModel::Upgrade_Collect);
  // Recorded at once, so a restart or a continue places no second gift in this level.
  const int level = CurrentLevelIndex();
  if (CampaignDataSO* campaign = SaveData::CampaignData(); campaign != nullptr && level >= 0) {
    if (campaign->GiftLastClaimedInLevel() != level) campaign->SetGiftLastClaimedInLevel(level);
  }
  // Two gifts taken before the next shot result share one registration, and so open one window.
  if (!_isClaimPending) {
    EventAggregator* bus = LiveBus();
    if (bus == nullptr) return;
    bus->Register<EventShotResult>(EventHandler<EventShotResult>(&GiftCollectable::OnShotResult), HandlerPriority::Normal,
                                   true);
    // Set only after registering: without a live bus the flag stays clear, and a later gift can
    // try again.
    _isClaimPending = true;
  }
}

void GiftCollectable::OnShotResult(EventShotResult& evt) {
  (void)evt;
  // Cleared before the opener is looked at, so the next gift registers again even when there is
  // none.
  _isClaimPending = false;
  if (_giftWindowOpener) {
    _giftWindowOpener(false, nullptr);
  } else {
    engine::Log::Error("[GiftCollectable] OnShotResult() - No gifts manager to open the gift window");
  }
}

// ---- CoinCollector ----

void CoinCollector::OnEnable() {
  AEventListenerBehaviour::OnEnable();
  if (StageVariable* stage = CurrentStage.Get()) {
    stage->RegisterAutoUpdate(StageVariable::Callback(this, &CoinCollector::OnStageChanged));
    // The variable itself is kept, as CurrentStage may point elsewhere by the time of OnDisable.
    _registeredStage = stage;
  }
}

void CoinCollector::OnDisable() {
  AEventListenerBehaviour::OnDisable();
  if (StageVariable* stage = _registeredStage.Get()) {
    stage->UnregisterAutoUpdate(StageVariable::Callback(this, &CoinCollector::OnStageChanged));
  }
  _registeredStage = nullptr;
}

void CoinCollector::OnStageChanged(const engine::Ref<zindle::Stage>& stage) {
  (void)stage;
  // The coins of the stage just left stay in the shared total; only the amount a reset would take
  // back starts anew.
  _coinsCollectedInCurrentStage = 0;
}

void CoinCollector::OnEventTriggered(EventCoinCollected& evt) {
  (void)evt;
  if (IntVariable* coins = UnclaimedCollectedCoins.Get()) coins->SetValue(coins->Value() + 1);
  ++_coinsCollectedInCurrentStage;
}

void CoinCollector::OnEventTriggered(EventLevelRestarted& evt) {
  (void)evt;
  if (IntVariable* coins = UnclaimedCollectedCoins.Get()) coins->SetValue(0);
}

void CoinCollector::OnEventTriggered(EventResetStage& evt) {
  (void)evt;
  if (IntVariable* coins = UnclaimedCollectedCoins.Get()) {
    // Five unclaimed coins, two of them from this stage, become three; without the floor, a total
    // already cleared by a restart would go negative.
    coins->SetValue(std::max(0, coins->Value() - _coinsCollectedInCurrentStage));
  }
  // A second reset in a row must not take the same coins back twice.
  _coinsCollectedInCurrentStage = 0;
}

}  // namespace zindle
