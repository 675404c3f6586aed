#pragma once
// The new stage is the last of a level with more than one stage.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); it carries nothing.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventFinalStageReached final : public IEvent {};

}  // namespace zindle
