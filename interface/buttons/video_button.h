#pragma once
// A button that pays with a rewarded video. A click asks the advert service for a video under the
// button's own location id and follows the result of exactly that video; the outcome is
// announced through three signals, and whoever owns the button grants what the video was for.
//
// The location id is set in the editor; one left empty becomes a random integer (as decimal text)
// when the button wakes, so two buttons on screen never answer each other's video.
//
// While shown the button follows the service's availability and its own click; a video already
// started keeps its result listener through a hide (the result still arrives), and loses it only
// with the result or when the button is destroyed.

#include <optional>
#include <string>

#include "gameplay/ads/i_ads.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/signals/signal.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace zindle {

class VideoButton : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<engine::Button> _button;
  // Dimmed by the variants that stay pressable; may be empty.
  engine::Ref<engine::CanvasGroup> _targetCanvasGroup;
  bool IsDisabledWithMessage = false;
  // Shown instead of requesting a video while IsDisabledWithMessage is set.
  std::string DisabledMessageTerm;
  std::string UniqueLocationID;

  // ---- signals ----
  engine::Signal<> SignalVideoNotAvailable;
  engine::Signal<> SignalVideoWatched;
  engine::Signal<> SignalVideoCanceled;

  // The button, taken from this object when none is set.
  engine::Button* Button();
  const std::string& LocationID() const { return UniqueLocationID; }

  // False without an advert service.
  bool IsRewardedVideoReady() const;
  bool IsRewardedVideoTurnedOff() const;
  // Whether a requested video's result is still awaited.
  bool IsAwaitingResult() const { return _resultSource.Get() != nullptr; }

  void UpdateVisualState();
  void OnRewardedVideoAvailabilityChanged(bool available);
  // Keeps the button from requesting a video: a press shows the term instead.
  void SuppressWithMessage(const std::string& term);
  void ResetSuppression();

  void Awake() override;
  void OnDestroy() override;
  void OnShow() override;
  void OnHide() override;

  // ---- the button's own operations, in this order for the variants ----
  virtual void OnFailedToStartVideo();
  virtual void OnVideoWatched();
  virtual void OnVideoCanceled();
  // The rewarded video request.
  virtual void OnClick();
  // A result for another location id (or one that lost its id) is not this button's.
  virtual void OnRewardedVideoResult(const std::optional<std::string>& locationID, bool finished);
  // Interactable exactly when ready.
  virtual void SetState(bool ready);
  // Nothing here; the variants show a toast.
  virtual void ShowMessage(const std::string& term);

 private:
  void StopAwaitingResult();

  bool _isClickListenerRegistered = false;
  // The button and the service the listeners went to, so they are taken off the same ones.
  engine::Ref<engine::Button> _clickSource;
  engine::Ref<IAds> _availabilitySource;
  engine::Ref<IAds> _resultSource;
};

}  // namespace zindle
