// The game's daily rewards as the booted game holds them: a new player finds the window open on
// day 1 of the shipped week, its day labels in words, the claim paid into the wallet, the
// seventh day a gift box, and the reminder question after the window closes.

#include "content/daily_rewards_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/play/game_session.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "interface/daily_rewards/daily_rewards_window_controller.h"
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/gift_reward_instance.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/support/game_session_fixture.h"
#include "view/windows/confirmation_window_controller.h"
#include "view/windows/window_manager.h"

namespace {

using namespace zindle;

class DailyRewardsContentTest : public test_support::GameSessionTest {
 protected:
  static WindowDetailPtr Open(const char* id) {
    return ZindleGame::WindowMgr()->GetOpenedWindow(std::string(id));
  }
};

TEST_F(DailyRewardsContentTest, ANewPlayerFindsDayOneOfTheShippedWeekOpenAndItsClaimPaysTheWallet) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  auto* manager = dynamic_cast<ZindleDailyRewardsManager*>(AGame::Service<IDailyRewardsManager>());
  ASSERT_NE(manager, nullptr);
  const auto& week = manager->CurrentWeekRewards();
  ASSERT_EQ(week.size(), 7u);
  const double amounts[] = {50, 75, 100, 125, 150, 200};
  for (std::size_t i = 0; i < 6; ++i) {
    auto* coins = dynamic_cast<CurrencyRewardInstance*>(week[i].get());
    ASSERT_NE(coins, nullptr) << i;
    EXPECT_EQ(coins->CurrencyID, "coins");
    EXPECT_EQ(coins->Amount, amounts[i]);
  }
  EXPECT_NE(dynamic_cast<GiftRewardInstance*>(week[6].get()), nullptr);

  const WindowDetailPtr opened = Open(content::kDailyRewardsWindow);
  ASSERT_NE(opened, nullptr);
  auto* window = dynamic_cast<DailyRewardsWindowController*>(opened->WindowController());
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->RewardItems.size(), 7u);
  ASSERT_TRUE(game.RunUntil([&] { return opened->State() == WindowDetail::WindowState::Opened; }, 120));
  const auto label = [&](std::size_t day) {
    return window->RewardItems[day]->DayNumberLocalize->GetComponent<engine::Text>()->text();
  };
  EXPECT_EQ(label(0), "Today");
  EXPECT_EQ(label(4), "Day 5");

  const double before = Coins();
  window->ClaimButton->onClick().Invoke();
  EXPECT_EQ(Coins(), before + 50.0);
  EXPECT_EQ(label(1), "Next");
  EXPECT_EQ(SaveData::AppData()->DailyRewardsSO().RewardIndex, 1);

  // Closed, it asks about reminders with the game's question.
  ASSERT_TRUE(ZindleGame::WindowMgr()->CloseWindow(opened));
  ASSERT_TRUE(game.RunUntil([&] { return Open("Confirmation") != nullptr; }, 120));
  auto* question = dynamic_cast<ConfirmationWindowController*>(Open("Confirmation")->WindowController());
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->CurrentSetup(), content::DailyReminderSetup());
}

}  // namespace
