#pragma once
// The window "DailyRewards": the current week as a row of day items, each claimed, claimable,
// waiting for the timer or not reached yet. Today's reward is claimed from its day item or from
// the claim button; the feedback plays from the day item. The window follows the service's
// claimable state while enabled, so a claim, or the timer expiring, redraws it.
//
// The back key never closes it: with the close-on-back-press setting it claims (nothing when no
// reward is claimable), else it does nothing. A close control of its layout closes it.

#include <any>
#include <vector>

#include "interface/daily_rewards/daily_reward_item_controller.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
class Template;
class Transform;
}  // namespace engine

namespace zindle {

class ZindleDailyRewardsManager;

class DailyRewardsWindowController : public ZindleWindowController<> {
 public:
  // ---- editor data ----
  engine::Ref<engine::Transform> ItemsParent;
  engine::Ref<engine::Template> ItemTemplate;
  engine::Ref<engine::Button> ClaimButton;

  // Made on demand and reused; never fewer than the longest week shown.
  std::vector<engine::Ref<DailyRewardItemController>> RewardItems;

  // The service as the game's class; looked up again while none is kept.
  ZindleDailyRewardsManager* DailyRewards();
  int CurrentDayIndex() const { return _currentDayIndex; }

  DailyRewardItemController::State DetermineState(int index, int currentDayIndex);
  void RefreshRewards();
  // The claim button (and the back key when set so): claims, then plays the feedback from the day
  // item that was today before the claim.
  void ClaimFromWindow();

  void HandleBackKeyPress() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void PrepareToOpenWindowImpl(const std::any& context) override;

 private:
  void OnClaimStateChanged(bool claimable);
  DailyRewardItemController* ItemAt(std::size_t index);

  int _currentDayIndex = 0;
  engine::Ref<engine::Object> _serviceObject;
  ZindleDailyRewardsManager* _service = nullptr;
  engine::Ref<engine::Object> _listenedService;
  engine::Ref<engine::Button> _subscribedClaim;
};

}  // namespace zindle
