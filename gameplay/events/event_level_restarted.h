#pragma once
// A level starts again from its first stage.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventLevelRestarted final : public IEvent {};

}  // namespace zindle
