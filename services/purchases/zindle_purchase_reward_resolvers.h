#pragma once
// The game's purchase reward resolvers.
//
// AZindlePurchaseRewardResolver grants when the purchase completes (ApplyRewardTime OnPurchased)
// through ApplyReward, whose answer says whether something was granted.
//
// ZindlePurchaseRewardResolver grants the reward preset the rewards manager keeps for the product:
// a new instance of it, applied silently, shown in "ClaimReward" with its feedback (none when the
// instance was claimed already). No preset: nothing granted, no window.
//
// NoAdsPurchaseRewardResolver removes adverts for good; granting it again changes nothing.

#include "gameplay/purchasing/a_purchase_reward_resolver.h"
#include "gameplay/purchasing/rewarding_method.h"

namespace zindle {

class AZindlePurchaseRewardResolver : public APurchaseRewardResolver {
 public:
  using APurchaseRewardResolver::APurchaseRewardResolver;

  RewardingMethod ApplyRewardTime = RewardingMethod::OnPurchased;

  bool OnPurchaseCompleted(const Product& product) override;
  // True when a reward was applied.
  virtual bool ApplyReward(const Product& product) = 0;
};

class ZindlePurchaseRewardResolver : public AZindlePurchaseRewardResolver {
 public:
  using AZindlePurchaseRewardResolver::AZindlePurchaseRewardResolver;

  static constexpr const char* kClaimRewardWindow = "ClaimReward";

  bool ApplyReward(const Product& product) override;
};

class NoAdsPurchaseRewardResolver : public AZindlePurchaseRewardResolver {
 public:
  using AZindlePurchaseRewardResolver::AZindlePurchaseRewardResolver;

  bool ApplyReward(const Product& product) override;
  bool IsIdempotent() const override { return true; }
};

}  // namespace zindle
