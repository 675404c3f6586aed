#pragma once
// A component that belongs to one stage of a level: the stage tells it so when it sets up its
// behaviours, right after the level is made (emote controllers of the figures, goal triggers).

namespace zindle {

class Stage;

class IStageBehaviour {
 public:
  virtual ~IStageBehaviour() = default;
  // Write-only: the stage whose volume holds this behaviour's collider.
  virtual void SetParentStage(Stage* stage) = 0;
};

}  // namespace zindle
