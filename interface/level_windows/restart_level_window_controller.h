#pragma once
// The window "RestartLevel", opened after a missed shot with a RestartLevelContext. Late in a
// level of more than two stages it offers to continue the same stage after a rewarded video, with
// a countdown; when the countdown runs out, or the player taps restart, the level restarts.
// Otherwise only the restart is offered. It always closes with a RestartLevelResult.
//
// The countdown belongs to one opening: closing the window, whichever way, stops it, so a pooled
// window that opens again never hears the previous opening's countdown.

#include <string>

#include "gameplay/level_manager/level_windows.h"
#include "interface/buttons/video_button.h"
#include "interface/widgets/progress_bar_controller.h"
#include "meta/game_windows/window_controller_extended.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"

namespace zindle {

class RestartLevelWindowController : public WindowControllerExtended {
 public:
  // ---- editor data; every widget may be missing ----
  engine::Ref<engine::Text> ProgressNumberDisplay;
  engine::Ref<ProgressBarController> ProgressDisplay;
  engine::Ref<VideoButton> ButtonContinueVideo;
  engine::Ref<engine::Button> ButtonCounterCircle;
  engine::Ref<engine::GameObject> RestartIcon;
  engine::Ref<engine::Button> ButtonRestart;
  engine::Ref<engine::Button> ButtonTapToRestartTxt;
  engine::Ref<engine::Image> CountdownFill;
  engine::Ref<engine::Text> CountdownNumberDisplay;
  float CountdownSeconds = 5.0f;

  // Whether the continue offer was decided for this opening: (stage + 1) / count >= 0.5 with more
  // than two stages.
  bool IsContinueAvailable() const { return _isContinueAvailable; }
  static bool IsContinueOffered(int stageIndex, int stageCount);
  bool IsCountdownRunning() const { return _countdown.IsActive(); }

  // A context that is not a RestartLevelContext (none included) leaves the window as it was.
  void PrepareToOpenWindow(const std::any& context) override;
  void OnWindowOpened() override;
  void OnWindowClosing() override;
  // With CloseWindowOnBackPress the back key restarts the level, as the restart button does.
  void HandleBackKeyPress() override;
  void OnShow() override;
  void OnHide() override;

  void OnVideoButtonClicked();
  void StopCountdown();
  void OnVideoWatched();
  void OnRestartClicked();
  // As if the video button were pressed.
  void OnCounterCircleClicked();

 private:
  void Prepare(const RestartLevelContext& context);
  void StartCountdown();
  void ShowCountdown(float value);
  void Close(RestartType type);

  bool _isContinueAvailable = false;
  engine::Tween _countdown;
  // What the show hook subscribed to, so that the hide hook takes off exactly that.
  engine::Ref<engine::Button> _subscribedVideoClick;
  engine::Ref<VideoButton> _subscribedVideo;
  engine::Ref<engine::Button> _subscribedCounterCircle;
  engine::Ref<engine::Button> _subscribedRestart;
};

}  // namespace zindle
