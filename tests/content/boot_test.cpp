#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "content/game_content.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/application.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"
#include "platform/sdk/remote_config.h"
#include "view/screens/screen_manager.h"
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
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Application::Reset();
    engine::Application::SetPersistentDataPath(data.string());
    engine::RemoteConfig::Shared().SetResponseDelay(0.0);
    int opened = -1;
    {
      engine::Player player;
      zindle::content::RegisterGameContent();
      engine::SceneManager::LoadScene(zindle::content::kBootScene);
      // The remote answer and the save load come from workers: poll, with a generous bound.
      const auto start = std::chrono::steady_clock::now();
      while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        player.Step();
        zindle::ScreenManager* screens = zindle::ZindleGame::ScreenMgr();
        if (screens != nullptr && zindle::ZindleGame::IsLoaded() && screens->CurrentScreenID() == "Main") {
          reachedWindows = zindle::ZindleGame::WindowMgr() != nullptr;
          levelOnScreen = zindle::LevelManager::Instance() != nullptr &&
                          zindle::LevelManager::Instance()->CurrentLevel() != nullptr;
          opened = zindle::SaveData::AppData()->AppOpenCount();
          break;
        }
      }
      player.RunFrames(2);
      player.Quit();
    }
    return opened;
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
