#pragma once
// The finger lifted: a shot, or a cancelled aim. The aim input fills in the level manager's
// current stage and indices; the ball and the panels read them from here.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "gameplay/events/a_stage_event.h"

namespace zindle {

class Stage;

class EventAimResult final : public AStageEvent {
 public:
  EventAimResult(zindle::Stage* stage, int levelIndex, int stageIndex, bool canceled)
      : AStageEvent(stage, levelIndex, stageIndex), Canceled(canceled) {}
  const bool Canceled;  // the drag ended on the cancel area: no shot
};

}  // namespace zindle
