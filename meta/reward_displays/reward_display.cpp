/*
 * Shows a reward by borrowing a display object from the pool of its kind, and applies frame
 * presets. SetReward returns the old object, remembers the new reward and state, then spawns;
 * OnShow and OnHide repeat the spawn and the return for the same remembered pair. _spawned tells
 * whether an object is currently borrowed, and Despawn relies on it.
 */
#include "meta/reward_displays/reward_display.h"

#include "core/pools/game_object_pools.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "meta/reward_displays/a_zindle_reward_display.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zindle {

void AZindleRewardDisplay<void>::SetFrameState(RewardFrameState state) {
  if (auto* frame = GetComponent<RewardFrameController>()) frame->SetState(state);
}

void RewardFrameController::SetState(RewardFrameState state) {
  AStatePreset* preset = nullptr;
  switch (state) {
    case RewardFrameState::Default: preset = DefaultState.get(); break;
    case RewardFrameState::Claimable: preset = ClaimableState.get(); break;
    case RewardFrameState::Consumed: preset = ConsumedState.get(); break;
    case RewardFrameState::NotClaimable: preset = NotClaimableState.get(); break;
    case RewardFrameState::HighlightedNotClaimable: preset = HighlightedNotClaimableState.get(); break;
    // Reached by a number cast to the enumeration, such as 5; it throws before any preset is
    // applied.
    default:
      throw std::out_of_range("[RewardFrameController] SetState() - state " + std::to_string(static_cast<int>(state)) +
                              " is out of range");
  }
  if (preset != nullptr) preset->Apply();
}

void RewardDisplay::SetReward(std::shared_ptr<IRewardInstance> reward, RewardFrameState state) {
  // Must come first: Spawn overwrites the reference to the spawned object, and the old one could
  // then no longer be returned.
  Despawn();
  _reward = std::move(reward);
  _frameState = state;
  Spawn();
}

void RewardDisplay::SetRewardFrameState(RewardFrameState state) {
  // Kept even when nothing is spawned, so that the next Spawn applies it.
  _frameState = state;
  if (AZindleRewardDisplay<>* typed = _typedDisplay.Get()) typed->SetFrameState(state);
}

// Each early return leaves _spawned false, which lets OnShow try again.
void RewardDisplay::Spawn() {
  if (!_reward) return;
  RewardsManager* rewards = GlobalManagers::RewardsManager();
  GameObjectPools* pools = ZindleGame::SpawnPools();
  const std::string type(GetRewardType(_reward.get()));
  engine::Template* prefab = rewards != nullptr ? rewards->GetPrefabByType(type) : nullptr;
  if (prefab == nullptr || pools == nullptr) return;
  const std::shared_ptr<PooledObjects> pool = pools->GetOrCreatePool(type, prefab, kPoolCapacity, true, nullptr);
  engine::GameObject* spawned = pool != nullptr ? pool->TakeOut(GetTransform(), false) : nullptr;
  if (spawned == nullptr) return;
  _spawnedObject = spawned;
  _spawnedPool = type;
  if (auto* typed = spawned->GetComponent<AZindleRewardDisplay<>>()) {
    _typedDisplay = typed;
    // Taken for the spawned state first, so that a wrong template still goes back to its pool.
    _spawned = true;
    _spawnedPool = std::string(typed->GetRewardType());
    typed->SetReward(_reward.get());
  }
  // Comes after the filling because a multi display creates its nested displays in SetReward, each
  // in the default state; a state applied earlier would be lost on them.
  SetRewardFrameState(_frameState);
  _spawned = true;
}

// A repeated call does nothing, so OnHide followed by OnDestroy is fine. _reward and _frameState
// are kept for the next show.
void RewardDisplay::Despawn() {
  if (!_spawned) return;
  engine::GameObject* spawned = _spawnedObject.Get();
  GameObjectPools* pools = ZindleGame::SpawnPools();
  if (spawned != nullptr && pools != nullptr) {
    if (const std::shared_ptr<PooledObjects> pool = pools->GetPool(_spawnedPool)) pool->Recycle(spawned);
  }
  _spawnedObject.Reset();
  _typedDisplay.Reset();
  _spawnedPool.clear();
  _spawned = false;
}

void RewardDisplay::OnShow() {
  AViewBehaviour::OnShow();
  // SetReward may have spawned already; a second Spawn would take out another object and lose
  // track of the first.
  if (!_spawned) Spawn();
}

void RewardDisplay::OnHide() {
  Despawn();
  AViewBehaviour::OnHide();
}

void RewardDisplay::OnDestroy() {
  Despawn();
  AViewBehaviour::OnDestroy();
}

}  // namespace zindle
