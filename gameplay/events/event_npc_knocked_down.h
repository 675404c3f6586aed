#pragma once
// A standing figure went from its animation to physics during a shot.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventNPCKnockedDown final : public IEvent {};

}  // namespace zindle
