#pragma once
// The reward for updating the game has been granted.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class AZindleRewardInstance;

class EventUpdateRewardGranted final : public IEvent {
 public:
  explicit EventUpdateRewardGranted(AZindleRewardInstance* reward) : Reward(reward) {}
  AZindleRewardInstance* const Reward;
};

}  // namespace zindle
