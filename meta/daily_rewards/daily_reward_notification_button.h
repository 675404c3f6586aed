#pragma once
// The head-up display's daily reward button: its toggle shows whether a reward is claimable (from
// the moment it is enabled), its timer view counts down the daily timer while shown, and a click
// opens the daily rewards window whether or not a reward is claimable.

#include "platform/engine/object.h"
#include "view/tree/parent_view_behaviour.h"

namespace engine {
class Button;
}

namespace zindle {

class AToggleableBehaviour;
class IDailyRewardsManager;
class TimerView;
class WindowDefinition;

class DailyRewardNotificationButton : public ParentViewBehaviour {
 public:
  // ---- editor data; each may be missing ----
  engine::Ref<engine::Button> Button;
  engine::Ref<zindle::TimerView> TimerView;
  engine::Ref<AToggleableBehaviour> ClaimableToggle;
  engine::Ref<WindowDefinition> DailyRewardsWindow;

  void OnEnable() override;
  void OnDisable() override;
  void OnShow() override;
  void OnHide() override;
  void OnClick();

 private:
  void OnClaimStateChanged(bool claimable);

  engine::Ref<engine::Object> _listenedService;
  engine::Ref<engine::Button> _subscribedButton;
};

}  // namespace zindle
