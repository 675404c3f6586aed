#pragma once
// The head-up display's offer button: visible while an offer runs (its timer running or paused),
// counting down the offer's time; a click shows the active offer (source IconOnRight). Once
// clicked, an expiry leaves it as it is until it is next shown, so it does not vanish under the
// window it opened.
//
// It follows the offer timer for as long as its component is enabled. Hidden, its button and timer
// objects are inactive (so nothing of it catches the pointer) and the view is force-hidden; its
// own object stays active, so it still hears the timer.

#include "economy/timers/timer_view.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

class SpecialOfferButton : public ParentViewBehaviour {
 public:
  engine::Ref<engine::Button> OfferButton;
  engine::Ref<zindle::TimerView> TimerView;

  bool WasClicked() const { return _clicked; }
  // Shown by the offer rule (the parent view may still hide it).
  bool IsOfferShown() const { return !ForceHide(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void SetOfferShown(bool shown);
  void OnClick();
  void OnOfferTimerState(TimerState state);
  void Follow();
  void StopFollowing();

  bool _clicked = false;
  engine::Ref<BaseTimerController> _followedTimer;
  engine::Ref<engine::Button> _subscribedButton;
};

}  // namespace zindle
