#pragma once
// Reward definitions: what to give, written as "$type"-tagged JSON inside reward presets and
// remote values. A definition is immutable once read and shared by whoever names it.
//
// CreateReward makes a new instance; a definition that cannot make one (no qualifying skin, no
// skin, no child that makes one) gives the default reward, 50 "coins", instead.

#include <memory>

#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class IRewardDefinition {
 public:
  virtual ~IRewardDefinition() = default;
  virtual std::shared_ptr<AZindleRewardInstance> CreateReward() const = 0;
};

class AZindleRewardDefinition : public IRewardDefinition {
 public:
  // This definition's instance, else the default reward's; none only when both fail.
  std::shared_ptr<AZindleRewardInstance> CreateReward() const override;
  virtual bool TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const = 0;

  // 50 "coins" unless the game's content names another sum (SetDefaultFallback).
  static std::shared_ptr<const AZindleRewardDefinition> DefaultFallback();
  // Only a currency sum of zero or more can stand in for every reward: anything else, or null,
  // restores the built-in 50 "coins" (the reload reset does too). False when refused.
  static bool SetDefaultFallback(const std::shared_ptr<const AZindleRewardDefinition>& fallback);

  template <class V>
  void Describe(V&) {}
};

}  // namespace zindle
