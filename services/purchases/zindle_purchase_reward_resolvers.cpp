/*
 * Decides whether a completed purchase pays now, then grants it through the ApplyReward of the
 * concrete resolver. The returned bool travels back to the listener, where true lets the purchase
 * be completed.
 */
#include "services/purchases/zindle_purchase_reward_resolvers.h"

#include <memory>

#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "meta/rewards/claim_reward_context.h"
#include "meta/rewards/rewards_manager.h"
#include "platform/engine/log.h"
#include "services/ads/ad_remover.h"
#include "view/windows/window_manager.h"

namespace zindle {

bool AZindlePurchaseRewardResolver::OnPurchaseCompleted(const Product& product) {
  // With another reward time, false is returned and ApplyReward is not called.
  if (ApplyRewardTime != RewardingMethod::OnPurchased) return false;
  return ApplyReward(product);
}

bool ZindlePurchaseRewardResolver::ApplyReward(const Product& product) {
  RewardsManager* rewards = GlobalManagers::RewardsManager();
  RewardPreset* preset = nullptr;
  if (rewards == nullptr || !rewards->TryGetPurchaseReward(product.id(), preset) || preset == nullptr) {
    engine::Log::Warning("[ZindlePurchaseRewardResolver] no reward preset for \"" + product.id() + "\"");
    return false;
  }
  std::shared_ptr<AZindleRewardInstance> reward = preset->CreateReward();
  if (reward == nullptr) return false;
  RewardFeedback feedback;
  if (!reward->IsClaimed()) feedback = reward->ApplySilent();
  // The window is optional: the reward has been applied by now, so the answer stays true without
  // one. False would leave the purchase pending and open to a second grant.
  if (WindowManager* windows = ZindleGame::WindowMgr()) {
    windows->OpenWindowOnRoot(kClaimRewardWindow, std::make_shared<ClaimRewardContext>(ClaimRewardContext{reward, feedback}));
  }
  return true;
}

bool NoAdsPurchaseRewardResolver::ApplyReward(const Product&) {
  AdRemover::RemoveAds();
  return true;
}

}  // namespace zindle
