#pragma once
// The ball has been kicked.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventShotTriggered final : public IEvent {};

}  // namespace zindle
