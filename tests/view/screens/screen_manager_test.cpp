/*
 * Drives a ScreenManager through whole screen changes with recording screens and windows, and
 * checks hook order, signals, focus and final state. A test builds its own manager, asks for a
 * change, then steps frames until IsChangingScreen turns false, since a change that loads a scene
 * runs over several frames. The recording screens write hook names with frame numbers into one
 * shared journal; a test notes the journal's size beforehand and reads from there to see just one
 * change. Failed loads, windows, preloading, unloading and transitions are tested on the same base
 * fixture, some of them once per parameter value.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "tests/support/screen_test_support.h"
#include "view/screens/i_screen_transition_manager.h"
#include "view/tree/view_behaviour_types.h"

namespace {

using engine::GameObject;
using screentest::RecordingScreen;
using screentest::RecordingWindow;
using zindle::ScreenChangingData;
using zindle::ScreenDetail;
using zindle::ScreenDetailPtr;
using zindle::ScreenManager;
using zindle::ScreenPreloadType;
using zindle::ScreensPreloadTime;
using zindle::ShowState;
using zindle::WindowEventType;
using Names = std::vector<std::string>;

// A transition service that notes what the screen manager asks of it.
class FakeTransitions : public engine::Behaviour, public zindle::IScreenTransitionManager {
 public:
  // While this is false the manager asks for no further transition step, so the log of a change
  // holds just the Prepare entry.
  bool prepareResult = false;
  // True makes the manager take the old screen down before Animate runs; false leaves that choice
  // to the kind of change.
  bool disposeBefore = false;
  Names calls;
  // A Ref turns empty once its object is destroyed, so Animate can ask about a screen that may
  // already be unloaded.
  engine::Ref<RecordingScreen> watched;
  // Stays empty until Animate has run, which keeps "never animated" apart from "animated with the
  // old screen down".
  std::optional<bool> watchedActiveAtAnimate;

  // The fake registers itself in Awake, so adding the component is all a test does to put it in
  // the manager's path.
  void Awake() override { zindle::AGame::RegisterService<zindle::IScreenTransitionManager>(this); }
  bool PrepareTransition(const std::optional<std::string>& oldScreen, const std::string& newScreen) override {
    calls.push_back("Prepare(" + oldScreen.value_or("none") + "," + newScreen + ")");
    return prepareResult;
  }
  // The call is noted before the routine yields, so the log shows when the step began. The
  // one-frame wait makes the change deal with a step that takes time.
  engine::Routine OnOldScreenClosing(ScreenDetail* d) override {
    calls.push_back("OldClosing(" + d->ScreenName + ")");
    co_await engine::NextFrame{};
  }
  engine::Routine OnNewScreenLoaded(ScreenDetail* d) override {
    calls.push_back("NewLoaded(" + d->ScreenName + ")");
    co_return;
  }
  void EnableTransitionOverlay() override { calls.push_back("Overlay"); }
  bool DisposeOldScreenBeforeAnimation() const override { return disposeBefore; }
  engine::Routine Animate(bool deactivateOnComplete) override {
    calls.push_back(deactivateOnComplete ? "Animate(true)" : "Animate(false)");
    // Sampled before the yield, so it shows the old screen's state as the animation begins. A
    // destroyed screen counts as inactive.
    watchedActiveAtAnimate = watched && watched->IsActive();
    co_await engine::NextFrame{};
  }
};

class ScreenManagerTest : public screentest::ScreenTest {
 protected:
  // Derived fixtures that add their own scenes must call this first, or Main, Shop and Other are
  // not registered.
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterScreen("Main");
    RegisterScreen("Shop");
    RegisterScreen("Other");
  }

  // Changes and waits for the change to end.
  void Change(ScreenManager* m, const std::string& name, bool waitForUnload = false) {
    // An ASSERT in a helper leaves the helper alone; the calling test carries on after a refused
    // change.
    ASSERT_TRUE(waitForUnload ? m->ChangeScreenWaitForUnload(name) : m->ChangeScreen(name));
    // Waits for the end of the change, not for its success, so tests of failing loads can use this
    // helper too.
    ASSERT_TRUE(RunUntil([&] { return !m->IsChangingScreen(); }));
  }

  // Replaces the manager's whole preload list and expects the answer true. It works once per
  // manager, because a manager that has already preloaded answers false.
  void Preload(ScreenManager* m, std::vector<zindle::ScreenPreloadSettings> settings) {
    // The list must be in place before PreloadScreens reads it. Screens listed as StoreOnFirstLoad
    // get a record here but are not loaded yet.
    m->ScreenPreloadSetting = std::move(settings);
    std::optional<bool> result;
    m->PreloadScreens([&](bool r) { result = r; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(*result);
  }

  // Press and release both land before a single step, because the manager acts on the release and
  // not on the key going down.
  static void PressBack(engine::Player& p) {
    engine::Input::PressKey(engine::KeyCode::Escape);
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    p.Step();
  }
};

// ---- a change ----

TEST_F(ScreenManagerTest, TheFirstChangeOpensTheScreenWithNoOldScreen) {
  auto* transitions = GameObject::Create("transitions")->AddComponent<FakeTransitions>();
  ScreenManager* m = MakeScreenManager();
  std::vector<ScreenChangingData> starts;
  // The data is copied into the vector, so it can be examined once the change is over.
  m->OnScreenStartChangingSignal().Connect(this, [&](const ScreenChangingData& d) { starts.push_back(d); });
  Names changed;
  m->OnScreenChangedSignal().Connect(this, [&](const std::string& name) { changed.push_back(name); });

  EXPECT_FALSE(m->CurrentScreenID());
  // The call just starts the change. The target is readable through NextScreenName as soon as it
  // returns, and is empty again at the end.
  ASSERT_TRUE(m->ChangeScreen("Main", {std::any(7)}));
  EXPECT_EQ(m->NextScreenName(), "Main");
  ASSERT_TRUE(RunUntil([&] { return !changed.empty(); }));

  EXPECT_EQ(changed, Names{"Main"});
  // With no old screen the first argument is empty and logged as "none". Prepare answered false,
  // so no other transition call follows.
  EXPECT_EQ(transitions->calls, Names{"Prepare(none,Main)"});
  // A freshly loaded screen is hidden and deactivated before Initialize and shown afterwards.
  // Focus and Ready come last, after the screen has opened.
  EXPECT_EQ(journal.Names(), (Names{"Main:Hide", "Main:Inactive", "Main:Initialize", "Main:Show", "Main:Active",
                                    "Main:Prepare", "Main:Opened", "Main:Focus", "Main:Ready"}));
  RecordingScreen* main = Active(m);
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_FALSE(starts[0].OldScreen.Name);
  EXPECT_FALSE(starts[0].OldScreen.ScreenController);
  EXPECT_EQ(starts[0].NewScreen.Name, "Main");
  EXPECT_EQ(starts[0].NewScreen.ScreenController.Get(), main);
  // The std::any given to ChangeScreen reaches the controller's parameters and is read back as the
  // int 7.
  EXPECT_EQ(zindle::BaseScreenController::GetParam<int>(main->lastParams), 7);
  EXPECT_EQ(m->CurrentScreenID(), "Main");
  EXPECT_FALSE(m->NextScreenName());
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), main->GetGameObject()->scene());
  EXPECT_EQ(main->GetShowState(), ShowState::Shown);
  // A fresh load asks for the manager's loading priority.
  EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::High);
}

TEST_F(ScreenManagerTest, AChangeIsRefusedWhileAnotherRunsAndAcceptedOnceItHasEnded) {
  ScreenManager* m = MakeScreenManager();
  // Nothing is running yet, so these refusals come from the empty name and not from a busy
  // manager.
  EXPECT_FALSE(m->ChangeScreen(""));
  EXPECT_FALSE(m->ChangeScreenWaitForUnload(""));
  ASSERT_TRUE(m->ChangeScreen("Main"));
  EXPECT_FALSE(m->ChangeScreen("Shop"));
  EXPECT_FALSE(m->ChangeScreenWaitForUnload("Shop"));
  // A refused request must leave the running change's target untouched.
  EXPECT_EQ(m->NextScreenName(), "Main");

  // Asks for the next change from inside the changed signal, which shows that the manager already
  // counts the first change as ended when it emits.
  bool accepted = false;
  m->OnScreenChangedSignal().Connect(this, [&](const std::string& name) {
    // The Shop change emits this signal too. Without the name check its end would ask for Shop
    // again and start a reload.
    if (name == "Main") accepted = m->ChangeScreen("Shop");
  });
  ASSERT_TRUE(RunUntil([&] { return m->CurrentScreenID() == "Shop" && !m->IsChangingScreen(); }));
  EXPECT_TRUE(accepted);
}

TEST_F(ScreenManagerTest, AChangeHandsOverFromTheOldScreenToTheNewOne) {
  ScreenManager* m = MakeScreenManager();
  Change(m, "Main");
  const engine::Ref<RecordingScreen> main(Active(m));
  std::vector<ScreenChangingData> starts;
  Names heardAtStart;
  m->OnScreenStartChangingSignal().Connect(this, [&](const ScreenChangingData& d) {
    starts.push_back(d);
    // A copy of the journal at the moment of the signal, so the test can tell what came before it.
    heardAtStart = journal.Names();
  });
  const std::size_t from = journal.Size();

  Change(m, "Shop");
  // The signal comes once the new screen is active, before it is prepared.
  ASSERT_FALSE(heardAtStart.empty());
  EXPECT_EQ(heardAtStart.back(), "Main:Blur");
  EXPECT_EQ(std::count(heardAtStart.begin(), heardAtStart.end(), "Shop:Prepare"), 0);
  // The two screens' hooks interleave: the old one hears of its closing before the new one loads,
  // loses focus once the new one is active, and is hidden after the new one's Prepare. The new
  // screen gets focus at the very end.
  EXPECT_EQ(journal.Names(from),
            (Names{"Main:Closing", "Main:WillDestroy", "Shop:Hide", "Shop:Inactive", "Shop:Initialize", "Shop:Show",
                   "Shop:Active", "Main:Blur", "Shop:Prepare", "Main:Hide", "Main:Inactive", "Shop:Opened",
                   "Shop:Focus", "Shop:Ready"}));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].OldScreen.Name, "Main");
  EXPECT_EQ(starts[0].OldScreen.ScreenController.Raw(), main.Raw());
  EXPECT_EQ(starts[0].NewScreen.Name, "Shop");
  EXPECT_EQ(starts[0].NewScreen.ScreenController.Get(), Active(m));
  EXPECT_EQ(m->OldScreen()->ScreenName, "Main");
  // The old screen's scene goes with its unload.
  Frames(2);
  EXPECT_FALSE(main);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Main"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), Active(m)->GetGameObject()->scene());
}

TEST_F(ScreenManagerTest, TheShowDelayCountsFramesAfterAFreshLoadOnly) {
  ScreenManager* m = MakeScreenManager();
  // StoreOnFirstLoad keeps Shop loaded after it is left, which the last part of the test relies
  // on.
  Preload(m, {{"Shop", ScreenPreloadType::StoreOnFirstLoad}});
  Change(m, "Main");

  // Shop's first opening is a fresh load without the delay and serves as the baseline, so the test
  // depends on no fixed load time.
  int start = Frame();
  Change(m, "Shop");
  const int withoutDelay = journal.FrameOf("Shop:Active") - start;

  m->ScreenLoadToShowDelay = 3;
  start = Frame();
  Change(m, "Other");
  const int withDelay = journal.FrameOf("Other:Active") - start;
  // If Shop became active 2 frames after its request, Other must do so after 5. Only the
  // difference of 3 is fixed.
  EXPECT_EQ(withDelay, withoutDelay + 3);

  // The kept screen is there already: no load, no wait.
  const std::size_t from = journal.Size();
  start = Frame();
  // Calls ChangeScreen directly, because the change must be complete when it returns, with no
  // frame stepped in between.
  ASSERT_TRUE(m->ChangeScreen("Shop"));
  EXPECT_EQ(m->CurrentScreenID(), "Shop");
  EXPECT_FALSE(m->IsChangingScreen());
  // Compared with a fresh load, the new screen's Hide, Inactive and Initialize are absent, as the
  // kept controller went through them earlier.
  EXPECT_EQ(journal.Names(from), (Names{"Other:Closing", "Other:WillDestroy", "Shop:Show", "Shop:Active", "Other:Blur",
                                        "Shop:Prepare", "Other:Hide", "Other:Inactive", "Shop:Opened", "Shop:Focus",
                                        "Shop:Ready"}));
  EXPECT_EQ(journal.entries.back().frame, start);
}

// The parameter is the preload type of the screen that gets reloaded.
class ReloadTest : public ScreenManagerTest, public ::testing::WithParamInterface<ScreenPreloadType> {};

TEST_P(ReloadTest, ChangingToTheActiveScreenReloadsItWithANewController) {
  ScreenManager* m = MakeScreenManager();
  Preload(m, {{"Main", GetParam()}});
  Change(m, "Main");
  // The reload keeps this record and replaces the controller inside it, so the record is compared
  // by identity further down.
  const ScreenDetailPtr record = m->ActiveScreen();
  const engine::Ref<RecordingScreen> before(Active(m));
  std::vector<ScreenChangingData> starts;
  m->OnScreenStartChangingSignal().Connect(this, [&](const ScreenChangingData& d) { starts.push_back(d); });
  const std::size_t from = journal.Size();

  Change(m, "Main");
  // The scene goes whatever the record's type, so the old controller hears of it.
  const Names heard = journal.Names(from);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0], "Main:Closing");
  EXPECT_EQ(heard[1], "Main:WillDestroy");
  EXPECT_FALSE(before);
  RecordingScreen* after = Active(m);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(m->ActiveScreen(), record);
  EXPECT_EQ(m->GetScreenDetail("Main"), record);
  EXPECT_EQ(journal.Count("Main:Initialize"), 2);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].OldScreen.Name, "Main");
  // Old and new screen share one record here, and its controller is already the new one when the
  // signal fires. Both sides therefore point to the same object.
  EXPECT_EQ(starts[0].OldScreen.ScreenController.Get(), after);
  EXPECT_EQ(starts[0].NewScreen.ScreenController.Get(), after);
  EXPECT_TRUE(after->IsActive());
  EXPECT_TRUE(after->HasFocus());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReloadTest,
                         ::testing::Values(ScreenPreloadType::UnloadOnExit, ScreenPreloadType::StoreOnFirstLoad));

// ---- failed loads ----

class FailedLoadTest : public ScreenManagerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ScreenManagerTest::SetUp();
    // Two ways to fail: "Broken" is registered but throws while its scene is built, and "Missing"
    // has no registration in these fixtures.
    engine::SceneManager::RegisterScene("Broken", [](engine::Scene&) { throw std::runtime_error("bad content"); });
  }
};

TEST_P(FailedLoadTest, TheOldScreenStaysAndTheNextChangeWorks) {
  ScreenManager* m = MakeScreenManager();
  Change(m, "Main");
  RecordingScreen* main = Active(m);
  Names changed;
  // Connected after Main has opened, so the list starts empty and shows whether the failed change
  // emitted anything.
  m->OnScreenChangedSignal().Connect(this, [&](const std::string& name) { changed.push_back(name); });
  {
    engine::ScopedLogCapture log;
    Change(m, GetParam());
    EXPECT_EQ(log.Count(engine::LogType::Error, "[ScreenManager] ChangeScreen() - screen '" + std::string(GetParam())), 1);
  }
  EXPECT_TRUE(changed.empty());
  EXPECT_FALSE(m->NextScreenName());
  EXPECT_EQ(m->CurrentScreenID(), "Main");
  // The same pointer as before, so the old screen was kept and not loaded a second time.
  EXPECT_EQ(Active(m), main);
  EXPECT_TRUE(main->IsActive());
  EXPECT_TRUE(main->HasFocus());
  EXPECT_EQ(main->GetShowState(), ShowState::Shown);

  Change(m, "Shop");
  EXPECT_EQ(changed, Names{"Shop"});
  EXPECT_EQ(m->CurrentScreenID(), "Shop");
}

TEST_P(FailedLoadTest, WaitingForTheUnloadAKeptOldScreenComesBack) {
  ScreenManager* m = MakeScreenManager();
  // Main has to be a kept screen here. It is taken down before the load is tried, and can come
  // back only because its scene stays loaded.
  Preload(m, {{"Main", ScreenPreloadType::StoreOnFirstLoad}});
  Change(m, "Main");
  RecordingScreen* main = Active(m);
  {
    engine::ScopedLogCapture log;
    Change(m, GetParam(), true);
    EXPECT_EQ(log.Count(engine::LogType::Error, "could not be loaded"), 1);
  }
  EXPECT_EQ(m->CurrentScreenID(), "Main");
  EXPECT_EQ(Active(m), main);
  EXPECT_TRUE(main->IsActive());
  EXPECT_TRUE(main->HasFocus());
  EXPECT_EQ(main->GetShowState(), ShowState::Shown);
  // The active scene has to return along with the screen.
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), main->GetGameObject()->scene());

  Change(m, "Shop", true);
  EXPECT_EQ(m->CurrentScreenID(), "Shop");
  EXPECT_NE(Active(m), nullptr);
}

TEST_P(FailedLoadTest, WaitingForTheUnloadAGoneOldScreenCanBeOpenedAgain) {
  ScreenManager* m = MakeScreenManager();
  // Main is not listed for preloading, so leaving it unloads its scene before the next load is
  // tried and fails.
  Change(m, "Main", true);
  {
    engine::ScopedLogCapture log;
    Change(m, GetParam(), true);
  }
  // Its scene is gone, but the record stays the active one; nothing calls its missing controller.
  EXPECT_EQ(m->CurrentScreenID(), "Main");
  EXPECT_EQ(m->ActiveSceneController(), nullptr);
  // The active record has no controller now, so the back key must be dropped without a call on
  // null.
  PressBack(*player);

  // Main is still the current name, so this is a change to the active screen whose controller has
  // to be built anew.
  Change(m, "Main", true);
  ASSERT_NE(Active(m), nullptr);
  EXPECT_TRUE(Active(m)->IsActive());
  EXPECT_TRUE(Active(m)->HasFocus());
}

INSTANTIATE_TEST_SUITE_P(Targets, FailedLoadTest, ::testing::Values("Missing", "Broken"));

TEST_F(ScreenManagerTest, AFailedReloadLeavesNoControllerAndTheNextChangeWorks) {
  int builds = 0;
  RegisterScreen("Flaky", 0, 1, [&](RecordingScreen&) {
    // The first build raises the counter to 1 and succeeds; the reload raises it to 2 and throws,
    // after the old controller has gone.
    if (++builds > 1) throw std::runtime_error("gone");
  });
  ScreenManager* m = MakeScreenManager();
  Change(m, "Flaky");
  {
    engine::ScopedLogCapture log;
    Change(m, "Flaky");
    EXPECT_EQ(log.Count(engine::LogType::Error, "[ScreenManager]"), 1);
  }
  EXPECT_EQ(m->CurrentScreenID(), "Flaky");
  EXPECT_EQ(m->ActiveSceneController(), nullptr);
  PressBack(*player);

  Change(m, "Shop");
  EXPECT_EQ(m->CurrentScreenID(), "Shop");
  ASSERT_NE(Active(m), nullptr);
  EXPECT_TRUE(Active(m)->HasFocus());
}

TEST_F(ScreenManagerTest, AScreenHookThatThrowsEndsTheChangeButNotTheManager) {
  RegisterScreen("Faulty");
  ScreenManager* m = MakeScreenManager();
  Change(m, "Main");
  // Faulty itself loads well. The exception comes from a listener in the middle of the change, and
  // the name check lets the later Shop change pass.
  m->OnScreenStartChangingSignal().Connect(this, [](const ScreenChangingData& d) {
    if (d.NewScreen.Name == "Faulty") throw std::runtime_error("listener failed");
  });
  {
    engine::ScopedLogCapture log;
    Change(m, "Faulty");
    EXPECT_EQ(log.Count(engine::LogType::Error, "listener failed"), 1);
  }
  // The changing flag and the target must be cleared even when the change ends by an exception, or
  // later requests would be refused.
  EXPECT_FALSE(m->IsChangingScreen());
  EXPECT_FALSE(m->NextScreenName());
  Change(m, "Shop");
  EXPECT_EQ(m->CurrentScreenID(), "Shop");
}

// ---- windows ----

TEST_F(ScreenManagerTest, AWindowOpenedDuringAChangeLeavesTheNewScreenWithoutFocus) {
  zindle::WindowManager* windows = MakeWindowManager();
  ScreenManager* m = MakeScreenManager([&](ScreenManager& s) { s.WindowManager = windows; });
  ASSERT_TRUE(m->ChangeScreen("Main"));
  // One frame puts the popup into the middle of the change, before the new screen would get its
  // focus.
  Frames(1);
  ASSERT_TRUE(windows->OpenWindowOnRoot("Popup"));
  ASSERT_TRUE(RunUntil([&] { return !m->IsChangingScreen(); }));
  RecordingScreen* main = Active(m);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->HasFocus());
  // Ready follows the first focus and not the end of the change, so it stays at 0 until the popup
  // is closed.
  EXPECT_EQ(journal.Count("Main:Ready"), 0);

  ASSERT_TRUE(windows->CloseWindowImmediately("Popup"));
  EXPECT_TRUE(main->HasFocus());
  EXPECT_EQ(journal.Count("Main:Ready"), 1);
  // Every event reaches a screen that asks for them.
  EXPECT_EQ(main->windowEvents.back(), WindowEventType::AllClosed);
}

TEST_F(ScreenManagerTest, AWindowOpenedDuringAFailedChangeTakesTheOldScreensFocus) {
  zindle::WindowManager* windows = MakeWindowManager();
  ScreenManager* m = MakeScreenManager([&](ScreenManager& s) { s.WindowManager = windows; });
  Change(m, "Main");
  RecordingScreen* main = Active(m);
  ASSERT_TRUE(main->HasFocus());
  engine::SceneManager::RegisterScene("Broken", [](engine::Scene&) { throw std::runtime_error("bad content"); });
  engine::ScopedLogCapture log;
  // Started without the waiting helper, because the popup has to open while the change is still
  // running.
  ASSERT_TRUE(m->ChangeScreen("Broken"));
  ASSERT_TRUE(m->IsChangingScreen());
  ASSERT_TRUE(windows->OpenWindowOnRoot("Popup"));
  // Focus is not worked out again during a change. The old screen keeps it until the failed change
  // ends, then gives it up to the popup.
  EXPECT_TRUE(main->HasFocus());
  ASSERT_TRUE(RunUntil([&] { return !m->IsChangingScreen(); }));
  EXPECT_FALSE(main->HasFocus());
  ASSERT_TRUE(windows->CloseWindowImmediately("Popup"));
  EXPECT_TRUE(main->HasFocus());
}

TEST_F(ScreenManagerTest, WindowEventsBubbleIntoTheActiveScreenOnly) {
  zindle::WindowManager* windows = MakeWindowManager();
  ScreenManager* m = MakeScreenManager([&](ScreenManager& s) { s.WindowManager = windows; });
  // Keeps Main loaded after the switch to Shop. An unloaded Main could not hear the second event
  // anyway, and the test would prove nothing.
  Preload(m, {{"Main", ScreenPreloadType::StoreOnFirstLoad}});
  Change(m, "Main");
  RecordingScreen* main = Active(m);
  zindle::WindowDetailPtr popup = windows->OpenWindowOnRoot("Popup");
  ASSERT_TRUE(popup && popup->WindowController());
  popup->WindowController()->SendGameEvent("Ping");
  EXPECT_EQ(main->events, Names{"Ping"});

  windows->CloseWindowImmediately(popup);
  Change(m, "Shop");
  RecordingScreen* shop = Active(m);
  popup = windows->OpenWindowOnRoot("Popup");
  ASSERT_TRUE(popup && popup->WindowController());
  popup->WindowController()->SendGameEvent("Pong");
  EXPECT_EQ(shop->events, Names{"Pong"});
  // Main still holds just the first event, though its controller is alive.
  EXPECT_EQ(main->events, Names{"Ping"});
}

TEST_F(ScreenManagerTest, TheBackKeyGoesToTheScreenOrElseToTheFocusedWindow) {
  zindle::WindowManager* windows = MakeWindowManager();
  ScreenManager* m = MakeScreenManager([&](ScreenManager& s) { s.WindowManager = windows; });
  Change(m, "Main");
  PressBack(*player);
  EXPECT_EQ(journal.Count("Main:Back"), 1);
  // A key that only went down is not a back press.
  engine::Input::PressKey(engine::KeyCode::Escape);
  player->Step();
  EXPECT_EQ(journal.Count("Main:Back"), 1);
  // The release completes the press begun above, which raises the count from 1 to 2.
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  player->Step();
  EXPECT_EQ(journal.Count("Main:Back"), 2);

  zindle::WindowDetailPtr popup = windows->OpenWindowOnRoot("Popup");
  ASSERT_TRUE(popup);
  ASSERT_EQ(windows->WindowDetailInFocus(), popup);
  PressBack(*player);
  // The popup has focus, so the key goes to its controller and the screen's count stays at 2.
  EXPECT_EQ(journal.Count("Main:Back"), 2);
  EXPECT_EQ(dynamic_cast<RecordingWindow*>(popup->WindowController())->backPresses, 1);
}

TEST_F(ScreenManagerTest, OcclusionDuringAChangeReachesTheNewScreenAtTheEnd) {
  zindle::WindowManager* windows = MakeWindowManager();
  ScreenManager* m = MakeScreenManager([&](ScreenManager& s) { s.WindowManager = windows; });
  Change(m, "Main");
  windows->OnViewOcclusionChangeSignal()->Emit(true);
  // A repeated value is no change, so the screen hears of occlusion once for the two signals.
  windows->OnViewOcclusionChangeSignal()->Emit(true);
  EXPECT_EQ(journal.Count("Main:Occluded"), 1);
  windows->OnViewOcclusionChangeSignal()->Emit(false);
  EXPECT_EQ(journal.Count("Main:Freed"), 1);

  ASSERT_TRUE(m->ChangeScreen("Shop"));
  Frames(1);
  windows->OnViewOcclusionChangeSignal()->Emit(true);
  // During the change the old screen is not told. The manager holds the state back and passes it
  // to the new screen at the end.
  EXPECT_EQ(journal.Count("Main:Occluded"), 1);
  ASSERT_TRUE(RunUntil([&] { return !m->IsChangingScreen(); }));
  EXPECT_EQ(journal.Count("Shop:Occluded"), 1);
  EXPECT_TRUE(Active(m)->IsOccluded());
}

TEST_F(ScreenManagerTest, AManagerThatIsGoneNoLongerHearsTheWindows) {
  zindle::WindowManager* windows = MakeWindowManager();
  ScreenManager* m = MakeScreenManager([&](ScreenManager& s) { s.WindowManager = windows; });
  // The manager subscribes once to each signal, and destroying it must bring both counts back to
  // 0.
  EXPECT_EQ(windows->OnWindowEventSignal()->Count(), 1);
  EXPECT_EQ(windows->OnViewOcclusionChangeSignal()->Count(), 1);
  engine::DestroyImmediate(m->GetGameObject());
  EXPECT_EQ(windows->OnWindowEventSignal()->Count(), 0);
  EXPECT_EQ(windows->OnViewOcclusionChangeSignal()->Count(), 0);
  // Emitting after the destruction would call into a dead manager if a subscription had been left
  // behind.
  windows->OnViewOcclusionChangeSignal()->Emit(true);
}

// ---- preloading ----

TEST_F(ScreenManagerTest, APreferenceOfTwoReadsAsOff) {
  // The setter stores 1 for on and 0 for off; a stored 2 must not count as on.
  engine::PlayerPrefs::SetInt("Vexa_Screen_PreloadTurnedOn", 2);
  EXPECT_FALSE(ScreenManager::PreloadUserTurnedOn());
  ScreenManager* m = MakeScreenManager();
  m->ScreenPreloadSetting = {{"Shop", ScreenPreloadType::Preload}};
  std::optional<bool> result;
  m->PreloadScreens([&](bool r) { result = r; });
  // The answer arrives inside the call, with no frame stepped. A refused preload makes no records
  // and does not count as preloaded.
  EXPECT_EQ(result, false);
  EXPECT_FALSE(m->Preloaded());
  EXPECT_TRUE(m->ScreenDetails()->empty());

  // The first change does not preload either, and leaves nothing loaded behind.
  m->PreloadTime = ScreensPreloadTime::OnFirstScreenChange;
  Change(m, "Main");
  EXPECT_EQ(m->ScreenDetails()->size(), 1u);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Shop"), nullptr);

  ScreenManager::SetPreloadUserTurnedOn(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vexa_Screen_PreloadTurnedOn"), 1);
  ScreenManager::SetPreloadUserTurnedOn(false);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vexa_Screen_PreloadTurnedOn", -1), 0);
}

TEST_F(ScreenManagerTest, ManualPreloadingAnswersAtOnceOutsideItsMode) {
  ScreenManager* m = MakeScreenManager([](ScreenManager& s) { s.PreloadTime = ScreensPreloadTime::OnStart; });
  player->Step();
  // Preloaded before the first frame (nothing listed).
  EXPECT_TRUE(m->Preloaded());
  std::optional<bool> result;
  m->PreloadScreens([&](bool r) { result = r; });
  EXPECT_EQ(result, false);

  // Manual mode alone is not enough: this manager has already preloaded, so a second request is
  // answered false as well. The reset keeps the earlier answer from passing for the new one.
  m->PreloadTime = ScreensPreloadTime::Manual;
  result.reset();
  m->PreloadScreens([&](bool r) { result = r; });
  EXPECT_EQ(result, false);
}

TEST_F(ScreenManagerTest, AnEmptyPreloadListCompletesAtOnce) {
  ScreenManager* m = MakeScreenManager();
  int completions = 0;
  m->OnPreloadCompleteSignal().Connect(this, [&] { ++completions; });
  std::optional<bool> result;
  m->PreloadScreens([&](bool r) { result = r; });
  EXPECT_EQ(result, true);
  EXPECT_TRUE(m->Preloaded());
  EXPECT_EQ(completions, 1);
}

TEST_F(ScreenManagerTest, PreloadingInTheLoadingRoutineLoadsThePreloadScreensHidden) {
  // This screen asks not to be hidden on load, yet preloading must leave it hidden, as checked
  // below.
  RegisterScreen("Shop2", 0, 1, [](RecordingScreen& c) { c.HideScreenOnLoad = false; });
  ScreenManager* m = MakeScreenManager([](ScreenManager& s) {
    s.PreloadTime = ScreensPreloadTime::InLoadingCoroutine;
    // The two types differ during preloading: both screens get a record, but only the Preload one
    // has its scene loaded.
    s.ScreenPreloadSetting = {{"Shop2", ScreenPreloadType::Preload}, {"Main", ScreenPreloadType::StoreOnFirstLoad}};
  });
  int completions = 0;
  m->OnPreloadCompleteSignal().Connect(this, [&] { ++completions; });
  EXPECT_FLOAT_EQ(m->GetLoadingProgress(), 0.0f);

  // The routine needs a component to run it. The screen is just a host here and takes no part in
  // the preload.
  auto* host = GameObject::Create("loader")->AddComponent<RecordingScreen>();
  engine::Coroutine loading = host->StartCoroutine(m->LoadingCoroutine());
  std::vector<float> progress{m->GetLoadingProgress()};
  // The limit of 30 samples makes a routine that never ends fail the assertion below instead of
  // hanging the test.
  while (loading.IsRunning() && progress.size() < 30) {
    player->Step();
    progress.push_back(m->GetLoadingProgress());
  }
  ASSERT_FALSE(loading.IsRunning());
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_LT(progress.front(), 0.5f);
  // The Preload screen loaded, the other one not yet: half of the two.
  EXPECT_NE(std::find(progress.begin(), progress.end(), 0.5f), progress.end());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(m->Preloaded());
  EXPECT_EQ(completions, 1);

  ASSERT_EQ(m->ScreenDetails()->size(), 2u);
  const ScreenDetailPtr shop = m->GetScreenDetail("Shop2");
  ASSERT_TRUE(shop->IsLoaded());
  EXPECT_EQ(ControllerOf(shop)->GetShowState(), ShowState::Hidden);
  EXPECT_FALSE(m->GetScreenDetail("Main")->IsLoaded());

  // A preloaded screen opens in the same frame.
  ASSERT_TRUE(m->ChangeScreen("Shop2"));
  EXPECT_EQ(m->CurrentScreenID(), "Shop2");
  EXPECT_EQ(ControllerOf(shop)->GetShowState(), ShowState::Shown);

  // Outside its mode the loading routine has nothing to do.
  m->PreloadTime = ScreensPreloadTime::Manual;
  EXPECT_FLOAT_EQ(m->GetLoadingProgress(), 1.0f);
  engine::Routine nothing = m->LoadingCoroutine();
  // False from the first step means the routine has finished without waiting a frame.
  EXPECT_FALSE(nothing.Step());
}

TEST_F(ScreenManagerTest, APreloadScreenThatNeverLoadsDoesNotHoldThePreloadForGood) {
  // A negative count keeps the screen's initialisation from ever ending, so the timeout has to end
  // the preload.
  RegisterScreen("Stuck", 0, 1, [](RecordingScreen& c) { c.initFrames = -1; });
  ScreenManager* m = MakeScreenManager([](ScreenManager& s) { s.PreloadTimeoutFrames = 5; });
  m->ScreenPreloadSetting = {{"Stuck", ScreenPreloadType::Preload}};
  std::optional<bool> result;
  engine::ScopedLogCapture log;
  const int start = Frame();
  m->PreloadScreens([&](bool r) { result = r; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }, 20));
  EXPECT_EQ(Frame() - start, 5);
  EXPECT_EQ(result, false);
  // Preloaded says that the attempt is over, not that it succeeded. The callback's false carries
  // the failure.
  EXPECT_TRUE(m->Preloaded());
  EXPECT_EQ(log.Count(engine::LogType::Error, "'Stuck' did not preload within 5 frames"), 1);
}

TEST_F(ScreenManagerTest, APreloadScreenThatFailsDoesNotHoldTheFirstChange) {
  ScreenManager* m = MakeScreenManager([](ScreenManager& s) {
    s.PreloadTime = ScreensPreloadTime::OnFirstScreenChange;
    // The preload runs as part of the first change, so a failed entry must be logged and passed
    // over for Main to open.
    s.ScreenPreloadSetting = {{"Missing", ScreenPreloadType::Preload}};
  });
  engine::ScopedLogCapture log;
  ASSERT_TRUE(m->ChangeScreen("Main"));
  ASSERT_TRUE(RunUntil([&] { return !m->IsChangingScreen(); }, 20));
  EXPECT_EQ(m->CurrentScreenID(), "Main");
  EXPECT_TRUE(m->Preloaded());
  EXPECT_EQ(log.Count(engine::LogType::Error, "failed to preload"), 1);
}

// ---- unloading everything ----

TEST_F(ScreenManagerTest, UnloadingEverythingCallsBackOnceAfterTheLastUnload) {
  ScreenManager* m = MakeScreenManager();
  int calls = 0;
  m->UnloadAllScreens([&] { ++calls; });
  // With nothing loaded the callback runs inside the call, and a repeated call behaves the same
  // way.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(m->ScreenDetails());
  m->UnloadAllScreens([&] { ++calls; });
  EXPECT_EQ(calls, 2);

  Preload(m, {{"Shop", ScreenPreloadType::StoreOnFirstLoad}});
  Change(m, "Main");
  Change(m, "Shop");
  // Leaves Main active and Shop loaded but hidden, so the unload has to cover both kinds of
  // screen.
  Change(m, "Main");
  ASSERT_TRUE(m->GetScreenDetail("Shop")->IsLoaded());
  const std::size_t from = journal.Size();
  calls = 0;
  m->UnloadAllScreens([&] { ++calls; });
  // With scenes to unload the callback must wait, so it may not have run when the call returns.
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  // Extra frames give a second callback the chance to show up before the count is checked.
  Frames(3);
  EXPECT_EQ(calls, 1);
  const Names heard = journal.Names(from);
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Shop:WillDestroy"), heard.end());
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Main:WillDestroy"), heard.end());
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Main"), nullptr);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Shop"), nullptr);
  EXPECT_FALSE(m->ScreenDetails());

  // Records made afterwards start a new list.
  Change(m, "Other");
  EXPECT_EQ(m->ScreenDetails()->size(), 1u);
}

TEST_F(ScreenManagerTest, DestroyingTheManagerDropsItsSignalsAndCallsBack) {
  ScreenManager* m = MakeScreenManager();
  Change(m, "Main");
  int heard = 0;
  // Connected after Main has opened, so the count covers nothing but the destruction.
  m->OnScreenChangedSignal().Connect(this, [&](const std::string&) { ++heard; });
  int calls = 0;
  m->DestroyManager([&] { ++calls; });
  // Signals and current screen are dropped at once, while the scene's unload and the callback
  // follow in later frames.
  EXPECT_FALSE(m->HasScreenChangedSignal());
  EXPECT_FALSE(m->CurrentScreenID());
  ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Main"), nullptr);
  EXPECT_EQ(heard, 0);
}

// ---- the transition calls ----

struct TransitionCase {
  // The value the fake returns from DisposeOldScreenBeforeAnimation.
  bool disposeBefore;
  // Chooses ChangeScreenWaitForUnload over ChangeScreen.
  bool waitForUnload;
  // Whether the old screen is still up while the transition animates.
  bool oldActiveWhileAnimating;
};

class TransitionCallsTest : public ScreenManagerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionCallsTest, APreparedTransitionIsToldEachStepOfTheChange) {
  const TransitionCase c = GetParam();
  auto* transitions = GameObject::Create("transitions")->AddComponent<FakeTransitions>();
  ScreenManager* m = MakeScreenManager();
  Change(m, "Main");
  // Main was opened with prepareResult still false. Clearing drops its Prepare entry, so the log
  // covers the Shop change alone.
  transitions->calls.clear();
  transitions->prepareResult = true;
  transitions->disposeBefore = c.disposeBefore;
  transitions->watched = Active(m);

  Names changed;
  m->OnScreenChangedSignal().Connect(this, [&](const std::string& name) {
    changed.push_back(name);
    // The changed signal must not come before the transition has begun to animate.
    EXPECT_EQ(transitions->calls.back(), "Animate(true)");
  });
  Change(m, "Shop", c.waitForUnload);
  // The calls and their order are the same for the listed cases; what differs is whether the old
  // screen is still active at Animate.
  EXPECT_EQ(transitions->calls,
            (Names{"Prepare(Main,Shop)", "OldClosing(Main)", "Overlay", "NewLoaded(Shop)", "Animate(true)"}));
  ASSERT_TRUE(transitions->watchedActiveAtAnimate.has_value());
  EXPECT_EQ(*transitions->watchedActiveAtAnimate, c.oldActiveWhileAnimating);
  EXPECT_EQ(changed, Names{"Shop"});
}

// By default the old screen stays up during the animation. Either disposing first or waiting for
// the unload takes it down before, so the last case expects false although disposeBefore is false.
INSTANTIATE_TEST_SUITE_P(Orders, TransitionCallsTest,
                         ::testing::Values(TransitionCase{false, false, true}, TransitionCase{true, false, false},
                                           TransitionCase{false, true, false}));

}  // namespace
