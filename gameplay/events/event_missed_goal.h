#pragma once
// The ball of the current shot can no longer reach the goal; raised once per shot.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "gameplay/events/a_stage_event.h"

namespace zindle {

class Stage;

class EventMissedGoal final : public AStageEvent {
 public:
  EventMissedGoal(zindle::Stage* stage, int levelIndex, int stageIndex) : AStageEvent(stage, levelIndex, stageIndex) {}
};

}  // namespace zindle
