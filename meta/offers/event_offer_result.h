#pragma once
// A showing of a special offer has ended: bought (the purchase completed) or not (its window
// closed without a purchase).
//
// Raised on the game's bus (ZindleGame::EventAggregator()). The reward is shared, so a handler may
// keep it.

#include <memory>

#include "core/event_bus/event_aggregator.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/offers/offer_source.h"

namespace zindle {

class EventSpecialOfferResult final : public IEvent {
 public:
  EventSpecialOfferResult(int specialOfferIndex, bool bought, std::shared_ptr<AZindleRewardInstance> reward,
                          SpecialOfferSource source)
      : SpecialOfferIndex(specialOfferIndex), Bought(bought), Reward(std::move(reward)), Source(std::move(source)) {}

  // The offer's position in the offer list.
  const int SpecialOfferIndex;
  const bool Bought;
  // The offer's reward when it is a game reward, else null.
  const std::shared_ptr<AZindleRewardInstance> Reward;
  const SpecialOfferSource Source;
};

}  // namespace zindle
