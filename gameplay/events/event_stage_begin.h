#pragma once
// A stage has become the current one, after its EventResetStage.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "gameplay/events/a_stage_event.h"

namespace zindle {

class Stage;

class EventStageBegin final : public AStageEvent {
 public:
  EventStageBegin(zindle::Stage* stage, int levelIndex, int stageIndex) : AStageEvent(stage, levelIndex, stageIndex) {}
};

}  // namespace zindle
