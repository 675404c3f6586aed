#pragma once
// The "$type" names of the offers in the serializer's closed registry: the definition "so_gen"
// (declared as ISpecialOfferDefinition) and the saved active offer "SpOfRewPack" (declared as
// ISpecialOfferRewardPack). Registering again is harmless.

namespace zindle {

void RegisterSpecialOfferJsonTypes();

}  // namespace zindle
