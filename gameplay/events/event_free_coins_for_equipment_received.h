#pragma once
// The free coins of the equipment window were received after a video.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class AZindleRewardInstance;

class EventFreeCoinsForEquipmentReceived final : public IEvent {
 public:
  explicit EventFreeCoinsForEquipmentReceived(AZindleRewardInstance* reward) : Reward(reward) {}
  AZindleRewardInstance* const Reward;
};

}  // namespace zindle
