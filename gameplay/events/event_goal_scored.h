#pragma once
// The ball entered the current stage's goal trigger.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Stage;

class EventGoalScored final : public IEvent {
 public:
  // No level index: listeners that need it ask the level manager.
  EventGoalScored(int stageIndex, zindle::Stage* stage) : StageIndex(stageIndex), Stage(stage) {}
  const int StageIndex;
  zindle::Stage* const Stage;
};

}  // namespace zindle
