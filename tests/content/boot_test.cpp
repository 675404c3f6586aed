#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/application.h"
#include "content/play/game_session.h"
#include "view/windows/window_manager.h"

namespace {

// The whole boot, from the boot scene to screen "Main", over a fresh data directory.
class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("zindle-boot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
  }
  void TearDown() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
    std::filesystem::remove_all(data);
  }

  // One application start; the opening count it ends with, or -1 when "Main" was not reached.
  int Boot() {
    zindle::content::GameSession game(data);
    if (!game.ReachedMain()) return -1;
    reachedWindows = zindle::ZindleGame::WindowMgr() != nullptr;
    levelOnScreen = zindle::LevelManager::Instance() != nullptr && zindle::LevelManager::Instance()->CurrentLevel() != nullptr;
    return zindle::SaveData::AppData()->AppOpenCount();
  }

  std::filesystem::path data;
  bool reachedWindows = false;
  bool levelOnScreen = false;
};

TEST_F(BootTest, ReachesMainAndEachStartCountsOneOpening) {
  EXPECT_EQ(Boot(), 1);
  EXPECT_TRUE(reachedWindows);
  // The saved level (the first, on a fresh start) is on screen behind "Main".
  EXPECT_TRUE(levelOnScreen);
  EXPECT_EQ(Boot(), 2);
}

}  // namespace
