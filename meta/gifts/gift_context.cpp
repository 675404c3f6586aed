/*
 * Works out what a gift pays and pays it once. Claiming and equipping both read ReceivedReward(),
 * so a duplicate leads to its reimbursement, and Equip() claims first so that the skin is granted
 * before it is made active.
 */
#include "meta/gifts/gift_context.h"

#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/skin_reward_instance.h"

namespace zindle {

namespace {

SkinDefinition* SkinOf(const AZindleRewardInstance* reward) {
  const auto* skin = dynamic_cast<const SkinRewardInstance*>(reward);
  return skin != nullptr ? skin->Skin() : nullptr;
}

}  // namespace

SkinDefinition* GiftContext::ReceivedSkin() const { return SkinOf(ReceivedReward().get()); }

SkinDefinition* GiftContext::ContentSkin() const { return SkinOf(GiftContentReward.get()); }

double GiftContext::CoinsGained() const {
  if (!IsDuplicate) return 0.0;
  const auto* currency = dynamic_cast<const CurrencyRewardInstance*>(DuplicateReimbursementReward.get());
  return currency != nullptr && currency->CurrencyID == "coins" ? currency->Amount : 0.0;
}

RewardFeedback GiftContext::Claim() {
  if (IsClaimed()) return {};
  // Set before anything is granted, so a nested or later call already finds the gift claimed, even
  // when there is no reward to pay.
  _claimed = true;
  // The owned skin is replaced, never granted beside its reimbursement.
  if (IsDuplicate && GiftContentReward) GiftContentReward->SetIsClaimed(true);
  const std::shared_ptr<AZindleRewardInstance>& received = ReceivedReward();
  if (!received) return {};
  return received->ApplySilent();
}

bool GiftContext::IsClaimed() const {
  if (_claimed) return true;
  const std::shared_ptr<AZindleRewardInstance>& received = ReceivedReward();
  return received && received->IsClaimed();
}

bool GiftContext::Equip() {
  SkinDefinition* skin = ReceivedSkin();
  if (!IsEquippable || skin == nullptr) return false;
  // A gift claimed earlier gives an empty feedback here, so equipping it again only makes the skin
  // active.
  if (RewardFeedback feedback = Claim()) feedback(std::nullopt);
  RewardServices::Get().SetSkinActive(skin);
  return true;
}

}  // namespace zindle
