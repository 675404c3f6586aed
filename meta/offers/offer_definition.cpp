/*
 * Builds the pack that becomes the active offer from a definition's values, its place in the
 * service's list and a newly made reward.
 */
#include "meta/offers/offer_definition.h"

#include "core/game/a_game.h"
#include "meta/offers/a_offers_manager.h"
#include "meta/offers/offer_reward_pack.h"

namespace zindle {

std::shared_ptr<ISpecialOfferRewardPack> SpecialOfferDefinition::CreateSpecialOfferPack() const {
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  // The lookup goes by this very object, so a copy of a listed definition gets -1, a value the
  // pack's saved "index" also admits.
  const int index = offers != nullptr ? offers->GetOfferIndex(this) : -1;
  auto pack = std::make_shared<SpecialOfferRewardPack>(ID, index, DelayBought, DelayExpired, HourDuration,
                                                       PercentDiscount, HasAdAway);
  pack->SetRewardInstance(CreateReward());
  return pack;
}

std::shared_ptr<AZindleRewardInstance> SpecialOfferDefinition::CreateReward() const {
  return RewardDefinition ? RewardDefinition->CreateReward() : nullptr;
}

}  // namespace zindle
