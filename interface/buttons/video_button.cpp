/*
 * Carries a rewarded video request from the press to its result. OnClick asks the advert service,
 * connects to its result signal and remembers the service in _resultSource. OnRewardedVideoResult
 * then picks out the result with this button's location id, disconnects and calls the watched or
 * the cancelled handler. The click and availability listeners follow OnShow and OnHide, while the
 * result listener has its own lifetime, ended by StopAwaitingResult.
 */
#include "interface/buttons/video_button.h"

#include <limits>

#include "gameplay/root/zindle_game.h"
#include "interface/buttons/button_feedback.h"
#include "platform/engine/random.h"

namespace zindle {

engine::Button* VideoButton::Button() {
  if (_button.Get() == nullptr) _button = GetComponent<engine::Button>();
  return _button.Get();
}

bool VideoButton::IsRewardedVideoReady() const {
  IAds* ads = ZindleGame::AdsManager();
  return ads != nullptr && ads->IsRewardedVideoReady();
}

bool VideoButton::IsRewardedVideoTurnedOff() const {
  IAds* ads = ZindleGame::AdsManager();
  return ads != nullptr && ads->IsRewardedVideoTurnedOff();
}

void VideoButton::Awake() {
  // The range stops one short of the largest int, as the engine's integer range excludes its end.
  if (UniqueLocationID.empty()) {
    UniqueLocationID = std::to_string(
        engine::Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  AViewBehaviour::Awake();
}

void VideoButton::OnDestroy() {
  // A pending result must not reach a destroyed button.
  StopAwaitingResult();
  AViewBehaviour::OnDestroy();
}

void VideoButton::OnShow() {
  if (IAds* ads = ZindleGame::AdsManager()) {
    ads->OnRewardedVideoAvailabilityChangeSignal().Connect(this,
                                                           &VideoButton::OnRewardedVideoAvailabilityChanged);
    _availabilitySource = ads;
  }
  if (!_isClickListenerRegistered) {
    button_feedback::AddClickOnce(Button(), {this, &VideoButton::OnClick}, _isClickListenerRegistered, _clickSource);
  }
  UpdateVisualState();
}

void VideoButton::OnHide() {
  if (IAds* ads = _availabilitySource.Get()) {
    ads->OnRewardedVideoAvailabilityChangeSignal().Disconnect(
        this, &VideoButton::OnRewardedVideoAvailabilityChanged);
  }
  _availabilitySource.Reset();
  button_feedback::RemoveClick({this, &VideoButton::OnClick}, _isClickListenerRegistered, _clickSource);
}

void VideoButton::UpdateVisualState() {
  // Without a service both queries return false, so not being turned off does not by itself mean
  // ready; the first condition is what keeps the button unavailable then.
  SetState(IsRewardedVideoReady() && !IsRewardedVideoTurnedOff() && !IsDisabledWithMessage);
}

void VideoButton::OnRewardedVideoAvailabilityChanged(bool available) {
  (void)available;
  UpdateVisualState();
}

void VideoButton::SuppressWithMessage(const std::string& term) {
  DisabledMessageTerm = term;
  IsDisabledWithMessage = true;
  // In this class the call makes the button non-interactable, so a press can bring up the term
  // only in a variant whose SetState leaves it pressable.
  SetState(false);
}

void VideoButton::ResetSuppression() {
  DisabledMessageTerm.clear();
  // Cleared before the refresh, which would otherwise still find the button suppressed.
  IsDisabledWithMessage = false;
  UpdateVisualState();
}

void VideoButton::OnFailedToStartVideo() {
  // The signal goes out before the refresh, here and in the two handlers below, so a suppression
  // set or lifted by a listener is already reflected in the final look.
  SignalVideoNotAvailable.Emit();
  UpdateVisualState();
}

void VideoButton::OnVideoWatched() {
  SignalVideoWatched.Emit();
  UpdateVisualState();
}

void VideoButton::OnVideoCanceled() {
  SignalVideoCanceled.Emit();
  UpdateVisualState();
}

void VideoButton::OnClick() {
  if (IsDisabledWithMessage) {
    ShowMessage(DisabledMessageTerm);
    return;
  }
  // Stays not ready while the video runs, until an outcome handler or an availability change calls
  // UpdateVisualState.
  SetState(false);
  IAds* ads = ZindleGame::AdsManager();
  // A video that does not start connects no listener, so no result is awaited on its account.
  if (ads == nullptr || !ads->ShowRewardedVideoIfReady(UniqueLocationID)) {
    OnFailedToStartVideo();
    return;
  }
  // A second request before the first result must not hear that result twice.
  if (_resultSource.Get() == ads) return;
  // Reached with no earlier source or with a different service; dropping the old connection first
  // keeps the button on one result signal at a time.
  StopAwaitingResult();
  ads->OnRewardedVideoResultSignal().Connect(this, &VideoButton::OnRewardedVideoResult);
  _resultSource = ads;
}

void VideoButton::OnRewardedVideoResult(const std::optional<std::string>& locationID, bool finished) {
  // A button with id "12" that hears a result for "7" returns here with its listener still
  // connected and goes on waiting for its own.
  if (!locationID || *locationID != UniqueLocationID) return;
  // Disconnected before the outcome is announced, so a listener that starts another video at once
  // gets a fresh connection that nothing here removes afterwards.
  StopAwaitingResult();
  if (finished) {
    OnVideoWatched();
  } else {
    OnVideoCanceled();
  }
}

void VideoButton::SetState(bool ready) {
  if (engine::Button* button = Button()) button->SetInteractable(ready);
}

void VideoButton::ShowMessage(const std::string& term) { (void)term; }

void VideoButton::StopAwaitingResult() {
  if (IAds* ads = _resultSource.Get())
    ads->OnRewardedVideoResultSignal().Disconnect(this, &VideoButton::OnRewardedVideoResult);
  // Reset even when the service is gone, which leaves IsAwaitingResult false and lets the next
  // request connect anew.
  _resultSource.Reset();
}

}  // namespace zindle
