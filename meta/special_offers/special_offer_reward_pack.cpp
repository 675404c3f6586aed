/*
 * Holds the terms of one special offer and pays out its reward. GrantContent() applies the reward
 * silently, then removes the adverts if the offer includes that, and last passes the reward with
 * its feedback to the claim window.
 */
#include "meta/special_offers/special_offer_reward_pack.h"

#include "core/game/a_game.h"
#include "meta/special_offers/a_special_offers_manager.h"
#include "platform/engine/log.h"

namespace zindle {

SpecialOfferRewardPack::SpecialOfferRewardPack(std::string offerID, int offerIndex, double hourDelayIfBought,
                                               double hourDelayIfExpired, double hourDuration, int percentDiscount,
                                               bool hasAdAway)
    : _offerID(std::move(offerID)),
      _offerIndex(offerIndex),
      _hourDelayIfBought(hourDelayIfBought),
      _hourDelayIfExpired(hourDelayIfExpired),
      _hourDuration(hourDuration),
      _percentDiscount(percentDiscount),
      _hasAdAway(hasAdAway) {}

// True means the reward was applied, even if the ad removal or the claim window was unavailable.
// False is returned before anything has changed.
bool SpecialOfferRewardPack::GrantContent() {
  if (!_rewardInstance) {
    engine::Log::Error("[SpecialOfferRewardPack] GrantContent() - The offer \"" + _offerID +
                       "\" has no reward: nothing granted");
    return false;
  }
  // Applied before the offers manager is looked up, so the payout does not depend on that service
  // being registered.
  RewardFeedback feedback = _rewardInstance->ApplySilent();
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  if (_hasAdAway) {
    if (offers != nullptr && offers->RemoveAds) {
      offers->RemoveAds();
    } else {
      engine::Log::Error("[SpecialOfferRewardPack] GrantContent() - No ad removal: the offer \"" + _offerID +
                         "\" leaves the adverts on");
    }
  }
  if (offers != nullptr) offers->ShowClaimRewardWindow(_rewardInstance, std::move(feedback));
  return true;
}

}  // namespace zindle
