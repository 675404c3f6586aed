/*
 * Passes a completed purchase on to the offers service and returns its answer unchanged.
 */
#include "meta/offers/offer_purchase_reward.h"

#include "core/game/a_game.h"
#include "meta/offers/a_offers_manager.h"
#include "platform/engine/log.h"

namespace zindle {

bool SpecialOfferPurchaseReward::OnPurchaseCompleted(const Product& product) {
  // With any other reward moment this answers false before the service is looked up, so nothing is
  // granted from here.
  if (ApplyRewardTime != RewardingMethod::OnPurchased) return false;
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  if (offers == nullptr) {
    engine::Log::Error("[SpecialOfferPurchaseReward] no special offers service: \"" + product.id() + "\" is not granted");
    return false;
  }
  return offers->GrantOfferForProduct(product.id());
}

}  // namespace zindle
