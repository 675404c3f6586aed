#pragma once
// The menu is asked for.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventRequestMenu final : public IEvent {};

}  // namespace zindle
