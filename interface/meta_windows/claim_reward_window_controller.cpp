/*
 * Fills the reward window from its context and pays out the claim feedback. Preparing sets the
 * display and the overlay's currency list; while the window is shown, the claim button and the
 * back key both end in Claim, which runs the context's callback and then closes. The callback is
 * taken out of the context itself, so a repeated claim only asks for the close again.
 */
#include "interface/meta_windows/claim_reward_window_controller.h"

#include <stdexcept>

#include "platform/engine/transform.h"

namespace zindle {

void ClaimRewardWindowController::PrepareToOpenWindow(ClaimRewardContext* context) {
  if (context == nullptr) {
    throw std::invalid_argument("[ClaimRewardWindowController] PrepareToOpenWindow() - The context is null");
  }
  if (RewardDisplay* display = _rewardDisplay.Get()) display->SetReward(context->Reward);
  CurrencyDefinitionList currencies;
  if (context->Reward) {
    for (const CurrencyDefinitionDouble* currency : context->Reward->GetContainedCurrencies()) {
      currencies.emplace_back(const_cast<CurrencyDefinitionDouble*>(currency));
    }
  }
  // Assigned even when the reward is null or holds no currency, so an earlier opening's list does
  // not stay behind.
  OverlayCurrencies = std::move(currencies);
}

void ClaimRewardWindowController::Claim() {
  ClaimRewardContext* context = Context();
  if (context != nullptr && context->ClaimCallback) {
    // Stays empty when there is no claim button, so the callback must cope with a missing
    // position.
    std::optional<glm::vec3> from;
    if (engine::Button* claim = _claimButton.Get()) from = claim->GetTransform()->position();
    // Taken out first: a second claim in the same frame pays no second fly-in.
    RewardFeedback callback = std::move(context->ClaimCallback);
    context->ClaimCallback = nullptr;
    callback(from);
  }
  CloseWindow();
}

void ClaimRewardWindowController::HandleBackKeyPress() { Claim(); }

void ClaimRewardWindowController::OnShow() {
  ZindleWindowController<ClaimRewardContext>::OnShow();
  if (engine::Button* claim = _claimButton.Get()) {
    claim->onClick().Add({this, &ClaimRewardWindowController::Claim});
    _subscribedClaim = claim;
  }
}

void ClaimRewardWindowController::OnHide() {
  if (engine::Button* claim = _subscribedClaim.Get()) claim->onClick().Remove({this, &ClaimRewardWindowController::Claim});
  _subscribedClaim.Reset();
  ZindleWindowController<ClaimRewardContext>::OnHide();
}

}  // namespace zindle
