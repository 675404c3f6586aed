#pragma once
// The button that offers a reward for a rewarded video on a cooldown. While shown it follows the
// cooldown's timer (the toggle is on exactly while the timer runs), shows the reward's currency
// sum, and on a watched video grants a new reward from its own position, so coins fly from the
// button. It only follows the timer: whatever restarts the cooldown is set up beside it.
//
// Without a preset it stays inert.

#include "economy/currency_display/currency_display.h"
#include "economy/timers/timer_controller.h"
#include "interface/buttons/video_button.h"
#include "meta/gifts/periodic_reward_definition.h"
#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class PeriodicRewardController : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<PeriodicRewardDefinition> Preset;
  engine::Ref<zindle::VideoButton> VideoButton;
  engine::Ref<BaseTimerController> CooldownTimerController;
  engine::Ref<zindle::CurrencyDisplay> CurrencyDisplay;
  engine::Ref<AToggleableBehaviour> CooldownToggle;

  void OnShow() override;
  void OnHide() override;

 private:
  void OnTimerStateChanged(TimerState state);
  void OnVideoWatched();
  void RefreshRewardDisplay();

  // The signals this is connected to while shown (they may be gone by the hide).
  engine::Ref<BaseTimerController> _followedTimer;
  engine::Ref<zindle::VideoButton> _followedButton;
};

}  // namespace zindle
