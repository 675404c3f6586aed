// The game's screen controllers through real screen changes frame by frame: the overlay
// currencies a screen in front tells, the back key's screen change, and the main screen holding
// its set-up back until the level manager has started.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/saving/storage_settings.h"
#include "economy/currency/currency_definition.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/save/save_data.h"
#include "interface/game_screens/main_screen_controller.h"
#include "interface/game_screens/screen_controller_extended.h"
#include "meta/game_windows/window_extensions.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "tests/support/real_time_wait.h"
#include "tests/support/screen_test_support.h"

namespace {

using zindle::CurrencyDefinitionList;
using zindle::MainScreenController;
using zindle::OptionalCurrencyList;
using zindle::ScreenControllerExtended;

// Takes the overlay's place and keeps one string per call, so a test can compare the calls and
// their order in a single vector check.
class RecordingOverlay : public zindle::ACurrencyOverlay {
 public:
  std::vector<std::string> calls;
  void SetWindowCurrencies(const OptionalCurrencyList& currencies) override { calls.push_back("set:" + Ids(currencies)); }
  void WillRequireCurrencies(const OptionalCurrencyList& currencies) override {
    calls.push_back("will:" + Ids(currencies));
  }
  void IndicateNotEnoughCurrency(zindle::ABaseCurrencyDefinition*) override { calls.push_back("lacks"); }
  static std::string Ids(const OptionalCurrencyList& currencies) {
    // An absent list is recorded as "null", which keeps it apart from a list that is present but
    // has no entries. A list holding coins and gems would give "coins,gems".
    if (!currencies) return "null";
    std::string out;
    for (const auto& c : *currencies) out += (out.empty() ? "" : ",") + c->UniqueID;
    return out;
  }
};

class GameScreenTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    screentest::ScreenTest::SetUp();
    // The main-thread queue is shared by the whole process, so work posted by an earlier test is
    // dropped before it can run in this test's frames.
    engine::MainThreadQueue::Main().Clear();
    auto made = std::make_unique<zindle::CurrencyDefinitionDouble>();
    made->UniqueID = "coins";
    // The id is set before the move, because `made` is null afterwards. Ownership goes to the
    // asset registry and `coins` is just a borrowed pointer.
    coins = engine::Resources::RegisterAsset("currencies/coins", std::move(made));
  }

  void TearDown() override {
    // The base teardown comes first and the queue is cleared after it, so that work posted while
    // the scene objects go away is dropped as well.
    screentest::ScreenTest::TearDown();
    engine::MainThreadQueue::Main().Clear();
    zindle::StorageSettings::Reset();
  }

  // A screen whose controller is a game screen controller, set up by `setup` before it wakes.
  template <class Controller>
  void RegisterGameScreen(const std::string& name, std::function<void(Controller&)> setup = {}) {
    // The scene builder runs later, when a screen change loads the scene, so name and setup are
    // captured by value.
    engine::SceneManager::RegisterScene(name, [name, setup](engine::Scene&) {
      auto* controller = engine::GameObject::Create(name)->AddComponent<Controller>();
      if (setup) setup(*controller);
    });
  }

  void MakeExtensions() {
    engine::GameObject* go = engine::GameObject::Create("extensions");
    // The object stays inactive until the flag and the overlay are in place, so that activation
    // finds both. A test that reads Calls() must run this first, because `overlay` is null until
    // then.
    go->SetActive(false);
    auto* extensions = go->AddComponent<zindle::WindowExtensions>();
    extensions->RegInGlobalManager = true;
    overlay = engine::GameObject::Create("overlay")->AddComponent<RecordingOverlay>();
    extensions->SetCurrencyOverlay(overlay);
    go->SetActive(true);
  }

  bool ChangedTo(zindle::ScreenManager* m, const std::string& name) {
    // The id and the end of the change must hold together, so a caller does not go on in the
    // middle of a transition. A false result means the wait ran out, which is why callers assert
    // it.
    return RunUntil([&] { return m->CurrentScreenID() == name && !m->IsChangingScreen(); });
  }

  // Hands the record over and leaves an empty one behind, so each check sees just the calls made
  // since the previous one.
  std::vector<std::string> Calls() { return std::exchange(overlay->calls, {}); }

  void PressBack() {
    // One frame runs with the key down and one after its release, so a later PressBack() counts as
    // a new press and not as a key still held.
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    Frames(1);
  }

  zindle::CurrencyDefinitionDouble* coins = nullptr;
  RecordingOverlay* overlay = nullptr;
};

// ---- overlay currencies ----

TEST_F(GameScreenTest, AScreenThatGainsFocusTellsTheOverlayItsCurrenciesAndLosingFocusTellsNothing) {
  RegisterGameScreen<ScreenControllerExtended>(
      "Shop", [this](ScreenControllerExtended& c) { c.OverlayCurrencies = CurrencyDefinitionList{coins}; });
  RegisterGameScreen<ScreenControllerExtended>("Plain");
  MakeExtensions();
  zindle::ScreenManager* m = MakeScreenManager();
  Frames(1);
  // Throws away whatever start-up recorded, so the next check counts the calls of the shop's
  // change alone.
  Calls();

  ASSERT_TRUE(m->ChangeScreen("Shop"));
  ASSERT_TRUE(ChangedTo(m, "Shop"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"set:coins"}));
  auto* shop = dynamic_cast<ScreenControllerExtended*>(m->ActiveSceneController());
  ASSERT_NE(shop, nullptr);

  shop->SetFocus(false);
  // Taking focus away must add no entry; giving it back below sends the same currencies again.
  EXPECT_EQ(Calls(), std::vector<std::string>{});
  shop->SetFocus(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"set:coins"}));

  ASSERT_TRUE(m->ChangeScreen("Plain"));
  ASSERT_TRUE(ChangedTo(m, "Plain"));
  // The shop loses focus during this change, yet the record has a single entry. Plain never sets
  // OverlayCurrencies, so its absent list reads as "null".
  EXPECT_EQ(Calls(), (std::vector<std::string>{"set:null"})) << "only the new screen's focus speaks";
}

