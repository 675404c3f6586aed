/*
 * Plays the player's part in two windows, each recognised by its controller type and context.
 * Answer tries the update window first, then the claim window, and true means "this window is
 * mine", even when nothing was tapped. The caller may pass the same window again and again: the
 * window ids and flags kept between calls decide which step comes next.
 */
#include "content/play/version_player.h"

#include <fmt/format.h>

#include "content/play/built_in_player.h"
#include "interface/meta_windows/claim_reward_window_controller.h"
#include "interface/meta_windows/force_update_window_controller.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "services/version/version_checker.h"
#include "view/windows/window_detail.h"

namespace zindle::content {

namespace {

std::string RewardText(const AZindleRewardInstance* reward) {
  if (reward == nullptr) return "no reward";
  return AZindleRewardInstance::StringifyDoubleReward(reward->GetContainedCoins()) + " coins";
}

// A button under a hidden parent counts as not visible, because the whole hierarchy must be
// active.
bool Visible(const engine::Button* button) {
  return button != nullptr && button->GetGameObject()->activeInHierarchy();
}

}  // namespace

bool VersionPlayer::Answer(WindowDetail& window) { return AnswerForceUpdate(window) || AnswerClaimReward(window); }

// Works in two steps over separate calls: the first prints the offer and taps the update button,
// the next presses "not now" or leaves for the store.
bool VersionPlayer::AnswerForceUpdate(WindowDetail& window) {
  auto* controller = dynamic_cast<ForceUpdateWindowController*>(window.WindowController());
  const ForceUpdateContext* context = controller != nullptr ? controller->Context() : nullptr;
  if (context == nullptr) return false;
  // Another window id means a new offer, which starts again at the first step.
  if (window.UniqueID() != _windowID) {
    _windowID = window.UniqueID();
    _storeOpened = false;
  }
  // After leaving, update windows are still claimed as answered but get no more taps or prints.
  if (_leftForStore) return true;
  if (!_storeOpened) {
    // Set whether or not a button can be tapped, so the next call moves on to the second step.
    _storeOpened = true;
    _print(fmt::format("update offered: {} -> {} ({}), reward {}; the player opens the store page",
                       context->UserVersion.ToString(), context->NewVersion.ToString(),
                       context->IsForcedUpdate ? "forced" : "optional", RewardText(context->UpdateReward.get())));
    if (engine::Button* update = controller->ButtonUpdate.Get(); Visible(update)) TapButton(update);
    return true;
  }
  // The visible button decides here; IsForcedUpdate only goes into the printed line.
  if (engine::Button* notNow = controller->ButtonNotNow.Get(); Visible(notNow)) {
    _print("the player comes back and updates later: \"not now\"");
    TapButton(notNow);
  } else {
    _leftForStore = true;
    _print("the update is forced: the player leaves for the store");
  }
  return true;
}

bool VersionPlayer::AnswerClaimReward(WindowDetail& window) {
  auto* controller = dynamic_cast<ClaimRewardWindowController*>(window.WindowController());
  const ClaimRewardContext* context = controller != nullptr ? controller->Context() : nullptr;
  const VersionChecker* checker = engine::FindObjectOfType<VersionChecker>();
  // Only the update reward's window: other openers of the claim window answer their own.
  if (context == nullptr || checker == nullptr || checker->GrantedReward() == nullptr ||
      context->Reward != checker->GrantedReward()) {
    return false;
  }
  if (window.UniqueID() == _claimWindowID) return true;  // tapped already; it is closing
  // Remembered before the tap, so the print and the tap happen once per window.
  _claimWindowID = window.UniqueID();
  _print("update reward claimed: " + RewardText(context->Reward.get()));
  if (engine::Button* claim = controller->_claimButton.Get(); Visible(claim)) TapButton(claim);
  return true;
}

}  // namespace zindle::content
