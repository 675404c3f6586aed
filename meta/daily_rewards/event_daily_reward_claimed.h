#pragma once
// A daily reward has been claimed and credited.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class AZindleRewardInstance;

class EventDailyRewardClaimed final : public IEvent {
 public:
  EventDailyRewardClaimed(int index, int lifetimeIndex, AZindleRewardInstance* reward)
      : Index(index), LifetimeIndex(lifetimeIndex), Reward(reward) {}
  // The claimed reward's position in its week, from 0.
  const int Index;
  // Rewards claimed before this one.
  const int LifetimeIndex;
  // The reward as credited (a multiplied claim holds the multiplied amounts).
  AZindleRewardInstance* const Reward;
};

}  // namespace zindle
