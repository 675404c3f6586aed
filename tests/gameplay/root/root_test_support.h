#pragma once
// A fresh run per test for the game root tests: the reload reset, an empty data directory, a fixed
// stand-in device and the game's storage settings, a player on a manual frame clock, and builders
// for the pieces the game waits for at start (save data, level manager, window and screen
// managers, screens registered by name).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/engine.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_manager.h"
#include "view/windows/window_manager.h"
#include "tests/gameplay/step_until.h"
#include "tests/support/manager_builders.h"
#include "tests/support/data_directory.h"

namespace roottest {

inline constexpr const char* kDeviceId = "0cc175b9c0f1b6a831c399e269772661";

class RootTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  void SetUp() override {
    dir_ = test_support::UseFreshDataDirectory("zindle-root", kDeviceId);
    ASSERT_FALSE(dir_.empty());
    BeginRun();
  }

  void TearDown() override {
    EndRun();
    engine::PlayerPrefs::Reset();
    test_support::LeaveDataDirectory(dir_);
  }

  // A program start: fresh class-level state and a new player; the data directory stays.
  void BeginRun() {
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kFrame);
  }

  // A program end: the scene objects and the class-level state go.
  void EndRun() {
    player.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
  }

  // Starts the save load with the remote fetch already over, and steps frames until the three
  // files are in memory (the storages' workers need a little real time).
  void LoadSaveData() {
    zindle::SaveData::LoadAsync();
    zindle::RemoteConfigFetcher::OnFetchComplete(false);
    ASSERT_TRUE(StepUntil([] { return zindle::SaveData::IsLoaded(); }));
  }

  // Steps frames until the condition holds (see gameplay_test::StepUntil).
  template <class F>
  bool StepUntil(F condition, int maxFrames = 0) {
    return gameplay_test::StepUntil(*player, condition, maxFrames);
  }

  void Frames(int n) { player->RunFrames(n); }

  zindle::LevelManager* MakeLevelManager(zindle::IntVariable* levelIndex = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("LevelManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<zindle::LevelManager>();
    manager->_currentLevelIndex = levelIndex;
    go->SetActive(true);
    return manager;
  }

  // A window manager with its three layers and no windows, registered as the service.
  zindle::WindowManager* MakeWindowManager() {
    return test_support::MakeWindowManager("windows", [](zindle::WindowManager& m) { m.PreloadWindowsOnStart = false; });
  }

  // A screen manager without transitions or preloading, registered as the service.
  zindle::ScreenManager* MakeScreenManager() {
    return test_support::MakeScreenManager([](zindle::ScreenManager& m) { m.UseTransitionManager = false; });
  }

  // A screen scene: one object named like the screen, holding a plain screen controller.
  static void RegisterScreen(const std::string& name) {
    engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
      engine::GameObject::Create(name)->AddComponent<zindle::BaseScreenController>();
    });
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player;
};

}  // namespace roottest
