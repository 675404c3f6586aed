/*
 * Gives a goal's trigger volume the stage it belongs to.
 */
#include "gameplay/ball/goal.h"

#include "gameplay/levels/stage.h"

namespace zindle {

void GoalTrigger::SetParentStage(Stage* stage) { ParentStage = stage; }

}  // namespace zindle
