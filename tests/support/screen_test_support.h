#pragma once
// A fresh run per test for the screen tests: a data directory of its own, the reload reset, a
// player on a manual clock, a game root, and screen scenes registered by name whose controller
// writes every hook it gets into a journal with the frame it came in.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_detail.h"
#include "view/screens/screen_manager.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_manager.h"
#include "tests/support/manager_builders.h"
#include "tests/support/data_directory.h"

namespace screentest {

struct Journal {
  struct Entry {
    std::string what;
    int frame;
  };
  std::vector<Entry> entries;

  void Add(std::string what) { entries.push_back({std::move(what), engine::Time::frameCount()}); }
  std::vector<std::string> Names(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < entries.size(); ++i) out.push_back(entries[i].what);
    return out;
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.what == what; }));
  }
  // The frame of the first entry, or -1.
  int FrameOf(const std::string& what) const {
    for (const Entry& e : entries) {
      if (e.what == what) return e.frame;
    }
    return -1;
  }
  std::size_t Size() const { return entries.size(); }
};

// A controller that writes "<object name>:<hook>" for every hook.
class RecordingScreen : public zindle::BaseScreenController, public zindle::IWindowManagerUpdateCallback {
 public:
  Journal* journal = nullptr;
  // InitializeScreen waits this many frames (-1: for ever).
  int initFrames = 0;
  zindle::ScreenParams lastParams;
  std::vector<std::string> events;
  std::vector<zindle::WindowEventType> windowEvents;

  engine::Routine InitializeScreen() override {
    Add("Initialize");
    for (int i = 0; initFrames < 0 || i < initFrames; ++i) co_await engine::NextFrame{};
  }
  void PrepareScreen(const zindle::ScreenParams& list) override {
    lastParams = list;
    Add("Prepare");
  }
  void OnScreenOpened() override { Add("Opened"); }
  void OnScreenReady() override { Add("Ready"); }
  void OnScreenClosing() override {
    BaseScreenController::OnScreenClosing();
    Add("Closing");
  }
  void OnScreenWillDestroy() override { Add("WillDestroy"); }
  void OnScreenOccludedChange(bool occluded) override { Add(occluded ? "Occluded" : "Freed"); }
  void OnScreenActiveChange(bool active) override { Add(active ? "Active" : "Inactive"); }
  void OnScreenFocusChange(bool hasFocus) override { Add(hasFocus ? "Focus" : "Blur"); }
  void HandleBackKeyPress() override { Add("Back"); }
  void ShowScreen() override { Add("Show"); }
  void HideScreen() override { Add("Hide"); }
  void OnWindowManagerUpdate(zindle::WindowEventType eventType, zindle::WindowDetailPtr windowDetail) override {
    (void)windowDetail;
    windowEvents.push_back(eventType);
  }
  void HandleGameEvent(const std::string& eventID, bool& stopPropagation, const zindle::GameEventParam& param) override {
    events.push_back(eventID);
    BaseScreenController::HandleGameEvent(eventID, stopPropagation, param);
  }

 private:
  void Add(const std::string& hook) {
    if (journal != nullptr) journal->Add(Name() + ":" + hook);
  }
};

// A window controller that notes the back key.
class RecordingWindow : public zindle::BaseWindowController {
 public:
  int backPresses = 0;
  void HandleBackKeyPress() override { ++backPresses; }
};

class ScreenTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.1f;

  void SetUp() override {
    dir_ = test_support::MakeFreshDataDirectory("zindle-screens");
    ASSERT_FALSE(dir_.empty());
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Input::Reset();
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kFrame);
    root = engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }

  void TearDown() override {
    player.reset();
    engine::Input::Reset();
    engine::PlayerPrefs::Reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    test_support::LeaveDataDirectory(dir_);
  }

  // A screen scene of `roots` root objects; the controller sits on root `controllerRoot` (none
  // when it is out of range) and is named like the screen. `setup` runs on the controller while
  // the scene is built, before anything wakes; `extra` builds more of the scene after the roots.
  void RegisterScreen(const std::string& name, int controllerRoot = 0, int roots = 1,
                      std::function<void(RecordingScreen&)> setup = {},
                      std::function<void(engine::Scene&)> extra = {}) {
    engine::SceneManager::RegisterScene(name, [this, name, controllerRoot, roots, setup, extra](engine::Scene& s) {
      for (int i = 0; i < roots; ++i) {
        const bool withController = i == controllerRoot;
        engine::GameObject* go = engine::GameObject::Create(withController ? name : name + "-root" + std::to_string(i));
        if (!withController) continue;
        auto* controller = go->AddComponent<RecordingScreen>();
        controller->journal = &journal;
        if (setup) setup(*controller);
      }
      if (extra) extra(s);
    });
  }

  // A screen manager configured before it wakes, registered as the service.
  zindle::ScreenManager* MakeScreenManager(const std::function<void(zindle::ScreenManager&)>& configure = {}) {
    return test_support::MakeScreenManager(configure);
  }

  // A window manager with its three layers and one window, "Popup" (no animation: it opens and
  // closes at once), started.
  zindle::WindowManager* MakeWindowManager() {
    engine::Resources::RegisterTemplate("Windows/Popup", [](engine::GameObject& window) {
      window.AddComponent<RecordingWindow>();
    });
    auto definition = std::make_unique<zindle::WindowDefinition>("Popup");
    definition->ID = "Popup";
    definition->ResourcePath = "Windows/Popup";
    auto* registered = engine::Resources::RegisterAsset<zindle::WindowDefinition>("Popup", std::move(definition));
    zindle::WindowManager* manager = test_support::MakeWindowManager("windows", [&](zindle::WindowManager& m) {
      m.PreloadWindowsOnStart = false;
      m.WindowDefinitions.emplace_back(registered);
    });
    // It builds its layers before its first frame.
    player->Step();
    return manager;
  }

  void Frames(int n) { player->RunFrames(n); }
  bool RunUntil(const std::function<bool()>& condition, int maxFrames = 60) {
    return player->RunUntil(condition, maxFrames);
  }
  static int Frame() { return engine::Time::frameCount(); }

  static RecordingScreen* ControllerOf(const zindle::ScreenDetailPtr& record) {
    return record ? dynamic_cast<RecordingScreen*>(record->ScreenController()) : nullptr;
  }
  static RecordingScreen* Active(const zindle::ScreenManager* manager) {
    return dynamic_cast<RecordingScreen*>(manager->ActiveSceneController());
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player;
  zindle::DefaultGame* root = nullptr;
  Journal journal;
};

}  // namespace screentest
