/*
 * Turns reward definitions into new reward instances and keeps the default that stands in when one
 * cannot be made. CreateReward tries the definition's own TryCreateReward and then the default's.
 * A bundle calls TryCreateReward on its children instead, so a failing child is dropped rather
 * than replaced by the default. The default is shared by the whole process: SetDefaultFallback
 * replaces it and a domain reload clears the replacement.
 */
#include <cmath>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/skins/skin_definition.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_definition.h"
#include "meta/rewards/gift_reward_instance.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/rewards/random_skin_reward_definition.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/skin_reward_instance.h"
#include "meta/rewards/skin_gift_reward_definition.h"
#include "meta/rewards/skin_gift_reward_instance.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "meta/rewards/zindle_multi_reward_definition.h"

namespace zindle {

std::shared_ptr<AZindleRewardInstance> AZindleRewardDefinition::CreateReward() const {
  std::shared_ptr<AZindleRewardInstance> reward;
  if (TryCreateReward(reward) && reward) return reward;
  // A failed attempt may have left something in the pointer, so the fallback starts from an empty
  // one.
  reward.reset();
  if (DefaultFallback()->TryCreateReward(reward)) return reward;
  return nullptr;
}

namespace {

std::shared_ptr<const AZindleRewardDefinition> BuiltInFallback() {
  // Built on the first call, so it does not depend on the order in which statics of other source
  // files are initialized.
  static const std::shared_ptr<const AZindleRewardDefinition> fallback =
      std::make_shared<ZindleCurrencyRewardDefinition>("coins", 50.0);
  return fallback;
}

std::shared_ptr<const AZindleRewardDefinition> g_defaultFallback;

// The reload drops only the replacement; DefaultFallback then returns the built-in sum again.
const bool kFallbackReset = DomainReloadHandler::RegisterClearOnReload("AZindleRewardDefinition::DefaultFallback",
                                                                       [] { g_defaultFallback.reset(); });

}  // namespace

std::shared_ptr<const AZindleRewardDefinition> AZindleRewardDefinition::DefaultFallback() {
  (void)kFallbackReset;
  return g_defaultFallback ? g_defaultFallback : BuiltInFallback();
}

// A refused value also drops the replacement set earlier: after a good 100, a call with -5 returns
// false and the built-in 50 coins apply, not the 100. Null fails the cast and ends the same way,
// while an amount of zero is accepted.
bool AZindleRewardDefinition::SetDefaultFallback(const std::shared_ptr<const AZindleRewardDefinition>& fallback) {
  const auto* currency = dynamic_cast<const ZindleCurrencyRewardDefinition*>(fallback.get());
  if (currency == nullptr || !std::isfinite(currency->Amount) || currency->Amount < 0.0) {
    g_defaultFallback.reset();
    return false;
  }
  g_defaultFallback = fallback;
  return true;
}

bool ZindleCurrencyRewardDefinition::TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const {
  reward = std::make_shared<CurrencyRewardInstance>(CurrencyID, Amount);
  return true;
}

bool ZindleMultiRewardDefinition::TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const {
  std::vector<std::shared_ptr<AZindleRewardInstance>> children;
  for (const auto& definition : Rewards) {
    std::shared_ptr<AZindleRewardInstance> child;
    if (definition && definition->TryCreateReward(child) && child) children.push_back(std::move(child));
  }
  // An empty bundle counts as a failure, so an outer bundle leaves it out and CreateReward turns
  // to the default. On failure the caller's pointer is not written.
  if (children.empty()) return false;
  reward = std::make_shared<MultiRewardInstance>(std::move(children));
  return true;
}

bool GiftRewardDefinition::TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const {
  reward = std::make_shared<GiftRewardInstance>();
  return true;
}

bool RandomSkinRewardDefinition::Qualifies(const SkinDefinition& skin) const {
  const int quality = static_cast<int>(skin.Quality);
  // Every quality bit of the skin must be in the filter: filter 6 accepts quality 2 (6 & 2 is 2)
  // but not quality 1 (6 & 1 is 0). Quality 0 passes with any filter.
  return skin.UnlockType == UnlockType && (static_cast<int>(Quality) & quality) == quality;
}

bool RandomSkinRewardDefinition::TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const {
  IRewardServices& services = RewardServices::Get();
  const std::vector<SkinDefinition*> skins = services.GetSkinsByCondition([this, &services](SkinDefinition* skin) {
    return skin != nullptr && Qualifies(*skin) && (AllowDuplicates || !services.IsSkinOwned(skin));
  });
  if (skins.empty()) return false;
  const int count = static_cast<int>(skins.size());
  int index = services.RandomIndex(count);
  // An index outside the list falls back to the first skin, which exists because the empty list
  // has already returned.
  if (index < 0 || index >= count) index = 0;
  reward = std::make_shared<SkinRewardInstance>(skins[static_cast<std::size_t>(index)]);
  return true;
}

bool SpecificSkinGiftRewardDefinition::TryCreateReward(std::shared_ptr<AZindleRewardInstance>& reward) const {
  SkinDefinition* skin = Skin.Get();
  if (skin == nullptr) return false;
  reward = std::make_shared<SpecificSkinGiftRewardInstance>(std::make_shared<SkinRewardInstance>(skin));
  return true;
}

}  // namespace zindle
