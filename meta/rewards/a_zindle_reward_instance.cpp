#include "meta/rewards/a_zindle_reward_instance.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace zindle {

bool AZindleRewardInstance::Apply(std::optional<glm::vec3> position) {
  if (IsClaimed()) return false;
  // Claimed first: a grant that opens a window or raises an event can reach this instance again.
  SetIsClaimed(true);
  ApplyInternal(position);
  return true;
}

RewardFeedback AZindleRewardInstance::ApplySilent() {
  if (IsClaimed()) return {};
  SetIsClaimed(true);
  return ApplySilentInternal();
}

std::vector<const CurrencyDefinitionDouble*> AZindleRewardInstance::GetContainedCurrencies() const {
  std::vector<const CurrencyDefinitionDouble*> currencies;
  GetContainedCurrencies(currencies);
  return currencies;
}

std::string AZindleRewardInstance::StringifyDoubleReward(double value) {
  const double nearest = std::nearbyint(value);
  // fmt is locale-independent unless asked, so the text is the invariant one.
  if (std::abs(value - nearest) < 0.1) return fmt::format("{:.0f}", value);
  return fmt::format("{:.1f}", value);
}

void AddDistinctCurrency(std::vector<const CurrencyDefinitionDouble*>& currencies, const CurrencyDefinitionDouble* currency) {
  if (currency == nullptr) return;
  if (std::find(currencies.begin(), currencies.end(), currency) == currencies.end()) currencies.push_back(currency);
}

std::string_view GetRewardType(const IRewardInstance* reward) {
  const auto* zindle = dynamic_cast<const AZindleRewardInstance*>(reward);
  return zindle != nullptr ? zindle->TypeName() : std::string_view();
}

}  // namespace zindle
