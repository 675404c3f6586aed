/*
 * Shows a periodic reward with its cooldown state and grants it once its video has been watched.
 * OnShow sets up the timer, draws the amount and connects to the timer and the button; OnHide
 * undoes the connections. The grant itself runs from the button's signal.
 */
#include "interface/rewards/periodic_reward_controller.h"

#include <memory>

#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace zindle {

// Expects an OnHide between two calls, as it connects without first dropping older connections.
// Without a preset nothing is connected.
void PeriodicRewardController::OnShow() {
  PeriodicRewardDefinition* preset = Preset.Get();
  if (preset == nullptr) return;
  if (BaseTimerController* timer = CooldownTimerController.Get()) {
    // The ID has to be set before the state is read below, so that the state belongs to this
    // preset's cooldown.
    if (CooldownTimerDefinition* cooldown = preset->Cooldown.Get()) timer->SetTimerID(cooldown->TimerID);
    // Sets the toggle by hand, because the signal connected next reports only later changes.
    OnTimerStateChanged(timer->State());
    timer->SignalOnTimerStateChange().Connect(this, [this](TimerState state) { OnTimerStateChanged(state); });
    // Remembers the connected timer, so OnHide reaches it even if the editor field is changed
    // meanwhile.
    _followedTimer = timer;
  }
  RefreshRewardDisplay();
  if (zindle::VideoButton* button = VideoButton.Get()) {
    button->SignalVideoWatched.Connect(this, [this] { OnVideoWatched(); });
    _followedButton = button;
  }
}

void PeriodicRewardController::OnHide() {
  if (BaseTimerController* timer = _followedTimer.Get()) timer->SignalOnTimerStateChange().DisconnectAll(this);
  if (zindle::VideoButton* button = _followedButton.Get()) button->SignalVideoWatched.DisconnectAll(this);
  _followedTimer = nullptr;
  _followedButton = nullptr;
}

void PeriodicRewardController::OnTimerStateChanged(TimerState state) {
  if (AToggleableBehaviour* toggle = CooldownToggle.Get()) toggle->SetState(state == TimerState::Running);
}

void PeriodicRewardController::RefreshRewardDisplay() {
  zindle::CurrencyDisplay* display = CurrencyDisplay.Get();
  RewardPreset* reward = Preset.Get() != nullptr ? Preset->RewardPreset.Get() : nullptr;
  if (display == nullptr || reward == nullptr) return;
  // Only a currency reward carries an amount; for other kinds the display is not touched.
  if (const auto* currency = dynamic_cast<const ZindleCurrencyRewardDefinition*>(reward->Content().get())) {
    display->SetAmount(currency->RewardCurrencyAmount());
  }
}

// Looks the preset up again at the moment of the grant, so it pays what is set then, not what was
// set at OnShow.
void PeriodicRewardController::OnVideoWatched() {
  RewardPreset* reward = Preset.Get() != nullptr ? Preset->RewardPreset.Get() : nullptr;
  if (reward == nullptr) {
    engine::Log::Warning("[PeriodicRewardController] OnVideoWatched() - No reward preset: nothing granted");
    return;
  }
  std::shared_ptr<AZindleRewardInstance> instance = reward->CreateReward();
  // The reward is applied at this controller's own position; if no instance was created, nothing
  // is granted.
  if (instance) instance->Apply(GetTransform()->position());
}

}  // namespace zindle
