/*
 * Finds the currency reward inside an offer's pack and switches the currency display and the
 * ad-removal objects on or off to match. A null pack turns both off.
 */
#include "interface/offers/offer_rewards_display.h"

#include "gameplay/save/save_data.h"
#include "meta/rewards/multi_reward_instance.h"

namespace zindle {

// A bundle holding [skin, [100 coins], 50 coins] yields the 100 coins, as the inner bundle is
// searched before the next sibling. A null reward yields null.
CurrencyRewardInstance* SpecialOfferRewardsDisplay::FindFirstCurrencyReward(IRewardInstance* reward) {
  if (auto* currency = dynamic_cast<CurrencyRewardInstance*>(reward)) return currency;
  auto* multi = dynamic_cast<MultiRewardInstance*>(reward);
  if (multi == nullptr) return nullptr;
  for (const auto& child : multi->Rewards()) {
    if (CurrencyRewardInstance* found = FindFirstCurrencyReward(child.get())) return found;
  }
  return nullptr;
}

void SpecialOfferRewardsDisplay::SetRewardPack(ISpecialOfferRewardPack* pack) {
  std::shared_ptr<IRewardInstance> reward = pack != nullptr ? pack->RewardInstance() : nullptr;
  CurrencyRewardInstance* currency = FindFirstCurrencyReward(reward.get());
  if (ZindleCurrencyRewardDisplay* display = CurrencyRewardDisplay.Get()) {
    display->GetGameObject()->SetActive(currency != nullptr);
    if (currency != nullptr) display->SetReward(currency);
  }
  const AppDataSO* app = SaveData::AppData();
  // Without app data, adverts count as not yet removed.
  const bool adAway = pack != nullptr && pack->HasAdAway() && !(app != nullptr && app->HasRemoveAds());
  for (const auto& object : AdAwayReward) {
    if (engine::GameObject* go = object.Get()) go->SetActive(adAway);
  }
}

}  // namespace zindle
