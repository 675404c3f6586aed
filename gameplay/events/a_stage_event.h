#pragma once
// The base of the events of one shot of one stage: they carry the stage and its level and stage
// indices as they were when raised, so listeners read them here rather than asking the level
// manager again. Handlers of this base are never called: it is not a subscription of its own.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Stage;

class AStageEvent : public IEvent {
 public:
  const int LevelIndex;  // the campaign level index (0-based) when raised
  const int StageIndex;  // the stage index (0-based) inside that level
  zindle::Stage* const Stage;

 protected:
  AStageEvent(zindle::Stage* stage, int levelIndex, int stageIndex)
      : LevelIndex(levelIndex), StageIndex(stageIndex), Stage(stage) {}
};

}  // namespace zindle
