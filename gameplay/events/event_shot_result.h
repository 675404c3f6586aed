#pragma once
// A shot's time has run out (or the debug skip passed the stage): the level manager moves on.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "gameplay/events/a_stage_event.h"

namespace zindle {

class Stage;

class EventShotResult final : public AStageEvent {
 public:
  EventShotResult(zindle::Stage* stage, int levelIndex, int stageIndex, bool isSuccess, bool isCheat)
      : AStageEvent(stage, levelIndex, stageIndex), IsSuccess(isSuccess), IsCheat(isCheat) {}
  const bool IsSuccess;  // the ball reached the stage's goal
  const bool IsCheat;    // raised by the debug skip, not by a real shot
};

}  // namespace zindle
