#pragma once
// The ball touched something on its curve and now flies under physics.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventShotInterrupted final : public IEvent {};

}  // namespace zindle
