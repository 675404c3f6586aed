#pragma once
// The head-up display's offer to skip a level for a rewarded video. It sits in a slide-in panel
// that comes in once the player has answered a restart offer in this level, leaves while the
// player aims or shoots and comes back when an aim is cancelled, and stays out from the level's
// completion until the next restart answer. While a shot is in flight a press only says to try
// again later. A watched video skips to the next level.

#include "core/variables/a_variable.h"
#include "gameplay/level_manager/level_manager.h"
#include "interface/buttons/video_button_with_error_message.h"
#include "interface/panels/slide_in.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace zindle {

class EventReviveOfferResult;
class EventLevelCompleted;
class EventAimResult;

class SkipLevelButton : public VideoButtonWithErrorMessage {
 public:
  // ---- editor data ----
  engine::Ref<zindle::LevelManager> LevelManager;
  engine::Ref<zindle::SlideIn> SlideIn;
  // May be empty.
  engine::Ref<AVariable<bool>> IsShotInProgress;
  engine::Ref<AVariable<bool>> IsAiming;
  // Shown while the button is ready; may be empty.
  engine::Ref<engine::GameObject> Hint;

  bool HasLevelBeenRestarted() const { return _hasLevelBeenRestarted; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnVideoWatched() override;
  void SetState(bool ready) override;

  void OnReviveResult(EventReviveOfferResult& e);
  void OnLevelCompleted(EventLevelCompleted& e);
  void OnAimResult(EventAimResult& e);
  void OnShotInProgressChanged(const bool& value);
  void OnIsAimingChanged(const bool& value);

 private:
  void SlideInPanel();
  void SlideOutPanel();

  bool _hasLevelBeenRestarted = false;
  bool _registered = false;
};

}  // namespace zindle
