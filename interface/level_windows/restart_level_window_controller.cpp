/*
 * Runs the window shown after a miss, which ends in restarting either the stage or the whole
 * level. Preparing decides whether a continue by video is offered, and that one flag then steers
 * the layout, the subscriptions, the countdown and the result. The countdown starts when the
 * window has opened and restarts the level when it runs out; a press on the video button or the
 * closing of the window stops it. Every way out that this class handles goes through Close().
 */
#include "interface/level_windows/restart_level_window_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "view/windows/base_window_controller.h"

namespace zindle {

namespace {

void SetObjectActive(engine::Component* component, bool active) {
  if (component != nullptr) component->GetGameObject()->SetActive(active);
}

}  // namespace

// The index is zero-based, so the stage being played counts as reached. In a level of five, index
// 1 gives 2/5 = 0.4 and no offer, index 2 gives 0.6 and an offer; index 1 of four gives exactly
// 0.5, which is enough. Levels of one or two stages never offer it.
bool RestartLevelWindowController::IsContinueOffered(int stageIndex, int stageCount) {
  if (stageCount <= 2) return false;
  return static_cast<float>(stageIndex + 1) / static_cast<float>(stageCount) >= 0.5f;
}

void RestartLevelWindowController::PrepareToOpenWindow(const std::any& context) {
  WindowControllerExtended::PrepareToOpenWindow(context);
  // The previous opening's countdown has no say in this one.
  StopCountdown();
  if (const RestartLevelContext* restart = ContextAs<RestartLevelContext>(context)) Prepare(*restart);
}

void RestartLevelWindowController::Prepare(const RestartLevelContext& context) {
  // The stages already cleared: a miss in the third of five shows 2/5.
  if (engine::Text* number = ProgressNumberDisplay.Get()) {
    number->SetText(fmt::format("{}/{}", context.StageIndex, context.StageCount));
  }
  if (ProgressBarController* progress = ProgressDisplay.Get()) {
    // The cast keeps the fraction, which integer division would cut to 0. A count of zero gives an
    // empty bar instead of a division by zero.
    const float fill = context.StageCount > 0
                           ? static_cast<float>(context.StageIndex) / static_cast<float>(context.StageCount)
                           : 0.0f;
    progress->SetFillAmountImmediately(fill);
  }

  // Must be settled before OnShow and OnWindowOpened, which read it to choose the handlers and to
  // start the countdown.
  _isContinueAvailable = IsContinueOffered(context.StageIndex, context.StageCount);
  SetObjectActive(ButtonContinueVideo.Get(), _isContinueAvailable);
  SetObjectActive(ButtonTapToRestartTxt.Get(), _isContinueAvailable);
  SetObjectActive(CountdownFill.Get(), _isContinueAvailable);
  SetObjectActive(CountdownNumberDisplay.Get(), _isContinueAvailable);
  if (engine::GameObject* icon = RestartIcon.Get()) icon->SetActive(!_isContinueAvailable);
  SetObjectActive(ButtonRestart.Get(), !_isContinueAvailable);

  if (_isContinueAvailable) {
    // Shows the full time until the countdown starts, which is not before the window has opened.
    if (engine::Image* fill = CountdownFill.Get()) fill->SetFillAmount(1.0f);
    if (engine::Text* number = CountdownNumberDisplay.Get()) {
      number->SetText(std::to_string(static_cast<int>(CountdownSeconds)));
    }
  }
}

void RestartLevelWindowController::OnWindowOpened() {
  WindowControllerExtended::OnWindowOpened();
  if (_isContinueAvailable) StartCountdown();
}

void RestartLevelWindowController::OnWindowClosing() {
  WindowControllerExtended::OnWindowClosing();
  // A countdown running out during the closing would otherwise ask for a second close.
  StopCountdown();
}

void RestartLevelWindowController::HandleBackKeyPress() {
  // Without a RestartLevelResult the level manager could not go on.
  if (CloseWindowOnBackPress) OnRestartClicked();
}

// Subscribes for the layout chosen in Prepare. The counter circle exists in both but differs in
// meaning: it stands in for the video button when a continue is offered and restarts the level
// when it is not.
void RestartLevelWindowController::OnShow() {
  WindowControllerExtended::OnShow();
  if (_isContinueAvailable) {
    VideoButton* video = ButtonContinueVideo.Get();
    if (engine::Button* videoClick = video != nullptr ? video->Button() : nullptr) {
      videoClick->onClick().Add({this, &RestartLevelWindowController::OnVideoButtonClicked});
      _subscribedVideoClick = videoClick;
    }
    if (video != nullptr) {
      video->SignalVideoWatched.Connect(this, &RestartLevelWindowController::OnVideoWatched);
      _subscribedVideo = video;
    }
    if (engine::Button* circle = ButtonCounterCircle.Get()) {
      circle->onClick().Add({this, &RestartLevelWindowController::OnCounterCircleClicked});
      _subscribedCounterCircle = circle;
    }
    if (engine::Button* restart = ButtonTapToRestartTxt.Get()) {
      restart->onClick().Add({this, &RestartLevelWindowController::OnRestartClicked});
      _subscribedRestart = restart;
    }
  } else {
    if (engine::Button* circle = ButtonCounterCircle.Get()) {
      circle->onClick().Add({this, &RestartLevelWindowController::OnRestartClicked});
      _subscribedCounterCircle = circle;
    }
    if (engine::Button* restart = ButtonRestart.Get()) {
      restart->onClick().Add({this, &RestartLevelWindowController::OnRestartClicked});
      _subscribedRestart = restart;
    }
  }
}

void RestartLevelWindowController::OnHide() {
  if (engine::Button* videoClick = _subscribedVideoClick.Get()) {
    videoClick->onClick().Remove({this, &RestartLevelWindowController::OnVideoButtonClicked});
  }
  if (VideoButton* video = _subscribedVideo.Get()) {
    video->SignalVideoWatched.Disconnect(this, &RestartLevelWindowController::OnVideoWatched);
  }
  // Whichever layout subscribed it.
  if (engine::Button* circle = _subscribedCounterCircle.Get()) {
    // Both handlers are taken off because the flag may have changed since the show, so it cannot
    // tell which one was added.
    circle->onClick().Remove({this, &RestartLevelWindowController::OnCounterCircleClicked});
    circle->onClick().Remove({this, &RestartLevelWindowController::OnRestartClicked});
  }
  if (engine::Button* restart = _subscribedRestart.Get()) {
    restart->onClick().Remove({this, &RestartLevelWindowController::OnRestartClicked});
  }
  _subscribedVideoClick.Reset();
  _subscribedVideo.Reset();
  _subscribedCounterCircle.Reset();
  _subscribedRestart.Reset();
  WindowControllerExtended::OnHide();
}

// Once the video is chosen, the countdown must not restart the level while it plays.
void RestartLevelWindowController::OnVideoButtonClicked() { StopCountdown(); }

void RestartLevelWindowController::StopCountdown() {
  // Killed where it stands: its completion would restart the level.
  if (_countdown.IsActive()) _countdown.Kill(false);
  // An empty handle, so that no later call acts on the killed tween.
  _countdown = engine::Tween();
}

void RestartLevelWindowController::OnVideoWatched() { Close(RestartType::RestartStage); }

void RestartLevelWindowController::OnRestartClicked() { Close(RestartType::RestartLevel); }

// Presses the video button in code, so that all its click listeners run, among them
// OnVideoButtonClicked, which stops the countdown.
void RestartLevelWindowController::OnCounterCircleClicked() {
  VideoButton* video = ButtonContinueVideo.Get();
  if (engine::Button* videoClick = video != nullptr ? video->Button() : nullptr)
    videoClick->onClick().Invoke();
}

void RestartLevelWindowController::StartCountdown() {
  StopCountdown();
  const float seconds = CountdownSeconds;
  // Runs from the full time to 0 over that same time, so the value is the number of seconds left.
  _countdown = engine::Tweens::Float(seconds, 0.0f, seconds, [this](float value) { ShowCountdown(value); });
  // It dies with the window even when there is no fill to carry it.
  _countdown.SetLink(this);
  if (engine::Image* fill = CountdownFill.Get()) _countdown.SetTarget(fill);
  // Running out counts as a tap on restart. The handler is attached to the new tween only, after
  // StopCountdown has dropped any earlier one.
  _countdown.OnComplete([this] { OnRestartClicked(); });
}

// With 5 seconds in all and 2.3 left, the fill stands at 0.46 and the number shows 3. Rounding up
// keeps 0 off the display until the time is really over.
void RestartLevelWindowController::ShowCountdown(float value) {
  if (engine::Image* fill = CountdownFill.Get())
    fill->SetFillAmount(CountdownSeconds > 0.0f ? value / CountdownSeconds : 0.0f);
  if (engine::Text* number = CountdownNumberDisplay.Get()) {
    number->SetText(std::to_string(static_cast<int>(std::ceil(value))));
  }
}

void RestartLevelWindowController::Close(RestartType type) {
  // The result also tells whether a continue was offered, so a restart after a declined offer
  // differs from one without any.
  CloseWindow(RestartLevelResult{type, _isContinueAvailable});
}

}  // namespace zindle
