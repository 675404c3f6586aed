#include "meta/offers/offer_json_types.h"

#include "meta/rewards/reward_json_types.h"
#include "meta/offers/offer_definition.h"
#include "meta/offers/offer_reward_pack.h"
#include "platform/serialization/serializer.h"

namespace zindle {

void RegisterSpecialOfferJsonTypes() {
  // An offer holds rewards, so their names come along.
  RegisterRewardJsonTypes();
  engine::json::TypeRegistry::Register<SpecialOfferDefinition, ISpecialOfferDefinition>("so_gen");
  engine::json::TypeRegistry::Register<SpecialOfferRewardPack, ISpecialOfferRewardPack>("SpOfRewPack");
}

}  // namespace zindle
