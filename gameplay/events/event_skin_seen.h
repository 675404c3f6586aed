#pragma once
// A skin was looked at in the equipment window.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventSkinSeen final : public IEvent {};

}  // namespace zindle
