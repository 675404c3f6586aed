#pragma once
// A stage is set up or played again; everything that belongs to it goes back to its start.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Stage;

class EventResetStage final : public IEvent {
 public:
  explicit EventResetStage(zindle::Stage* stage) : Stage(stage) {}
  zindle::Stage* const Stage;  // the stage being set up again
};

}  // namespace zindle
