/*
 * Plays the daily rewards window and the reminder question through button taps, one tap at most
 * per call of Answer. A claim takes several calls: while the service reports a claimable reward
 * the claim button is tapped, and later looks at the same window go to its close button. What was
 * won arrives separately, through the event bus, where OnClaimed counts and prints it.
 */
#include "content/play/daily_rewards_player.h"

#include <fmt/format.h>

#include "content/daily_rewards_content.h"
#include "content/play/built_in_player.h"
#include "core/event_bus/event_aggregator.h"
#include "gameplay/root/zindle_game.h"
#include "interface/daily_rewards/daily_rewards_window_controller.h"
#include "meta/daily_rewards/event_daily_reward_claimed.h"
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "view/windows/confirmation_window_controller.h"
#include "view/windows/window_detail.h"

namespace zindle::content {

namespace {

constexpr int kDailyClaimSlot = 1;

std::string DescribeDailyReward(const AZindleRewardInstance* reward) {
  if (const auto* coins = dynamic_cast<const CurrencyRewardInstance*>(reward)) {
    return fmt::format("{} {}", AZindleRewardInstance::StringifyDoubleReward(coins->Amount),
                       coins->CurrencyID);
  }
  if (dynamic_cast<const GiftRewardInstance*>(reward) != nullptr) return "a gift box";
  return reward != nullptr ? std::string(reward->TypeName()) : std::string("nothing");
}

// Must hold before a tap: the button exists, its whole parent chain is active and it accepts
// input. Null is allowed, so callers can pass a failed lookup straight in.
bool Pressable(const engine::Button* button) {
  return button != nullptr && button->GetGameObject()->activeInHierarchy() && button->IsInteractable();
}

engine::Button* CloseButtonOf(WindowDetail& window) {
  for (engine::Button* button : window.WindowController()->GetComponentsInChildren<engine::Button>()) {
    if (button->GetGameObject()->Name() == "CloseButton") return button;
  }
  return nullptr;
}

}  // namespace

DailyRewardsPlayer::DailyRewardsPlayer(Printer print) : _print(std::move(print)) {}

DailyRewardsPlayer::~DailyRewardsPlayer() {
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  // _bus is compared and never dereferenced here, since the bus it points to may be gone by now.
  if (bus == nullptr || bus != _bus) return;
  bus->Unregister(EventHandler<EventDailyRewardClaimed>(this, engine::SlotId{kDailyClaimSlot},
                                                        [](EventDailyRewardClaimed&) {}));
}

void DailyRewardsPlayer::Subscribe() {
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  // Runs on every Answer, so the same bus must not be registered twice; a different live bus gets
  // a fresh registration.
  if (bus == nullptr || bus == _bus) return;
  _bus = bus;
  bus->Register(EventHandler<EventDailyRewardClaimed>(this, engine::SlotId{kDailyClaimSlot},
                                                      [this](EventDailyRewardClaimed& e) { OnClaimed(e); }));
}

void DailyRewardsPlayer::OnClaimed(EventDailyRewardClaimed& e) {
  ++_claimed;
  // Both indexes count from zero: Index 0 prints as day 1.
  _print(fmt::format("daily reward of day {} claimed: {} (daily rewards claimed in all: {})", e.Index + 1,
                     DescribeDailyReward(e.Reward), e.LifetimeIndex + 1));
}

bool DailyRewardsPlayer::Answer(WindowDetail& window) {
  Subscribe();
  BaseWindowController* controller = window.WindowController();
  if (auto* daily = dynamic_cast<DailyRewardsWindowController*>(controller)) {
    ZindleDailyRewardsManager* service = daily->DailyRewards();
    if (service != nullptr && service->Claimable() && Pressable(daily->ClaimButton.Get())) {
      TapButton(daily->ClaimButton.Get());
    } else if (engine::Button* close = CloseButtonOf(window); Pressable(close)) {
      TapButton(close);
    }
    // True even when nothing could be tapped, so the caller goes on treating the window as this
    // player's.
    return true;
  }
  auto* question = dynamic_cast<ConfirmationWindowController*>(controller);
  const ConfirmationWindowSetup* setup = question != nullptr ? question->CurrentSetup() : nullptr;
  // The setup is matched by address, so other questions shown in the same kind of window are left
  // alone. The null test comes first so that a missing setup cannot match.
  if (setup == nullptr || setup != DailyReminderSetup()) return false;
  // The setup decides which side carries yes, so the button cannot be fixed here.
  engine::Button* yes = setup->YesButtonPosition == ConfirmationWindowSetup::Position::Right
                            ? question->RightButton.Get()
                            : question->LeftButton.Get();
  if (Pressable(yes)) {
    _print("daily reminders: the player says yes");
    TapButton(yes);
  }
  return true;
}

}  // namespace zindle::content
