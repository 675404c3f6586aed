#pragma once
// The window "ClaimReward": shows a reward its opener has already granted silently; the claim
// button (or the back key) hands the opener the button's position for the fly-in and closes. While
// it is in front the overlay shows exactly the currencies the reward holds.

#include <functional>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "meta/game_windows/zindle_window_controller.h"
#include "meta/reward_displays/reward_display.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/rewards/claim_reward_context.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace zindle {

class ClaimRewardWindowController : public ZindleWindowController<ClaimRewardContext> {
 public:
  engine::Ref<RewardDisplay> _rewardDisplay;
  engine::Ref<engine::Button> _claimButton;

  void OnShow() override;
  void OnHide() override;
  void HandleBackKeyPress() override;
  void Claim();

 protected:
  void PrepareToOpenWindow(ClaimRewardContext* context) override;

 private:
  engine::Ref<engine::Button> _subscribedClaim;
};

}  // namespace zindle
