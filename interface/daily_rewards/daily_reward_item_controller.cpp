/*
 * Shows one reward day and turns a press on it into a claim. SetupReward translates the day's
 * state into a preset, a button setting, a label term and a frame state, and can be called again
 * on the same item to show another day. OnShow and OnHide bracket the button subscription, and
 * OnClick asks the daily rewards service to claim, then runs the feedback callbacks it filled in.
 */
#include "interface/daily_rewards/daily_reward_item_controller.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "meta/daily_rewards/i_daily_rewards_manager.h"
#include "meta/reward_displays/reward_display.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "view/loc/loc_single_string_param.h"
#include "view/loc/localize.h"

namespace zindle {

namespace {

[[noreturn]] void ThrowDayStateOutOfRange(const char* where, DailyRewardItemController::State state) {
  throw std::out_of_range(std::string("[DailyRewardItemController] ") + where + " - state " +
                          std::to_string(static_cast<int>(state)) + " is not a day state");
}

}  // namespace

// NotReady and Claimed share the day-number term through the default branch, which also takes
// values outside the enum instead of throwing.
const std::string& DailyRewardItemController::GetDayTermByState(State state) const {
  switch (state) {
    case State::Timer:
      return TermNext;
    case State::Claimable:
      return TermToday;
    default:
      return TermDayNumber;
  }
}

RewardFrameState DailyRewardItemController::StateToFrameState(State state) {
  switch (state) {
    case State::NotReady:
      return RewardFrameState::NotClaimable;
    case State::Claimable:
      return RewardFrameState::Claimable;
    case State::Claimed:
      return RewardFrameState::Consumed;
    case State::Timer:
      return RewardFrameState::HighlightedNotClaimable;
  }
  // Reached only by a value outside the enum, since each named state returns above.
  ThrowDayStateOutOfRange("StateToFrameState()", state);
}

void DailyRewardItemController::SetupReward(State state, std::shared_ptr<IRewardInstance> reward, int day) {
  GetGameObject()->SetActive(true);
  // Pointing at the member keeps two cases apart: a null pointer means an unknown state and
  // throws, while an empty preset in a known state is just not applied.
  const std::shared_ptr<AStatePreset>* preset = nullptr;
  switch (state) {
    case State::NotReady:
      preset = &StateNotReady;
      break;
    case State::Claimable:
      preset = &StateClaimable;
      break;
    case State::Claimed:
      preset = &StateClaimed;
      break;
    case State::Timer:
      preset = &StateTimer;
      break;
  }
  if (preset == nullptr) ThrowDayStateOutOfRange("SetupReward()", state);
  _state = state;
  _day = day;
  if (*preset) (*preset)->Apply();
  if (engine::Button* button = Button.Get()) button->SetInteractable(state == State::Claimable);
  if (Localize* label = DayNumberLocalize.Get()) label->SetTerm(GetDayTermByState(state));
  if (LocSingleStringParam* parameters = DayNumberText.Get()) {
    parameters->CheckParamName = true;
    parameters->ParamName = kDayNumberParam;
    parameters->SetValue(std::to_string(day));
  }
  // The zindle:: prefix is needed because the member RewardDisplay hides the class of that name.
  if (zindle::RewardDisplay* display = RewardDisplay.Get())
    display->SetReward(std::move(reward), StateToFrameState(state));
}

void DailyRewardItemController::OnShow() {
  ParentViewBehaviour::OnShow();
  if (engine::Button* button = Button.Get()) {
    button->onClick().Add({this, &DailyRewardItemController::OnClick});
    // OnHide removes the handler from this button, even if Button has been pointed elsewhere
    // meanwhile.
    _subscribedButton = button;
  }
}

void DailyRewardItemController::OnHide() {
  if (engine::Button* button = _subscribedButton.Get())
    button->onClick().Remove({this, &DailyRewardItemController::OnClick});
  _subscribedButton.Reset();
  ParentViewBehaviour::OnHide();
}

void DailyRewardItemController::OnClick() {
  if (engine::Animator* animator = ClaimAnimator.Get()) animator->SetTrigger(ClaimTriggerID);
  IDailyRewardsManager* service = AGame::Service<IDailyRewardsManager>();
  if (service == nullptr) return;
  std::vector<RewardFeedback> callbacks;
  if (!service->ClaimReward(callbacks, 1.0f)) return;
  // Stays empty without a button, and the callbacks then get no start position.
  std::optional<glm::vec3> from;
  if (engine::Button* button = Button.Get()) from = button->GetTransform()->position();
  for (const RewardFeedback& callback : callbacks) {
    if (callback) callback(from);
  }
}

}  // namespace zindle
