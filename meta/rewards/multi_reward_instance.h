#pragma once
// Several rewards granted together ("r_multi": "content"). Each child is granted once: a child
// claimed earlier is passed over, so a bundle applied after one of its parts was paid pays the
// rest only.
//
// Analytics: children of one kind are merged under one key (amounts of one currency summed, gifts
// counted, skin names of one kind joined with ",").

#include <memory>
#include <vector>

#include "meta/rewards/a_zindle_reward_instance.h"

namespace zindle {

class IMultiRewardInstance {
 public:
  virtual ~IMultiRewardInstance() = default;
  virtual std::vector<std::shared_ptr<AZindleRewardInstance>>& Rewards() = 0;
};

class MultiRewardInstance final : public AZindleRewardInstance, public IMultiRewardInstance {
 public:
  static constexpr std::string_view kTypeName = "MultiRewardInstance";

  MultiRewardInstance() = default;
  explicit MultiRewardInstance(std::vector<std::shared_ptr<AZindleRewardInstance>> rewards)
      : _rewards(std::move(rewards)) {}

  std::vector<std::shared_ptr<AZindleRewardInstance>>& Rewards() override { return _rewards; }
  const std::vector<std::shared_ptr<AZindleRewardInstance>>& Rewards() const { return _rewards; }

  void GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>& currencies) const override;
  using AZindleRewardInstance::GetContainedCurrencies;
  double GetContainedCoins() const override;
  void AddToDictionary(RewardAnalytics& entries) const override;
  std::string_view TypeName() const override { return kTypeName; }

  void ApplyInternal(std::optional<glm::vec3> position) override;
  RewardFeedback ApplySilentInternal() override;

  template <class V>
  void Describe(V& v) {
    AZindleRewardInstance::Describe(v);
    v("content", _rewards);
  }

 private:
  std::vector<std::shared_ptr<AZindleRewardInstance>> _rewards;
};

}  // namespace zindle
