// The booted game's reward and popup windows: a gift box's "Gift" window, answered by the built-in
// player, pays what it holds, and the save keeps it; every window of the list opens from its
// template.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/ads/i_ads.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"
#include "meta/game_windows/window_queue.h"
#include "meta/gifts/gifts_manager.h"
#include "tests/support/game_session_fixture.h"
#include "tests/support/real_time_wait.h"
#include "view/windows/window_manager.h"

namespace {

namespace fs = std::filesystem;
using namespace zindle;

class MetaWindowsContentTest : public test_support::GameSessionTest {
 protected:
  static int OwnedSkins() {
    return static_cast<int>(
        SkinsManager::GetSkinsByCondition([](SkinDefinition* s) { return SkinsManager::GetSkinData(s).IsOwned(); }).size());
  }
};

TEST_F(MetaWindowsContentTest, AGiftBoxOpensTheGiftWindowWhichThePlayerOpensAndWhatItGaveIsSaved) {
  double coins = 0.0;
  int owned = 0;
  {
    content::GameSession game(dir_ / "data");
    ASSERT_TRUE(game.ReachedMain());
    GiftsManager* gifts = GlobalManagers::GiftsManager();
    ASSERT_NE(gifts, nullptr);
    const double coinsBefore = Coins();
    const int ownedBefore = OwnedSkins();
    std::vector<std::string> lines;
    content::BuiltInPlayer bot(7, [&](const std::string& line) { lines.push_back(line); });
    // The player opens the box with a video; wait for the advert network to have one.
    ASSERT_TRUE(test_support::StepUntilInRealTime([&] { game.Player().Step(); }, [] {
      IAds* ads = ZindleGame::AdsManager();
      return ads != nullptr && ads->IsRewardedVideoReady();
    }));
    // What a collected gift box does once its shot has ended.
    gifts->OpenGiftWindow(false, nullptr);
    WindowManager* windows = ZindleGame::WindowMgr();
    ASSERT_TRUE(game.RunUntil([&] { return windows->GetOpenedWindow("Gift") != nullptr; }, 60, [&] { bot.Frame(); }));
    ASSERT_TRUE(game.RunUntil([&] { return windows->GetOpenedWindow("Gift") == nullptr; }, 6000, [&] { bot.Frame(); }));
    coins = Coins();
    owned = OwnedSkins();
    // A skin or coins in its place.
    EXPECT_TRUE(owned == ownedBefore + 1 || coins > coinsBefore) << coins << " coins, " << owned << " skins";
  }
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(OwnedSkins(), owned);
}

TEST_F(MetaWindowsContentTest, EveryNewWindowOpensFromItsTemplate) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  WindowManager* windows = ZindleGame::WindowMgr();
  for (const char* id : {"Rate", "Settings", "Language"}) {
    SCOPED_TRACE(id);
    WindowDetailPtr opened = windows->OpenWindowOnRoot(std::string(id));
    ASSERT_NE(opened, nullptr);
    windows->CloseWindowImmediately(opened);
  }
  // The typed ones refuse to open without their context.
  for (const char* id : {"Gift", "ClaimReward", "ForceUpdate", "UnlockSkinOffer", "Confirmation"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(windows->GetWindowDefinitionFromID(id), nullptr);
    EXPECT_EQ(windows->OpenWindowOnRoot(std::string(id)), nullptr);
  }
}

}  // namespace
