/*
 * Fills the typed displays from their rewards: an amount for currency, a linked skin for skins and
 * skin gifts, and nested displays for a multi reward. The multi display first matches its number
 * of pooled RewardDisplay objects to the children, then gives each one its child. Those objects in
 * turn spawn the display for the child's own kind.
 */
#include <string>

#include "core/pools/game_object_pools.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "meta/reward_displays/reward_display.h"
#include "meta/reward_displays/zindle_currency_reward_display.h"
#include "meta/reward_displays/zindle_multi_reward_display.h"
#include "meta/reward_displays/zindle_skin_reward_display.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/text.h"

namespace zindle {

void ZindleCurrencyRewardDisplay::Apply(CurrencyRewardInstance* reward) {
  // The member CurrencyDisplay hides the class of that name here, hence the zindle:: prefix.
  zindle::CurrencyDisplay* display = CurrencyDisplay.Get();
  if (display == nullptr || reward == nullptr) return;
  display->SetAmount(reward->RewardCurrencyAmount());
}

void LinkedSkinView::LinkSkin(SkinDefinition* skin) {
  Skin = skin;
  // A null skin clears the text, so a reused display does not keep the previous skin's name.
  if (engine::Text* name = SkinName.Get()) name->SetText(skin != nullptr ? skin->Name() : std::string());
}

void ZindleSkinRewardDisplay::Apply(SkinRewardInstance* reward) { SkinView.LinkSkin(reward != nullptr ? reward->Skin() : nullptr); }

void ZindleSpecificSkinGiftRewardDisplay::Apply(SpecificSkinGiftRewardInstance* reward) {
  // A gift without a SkinReward is treated like no reward and unlinks the skin.
  SkinView.LinkSkin(reward != nullptr && reward->SkinReward ? reward->SkinReward->Skin() : nullptr);
}

namespace {

std::shared_ptr<PooledObjects> NestedDisplayPool() {
  RewardsManager* rewards = GlobalManagers::RewardsManager();
  GameObjectPools* pools = ZindleGame::SpawnPools();
  engine::Template* universal = rewards != nullptr ? rewards->UniversalRewardDisplayPrefab() : nullptr;
  if (universal == nullptr || pools == nullptr) return nullptr;
  // The template's path is the pool's key, so multi displays with the same template share one
  // pool.
  return pools->GetOrCreatePool(universal->path(), universal, ZindleMultiRewardDisplay::kPoolCapacity, true, nullptr);
}

}  // namespace

void ZindleMultiRewardDisplay::Apply(MultiRewardInstance* reward) {
  if (reward == nullptr) {
    SetDisplayCount(0);
    return;
  }
  const auto& children = reward->Rewards();
  SetDisplayCount(children.size());
  // Checks both sizes because SetDisplayCount can stop short: with 3 children and 2 displays, the
  // third child is not shown.
  for (std::size_t i = 0; i < _displays.size() && i < children.size(); ++i) {
    if (RewardDisplay* display = _displays[i].Get()) display->SetReward(children[i], RewardFrameState::Default);
  }
}

void ZindleMultiRewardDisplay::SetDisplayCount(std::size_t count) {
  const std::shared_ptr<PooledObjects> pool = NestedDisplayPool();
  // Trims from the back so that the remaining displays keep their index. Going from 3 to 1 returns
  // index 2, then 1.
  while (_displays.size() > count) {
    RewardDisplay* last = _displays.back().Get();
    if (last != nullptr) {
      // The nested display first returns the object it borrowed, which would otherwise go into
      // this pool along with it.
      last->Despawn();
      if (pool != nullptr) pool->Recycle(last->GetGameObject());
    }
    _displays.pop_back();
  }
  while (_displays.size() < count && pool != nullptr) {
    engine::GameObject* go = pool->TakeOut(GetTransform(), false);
    RewardDisplay* display = go != nullptr ? go->GetComponent<RewardDisplay>() : nullptr;
    if (display == nullptr) {
      if (go != nullptr) pool->Recycle(go);
      // Without the break, a template lacking a RewardDisplay would keep the loop running, as the
      // list never grows.
      break;
    }
    _displays.emplace_back(display);
  }
}

// Reaches just the displays that exist now and stores nothing; a later Apply puts them back in the
// default state.
void ZindleMultiRewardDisplay::SetFrameState(RewardFrameState state) {
  for (const engine::Ref<RewardDisplay>& ref : _displays) {
    if (RewardDisplay* display = ref.Get()) display->SetRewardFrameState(state);
  }
}

}  // namespace zindle
