// The daily rewards' own views: the head-up display button and the reminder switch.

#include "core/game/a_game.h"
#include "economy/timers/timer_view.h"
#include "gameplay/root/zindle_game.h"
#include "meta/daily_rewards/daily_reward_notification_button.h"
#include "meta/daily_rewards/daily_reward_sys_notification_toggle.h"
#include "meta/daily_rewards/i_daily_rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "view/state/a_toggleable_behaviour.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {

// The service and, kept beside it, the engine object it is, so that a later look sees it gone.
IDailyRewardsManager* LookUpDailyRewards(engine::Ref<engine::Object>& object) {
  // The cast gets from the service interface to the engine object that implements it. A service
  // that is missing, or is no engine object, leaves the reference empty and counts as no service.
  IDailyRewardsManager* service = AGame::Service<IDailyRewardsManager>();
  object = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(service));
  return object.Get() != nullptr ? service : nullptr;
}

// Goes back from the kept reference to the interface, so an object that has gone gives null
// instead of a stale pointer.
IDailyRewardsManager* StillThere(const engine::Ref<engine::Object>& object) {
  return dynamic_cast<IDailyRewardsManager*>(object.Get());
}

}  // namespace

// ---- DailyRewardNotificationButton ----

void DailyRewardNotificationButton::OnEnable() {
  ParentViewBehaviour::OnEnable();
  IDailyRewardsManager* service = LookUpDailyRewards(_listenedService);
  if (service == nullptr) return;
  service->OnClaimStateChangeSignal().Connect(this, &DailyRewardNotificationButton::OnClaimStateChanged);
  // The signal tells of changes only, so the present state is pushed once by hand; without this
  // the button would keep its old look until the next change.
  OnClaimStateChanged(service->Claimable());
}

void DailyRewardNotificationButton::OnDisable() {
  // Disconnects from the service connected in OnEnable, through the kept reference, rather than
  // looking one up again: by now a lookup could find another service or none.
  if (IDailyRewardsManager* service = StillThere(_listenedService)) {
    service->OnClaimStateChangeSignal().Disconnect(this, &DailyRewardNotificationButton::OnClaimStateChanged);
  }
  _listenedService.Reset();
  ParentViewBehaviour::OnDisable();
}

void DailyRewardNotificationButton::OnClaimStateChanged(bool claimable) {
  if (AToggleableBehaviour* toggle = ClaimableToggle.Get()) toggle->SetState(claimable);
}

void DailyRewardNotificationButton::OnShow() {
  ParentViewBehaviour::OnShow();
  if (zindle::TimerView* view = TimerView.Get()) {
    engine::Ref<engine::Object> found;
    IDailyRewardsManager* service = LookUpDailyRewards(found);
    // The view gets null both when there is no service and when the service has no daily timer
    // yet.
    view->SetBaseTimerController(service != nullptr ? service->DailyTimer() : nullptr);
  }
  if (engine::Button* button = Button.Get()) {
    button->onClick().Add({this, &DailyRewardNotificationButton::OnClick});
    // The button is remembered because the public Button field may point elsewhere by the time
    // OnHide removes the handler.
    _subscribedButton = button;
  }
}

void DailyRewardNotificationButton::OnHide() {
  if (engine::Button* button = _subscribedButton.Get()) {
    button->onClick().Remove({this, &DailyRewardNotificationButton::OnClick});
  }
  _subscribedButton.Reset();
  ParentViewBehaviour::OnHide();
}

void DailyRewardNotificationButton::OnClick() {
  WindowManager* windows = ZindleGame::WindowMgr();
  if (windows != nullptr && DailyRewardsWindow) windows->OpenWindowOnRoot(DailyRewardsWindow.Get());
}

// ---- DailyRewardSysNotificationToggle ----

void DailyRewardSysNotificationToggle::Awake() { _button = GetComponent<engine::Button>(); }

// Looks the service up on the first call only. A miss is remembered too: the reference stays empty
// and later calls return null.
IDailyRewardsManager* DailyRewardSysNotificationToggle::Service() {
  if (!_serviceLookedUp) {
    _serviceLookedUp = true;
    _service = LookUpDailyRewards(_serviceObject);
  }
  // The raw pointer says nothing about lifetime, so it is handed out only while the object beside
  // it still exists.
  return _serviceObject.Get() != nullptr ? _service : nullptr;
}

void DailyRewardSysNotificationToggle::OnEnable() {
  // _listening keeps one subscription at a time. It is set before RefreshToggle(), which may
  // deactivate this object, so an OnDisable that follows finds the handler to remove.
  if (engine::Button* button = _button.Get(); button != nullptr && !_listening) {
    button->onClick().Add({this, &DailyRewardSysNotificationToggle::OnClick});
    _listening = true;
  }
  RefreshToggle();
}

void DailyRewardSysNotificationToggle::OnDisable() {
  if (engine::Button* button = _button.Get(); button != nullptr && _listening) {
    button->onClick().Remove({this, &DailyRewardSysNotificationToggle::OnClick});
  }
  // Cleared even when the button has gone, so that the next enable can subscribe again.
  _listening = false;
}

void DailyRewardSysNotificationToggle::RefreshToggle() {
  IDailyRewardsManager* service = Service();
  if (service == nullptr) return;
  if (AToggleableBehaviour* toggle = Toggle.Get()) toggle->SetState(service->IsNotificationEnabled());
  // Nothing in this class activates the object again.
  if (!service->HasUserDecidedAboutNotification()) GetGameObject()->SetActive(false);
}

void DailyRewardSysNotificationToggle::OnClick() {
  IDailyRewardsManager* service = Service();
  if (service == nullptr) return;
  service->SetIsNotificationEnabled(!service->IsNotificationEnabled());
  // The decision is stored before the refresh, or RefreshToggle() would hide the switch just
  // clicked. For an undecided player with reminders off, one click gives enabled and decided, and
  // the switch stays visible and on.
  service->SetHasUserDecidedAboutNotification(true);
  RefreshToggle();
}

}  // namespace zindle
