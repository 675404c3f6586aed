// The debug window in the booted game: what it shows, and choosing a level in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/debug_window_content.h"
#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "view/windows/window_manager.h"

namespace {

using namespace zindle;
using zindle::content::GameSession;

// Gives each test a data directory that does not exist yet, so the game boots as for a new player.
// The process id in its name keeps test processes running at the same time apart.
class DebugWindowContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("zindle-debugwindow-" + std::to_string(::getpid()));
    // An earlier run that ended before TearDown may have left a directory under the same process
    // id, and its save would change the starting level.
    std::filesystem::remove_all(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  std::filesystem::path data;
};

TEST_F(DebugWindowContentTest, TheWindowShowsTheToolsAndAChosenLevelComesUpWithTheWindowClosed) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  WindowDetailPtr detail = ZindleGame::WindowMgr()->OpenWindowOnRoot(content::kDebugWindow, {}, {});
  ASSERT_TRUE(detail);
  ASSERT_TRUE(game.RunUntil([&] { return detail->State() == WindowDetail::WindowState::Opened; }, 120));
  game.Player().RunFrames(2);
  const content::DebugWindowChoice choice = content::ChooseOnDebugWindow(detail->WindowController());
  // The text is compared only up to "fps: ", since the rate after it differs from run to run.
  EXPECT_NE(choice.shown.find("skip tokens 0, contact offset 0.01, fps: "), std::string::npos) << choice.shown;
  EXPECT_NE(choice.shown.find("cycle 1: levels 1 2 3 4 5 6 7 8"), std::string::npos) << choice.shown;
  ASSERT_NE(choice.button, nullptr);
  EXPECT_EQ(choice.pressed, "the entry of level 2");

  content::TapButton(choice.button);
  LevelManager* levels = LevelManager::Instance();
  // The index counts from zero, so the entry of level 2 gives 1. Waiting for the transition as
  // well keeps the next check from running halfway through the change.
  ASSERT_TRUE(game.RunUntil([&] { return levels->CurrentLevelIndex()->Value() == 1 && !levels->IsLevelTransitionInProgress(); },
                            600));
  EXPECT_NE(detail->State(), WindowDetail::WindowState::Opened);
  EXPECT_EQ(content::ChooseOnDebugWindow(nullptr).button, nullptr);
}

}  // namespace
