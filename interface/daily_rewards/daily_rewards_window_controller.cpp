/*
 * Fills the daily rewards window with one item per day of the current week and claims today's
 * reward from the window's own button or the back key. RefreshRewards is the single redraw path:
 * opening the window, a claim-state signal and a successful claim all lead to it, and it reads the
 * state afresh from the service. Items are made on demand from a template and reused by later
 * refreshes. OnEnable subscribes to the service and the button, and remembers both so that
 * OnDisable detaches from the same objects.
 */
#include "interface/daily_rewards/daily_rewards_window_controller.h"

#include <optional>

#include "core/game/a_game.h"
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"

namespace zindle {

ZindleDailyRewardsManager* DailyRewardsWindowController::DailyRewards() {
  // The raw pointer is handed out only while this reference still yields an object; an empty
  // reference triggers a new lookup, so a service that appears later is picked up.
  if (_serviceObject.Get() == nullptr) {
    _service = dynamic_cast<ZindleDailyRewardsManager*>(AGame::Service<IDailyRewardsManager>());
    _serviceObject = engine::Ref<engine::Object>(_service);
  }
  return _serviceObject.Get() != nullptr ? _service : nullptr;
}

DailyRewardItemController::State DailyRewardsWindowController::DetermineState(int index,
                                                                              int currentDayIndex) {
  using State = DailyRewardItemController::State;
  // With current day index 2, items 0 and 1 are Claimed, item 2 is Claimable or Timer, and items
  // from 3 on are NotReady.
  if (index < currentDayIndex) return State::Claimed;
  if (index > currentDayIndex) return State::NotReady;
  ZindleDailyRewardsManager* service = DailyRewards();
  return service != nullptr && service->Claimable() ? State::Claimable : State::Timer;
}

DailyRewardItemController* DailyRewardsWindowController::ItemAt(std::size_t index) {
  // Fills the list up to the index: with one item present, index 3 makes three more.
  while (RewardItems.size() <= index) {
    engine::Template* original = ItemTemplate.Get();
    engine::Transform* parent = ItemsParent.Get();
    if (original == nullptr || parent == nullptr) return nullptr;
    engine::GameObject* made = engine::Instantiate(original, parent);
    auto* item = made != nullptr ? made->GetComponent<DailyRewardItemController>() : nullptr;
    if (item == nullptr) {
      engine::Log::Error(
          "[DailyRewardsWindowController] the day item template has no DailyRewardItemController");
      if (made != nullptr) engine::Destroy(made);
      return nullptr;
    }
    RewardItems.emplace_back(item);
  }
  return RewardItems[index].Get();
}

void DailyRewardsWindowController::RefreshRewards() {
  if (engine::Transform* parent = ItemsParent.Get()) {
    // Hides everything first; SetupReward shows the days in use again, so items left from a longer
    // week stay hidden.
    for (int i = 0; i < parent->ChildCount(); ++i) parent->GetChild(i)->GetGameObject()->SetActive(false);
  }
  ZindleDailyRewardsManager* service = DailyRewards();
  if (service == nullptr) return;
  _currentDayIndex = service->RewardIndex();
  // A copy: a day's reward display may outlive a new week made while it is shown.
  const ADailyRewardsManager::RewardList week = service->CurrentWeekRewards();
  for (std::size_t i = 0; i < week.size(); ++i) {
    DailyRewardItemController* item = ItemAt(i);
    // A failed item ends the loop, so the remaining days stay hidden.
    if (item == nullptr) break;
    const int index = static_cast<int>(i);
    item->SetupReward(DetermineState(index, _currentDayIndex), week[i], index + 1);
  }
  // Nothing to rebuild: the items' layout places them as they are activated.
}

void DailyRewardsWindowController::PrepareToOpenWindowImpl(const std::any& context) {
  (void)context;
  RefreshRewards();
}

void DailyRewardsWindowController::OnClaimStateChanged(bool claimable) {
  (void)claimable;
  RefreshRewards();
}

void DailyRewardsWindowController::ClaimFromWindow() {
  ZindleDailyRewardsManager* service = DailyRewards();
  if (service == nullptr) return;
  // Index and position are read before the claim, so nothing the claim changes can alter where the
  // feedback starts.
  const int today = service->RewardIndex();
  DailyRewardItemController* item = today >= 0 && static_cast<std::size_t>(today) < RewardItems.size()
                                        ? RewardItems[static_cast<std::size_t>(today)].Get()
                                        : nullptr;
  std::optional<glm::vec3> from;
  if (item != nullptr) from = item->GetTransform()->position();
  std::vector<RewardFeedback> callbacks;
  if (!service->ClaimReward(callbacks, 1.0f)) return;
  for (const RewardFeedback& callback : callbacks) {
    if (callback) callback(from);
  }
  RefreshRewards();
}

void DailyRewardsWindowController::HandleBackKeyPress() {
  // The back key claims today's reward just as the claim button does; with the flag off nothing
  // happens here.
  if (CloseWindowOnBackPress) ClaimFromWindow();
}

void DailyRewardsWindowController::OnEnable() {
  ZindleWindowController<>::OnEnable();
  if (ZindleDailyRewardsManager* service = DailyRewards()) {
    service->OnClaimStateChangeSignal().Connect(this, &DailyRewardsWindowController::OnClaimStateChanged);
    _listenedService = _serviceObject;
  }
  if (engine::Button* claim = ClaimButton.Get()) {
    claim->onClick().Add({this, &DailyRewardsWindowController::ClaimFromWindow});
    _subscribedClaim = claim;
  }
}

void DailyRewardsWindowController::OnDisable() {
  // Uses the remembered service, not DailyRewards(), which could look up a new one that was never
  // connected.
  if (auto* service = dynamic_cast<ZindleDailyRewardsManager*>(_listenedService.Get())) {
    service->OnClaimStateChangeSignal().Disconnect(this, &DailyRewardsWindowController::OnClaimStateChanged);
  }
  _listenedService.Reset();
  if (engine::Button* claim = _subscribedClaim.Get())
    claim->onClick().Remove({this, &DailyRewardsWindowController::ClaimFromWindow});
  _subscribedClaim.Reset();
  ZindleWindowController<>::OnDisable();
}

}  // namespace zindle
