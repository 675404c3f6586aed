#pragma once
// The scene parts of the sound settings: the settings window's toggle buttons, the start-up that
// keeps the game silent until the saved settings are known, the shot-result sounds and the sound
// of an object hit by the ball.

#include "core/event_bus/event_aggregator.h"
#include "core/variables/variables.h"
#include "gameplay/levels/stage.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/interface_sounds/interface_sounds.h"

namespace engine {
class Button;
}

namespace zindle {

class AToggleableBehaviour;
class EventGoalScored;
class EventMissedGoal;

// One sound toggle of the settings window. The toggle's on state means sound on; while mute-all is
// set every toggle shows off when it is enabled or mute-all changes.
class ToggleSoundButton : public engine::Behaviour {
 public:
  enum class MuteOptions : int { MuteAll = 0, MuteMusic = 1, MuteEffects = 2 };

  engine::Ref<AToggleableBehaviour> SoundToggle;
  MuteOptions MuteOption = MuteOptions::MuteAll;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Flips the setting named by MuteOption.
  void OnClicked();
  void OnMuteAllChanged();
  void OnMuteMusicChanged();
  void OnMuteEffectsChanged();

 private:
  bool OwnSetting() const;
  void Show(bool soundOn);

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Button> _subscribedButton;
};

// Before its first frame: everything muted at once; once the save data has loaded (priority
// Standard) the saved settings are applied and a random music track starts.
class SoundSettingsInitializer : public engine::Behaviour {
 public:
  void Start() override;
  // What runs on load.
  static void ApplySavedSettings();
};

// "Explosion" at the goal, "Goal_Standard", and "Cheers" on the level's final stage for a goal;
// "Miss" for a miss. Listens on the game's event bus from its wake to its destruction. The current stage and the stage count are the level
// manager's shared variables, linked in the editor.
class PlaySoundOnShotResult : public engine::Behaviour {
 public:
  engine::Ref<StageVariable> CurrentStage;
  engine::Ref<IntVariable> CurrentStageCount;

  void Awake() override;
  void OnDestroy() override;

  void OnGoalScored(EventGoalScored& evt);
  void OnMissDetected(EventMissedGoal& evt);

 private:
  // The bus the handlers went to; the handlers are taken off only while it is still the game's.
  EventAggregator* _bus = nullptr;
};

// Sounds its group only when the ball hits its object: the other side's body carries the ball.
class PlaySoundOnCollisionWithBall : public PlaySoundOnCollision {
 public:
  bool Filter(const engine::Collision& collision) override;
};

}  // namespace zindle
