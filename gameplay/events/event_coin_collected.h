#pragma once
// The ball collected a coin.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventCoinCollected final : public IEvent {};

}  // namespace zindle