// ---- the back key ----

TEST_F(GameScreenTest, TheBackKeyChangesToTheTargetScreenOnlyWhenTheScreenAsksForIt) {
  struct Case {
    bool changeOnBack;
    const char* target;
    const char* endsOn;
  };
  // The first two rows differ only in the flag: with it on, the key leads to Main; with it off,
  // the shop stays although a target is set.
  const Case cases[] = {{true, "Main", "Main"}, {false, "Main", "Shop"}, {true, "", "Shop"}};
  RegisterGameScreen<ScreenControllerExtended>("Main");
  zindle::ScreenManager* m = MakeScreenManager();
  Frames(1);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Each row gets a scene name of its own, Shop0 to Shop2, so its settings cannot mix with those
    // of an earlier row. The increment comes after the trace has taken the same number.
    const std::string shop = "Shop" + std::to_string(n++);
    // The row is captured by value, as the builder stays registered after this turn of the loop
    // has ended.
    RegisterGameScreen<ScreenControllerExtended>(shop, [c](ScreenControllerExtended& s) {
      s.ChangeScreenOnBackKey = c.changeOnBack;
      s.TargetScreen = c.target;
    });
    ASSERT_TRUE(m->ChangeScreen(shop));
    ASSERT_TRUE(ChangedTo(m, shop));
    PressBack();
    // "Shop" in the table stands for the row's own shop, so row 1 expects "Shop1", while "Main" is
    // used as written.
    const std::string expected = std::string(c.endsOn) == "Shop" ? shop : std::string(c.endsOn);
    // A fixed number of frames is run because a row in which nothing should happen offers no
    // condition to wait for. The two checks then show that no change is under way and where the
    // row ended.
    Frames(10);
    EXPECT_FALSE(m->IsChangingScreen());
    EXPECT_EQ(m->CurrentScreenID(), expected);
  }
}

// ---- the main screen waits for the level manager ----

class MainScreenTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    // The path is built from the source directory, so it does not depend on where the test is
    // started. The base fixture's TearDown() resets it.
    zindle::StorageSettings::SetPath(std::string(ZINDLE_SOURCE_DIR) + "/content/settings/storage.json");
  }

  zindle::LevelManager* MakeLevelManager() {
    return engine::GameObject::Create("levels")->AddComponent<zindle::LevelManager>();
  }

  // The saves load on workers: the frames wait for real time to pass.
  bool LoadSaves() {
    zindle::SaveData::LoadAsync();
    zindle::RemoteConfigFetcher::OnFetchComplete(false);
    // The player is stepped between checks, so main-thread work that belongs to the load gets its
    // turn while the workers run.
    return test_support::StepUntilInRealTime([&] { player->Step(); }, [] { return zindle::SaveData::IsLoaded(); });
  }
};

TEST_F(MainScreenTest, TheMainScreensSetUpEndsOnlyOnceTheLevelManagerHasStarted) {
  zindle::LevelManager* levels = MakeLevelManager();
  RegisterGameScreen<MainScreenController>("Main", [levels](MainScreenController& c) { c.LevelManager = levels; });
  zindle::ScreenManager* m = MakeScreenManager();
  Frames(1);
  ASSERT_TRUE(m->ChangeScreen("Main"));
  // No save has been loaded yet, so these frames give the change ample time to end wrongly.
  Frames(30);
  EXPECT_FALSE(levels->IsInitialized());
  // Still changing is what tells a waiting screen from a change that failed or never began.
  EXPECT_TRUE(m->IsChangingScreen()) << "the change waits while the level manager has not started";
  EXPECT_NE(m->CurrentScreenID(), "Main");

  ASSERT_TRUE(LoadSaves());
  // The level manager's start is awaited first, so a failure here points at the manager and a
  // failure on the next line at the screen.
  ASSERT_TRUE(RunUntil([&] { return levels->IsInitialized(); }, 5));
  EXPECT_TRUE(ChangedTo(m, "Main"));
}

TEST_F(MainScreenTest, WithoutALevelManagerTheSetUpIsLoggedAndEnds) {
  // The capture must exist before the change begins, or the error would be logged unseen.
  engine::ScopedLogCapture logs;
  RegisterGameScreen<MainScreenController>("Main");
  zindle::ScreenManager* m = MakeScreenManager();
  Frames(1);
  ASSERT_TRUE(m->ChangeScreen("Main"));
  // A missing level manager must not leave the change waiting for ever: it completes, and the
  // error is logged exactly once.
  EXPECT_TRUE(ChangedTo(m, "Main"));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "[MainScreenController] InitializeScreen()"), 1);
}

}  // namespace
