#pragma once
// Buttons for trying the game on a device: skip a level or a stage, step back a stage, change the
// time scale. Each acts through the level manager or the event bus, on the click of the button on
// its own object (or the one set) while it is enabled.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace zindle {

class LevelManager;

class DebugButton : public engine::Behaviour {
 public:
  // None: the button of this object, taken when it wakes.
  engine::Ref<engine::Button> ButtonComponent;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnButtonClicked() = 0;

 private:
  // The button the handler went to, so it is taken off that one.
  engine::Ref<engine::Button> _subscribed;
};

// The next level, without announcing a skip.
class DebugSkipLevel : public DebugButton {
 public:
  void OnButtonClicked() override;

 private:
  engine::Ref<LevelManager> _levelManager;
};

// A successful shot of the current stage, marked as a cheat (no celebration wait).
class DebugSkipStage : public DebugButton {
 public:
  void OnButtonClicked() override;
};

class DebugPrevStage : public DebugButton {
 public:
  void OnButtonClicked() override;
};

class DebugSetTimeScale : public DebugButton {
 public:
  float TimeScale = 1.0f;
  void OnButtonClicked() override;
};

}  // namespace zindle
