/*
 * Grants what a bought offer contains, in a fixed order: the reward, then the advert removal, then
 * the claim window. The pack holds its own copies of the offer's values, so a grant needs no look
 * back at the definition.
 */
#include "meta/offers/offer_reward_pack.h"

#include "core/game/a_game.h"
#include "gameplay/ads/i_ad_remover.h"
#include "gameplay/save/save_data.h"
#include "meta/offers/a_offers_manager.h"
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

bool SpecialOfferRewardPack::GrantContent() {
  // Tested before anything is changed, so a refused grant does not remove adverts either.
  if (!_rewardInstance) {
    engine::Log::Error("[SpecialOfferRewardPack] GrantContent() - The offer \"" + _offerID +
                       "\" has no reward: nothing granted");
    return false;
  }
  RewardFeedback feedback = _rewardInstance->ApplySilent();
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  if (_hasAdAway) {
    if (IAdRemover* remover = IAdRemover::Current()) {
      remover->RemoveAdsForGood();
    } else if (AppDataSO* app = SaveData::AppData()) {
      // No switch in the scene to apply it now: the saved removal applies from the next start.
      engine::Log::Warning("[SpecialOfferRewardPack] GrantContent() - No ad remover: the removal is saved only");
      app->SetHasRemoveAds(true);
    }
  }
  // The reward is already credited by now and the window only presents it, so a missing service
  // still counts as granted.
  if (offers != nullptr) offers->ShowClaimRewardWindow(_rewardInstance, std::move(feedback));
  return true;
}

}  // namespace zindle
