#pragma once
// The gift window has closed with a result.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class AZindleRewardInstance;

class EventGiftResult final : public IEvent {
 public:
  EventGiftResult(bool claimed, AZindleRewardInstance* reward) : Claimed(claimed), Reward(reward) {}
  const bool Claimed;
  // The gift's content, or its duplicate reimbursement when the gift was an owned skin.
  AZindleRewardInstance* const Reward;
};

}  // namespace zindle
