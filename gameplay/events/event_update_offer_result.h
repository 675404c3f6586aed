#pragma once
// The update window has been answered.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class AZindleRewardInstance;

class EventUpdateOfferResult final : public IEvent {
 public:
  // The reward comes first here, unlike the fields.
  EventUpdateOfferResult(AZindleRewardInstance* reward, bool accepted, bool isForcedUpdate)
      : Accepted(accepted), IsForcedUpdate(isForcedUpdate), Reward(reward) {}
  const bool Accepted;  // true on "update", false on "not now"
  const bool IsForcedUpdate;
  AZindleRewardInstance* const Reward;
};

}  // namespace zindle
