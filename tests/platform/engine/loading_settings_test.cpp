/*
 * Checks settings that are kept in static state on Application and Screen, not in a Player:
 * loading priority, sleep timeout, low-memory listeners and what the resets clear. The fixture
 * resets both classes around each test, so no test depends on what another set. The listener tests
 * register callbacks, set off a warning with SimulateLowMemory and compare the order in which
 * labels were written. Several of them change the listener list, or throw, from inside a callback
 * to fix how a running warning reacts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace {

using engine::Application;
using engine::ThreadPriority;

class RuntimeSettings : public testing::Test {
 protected:
  void SetUp() override {
    Application::Reset();
    engine::Screen::Reset();
  }
  // Runs even after a failed ASSERT, so changed settings do not reach later tests in the same
  // program.
  void TearDown() override {
    Application::Reset();
    engine::Screen::Reset();
  }
};

// Listeners identified by their object, the way a component subscribes.
struct Listener {
  explicit Listener(std::string label, std::vector<std::string>* calls) : label(std::move(label)), calls(calls) {}
  void OnLowMemory() {
    calls->push_back(label);
    // The label is written before the hook runs, so a listener that throws or resets everything
    // still shows as called.
    if (onCall) onCall();
  }
  // Builds a new callback on each call. Removal works because callbacks with the same object and
  // method compare equal, so a Listener must keep its address while it is registered.
  Application::LowMemoryCallback Callback() { return Application::LowMemoryCallback(this, &Listener::OnLowMemory); }

  std::string label;
  std::vector<std::string>* calls;
  std::function<void()> onCall;
};

TEST_F(RuntimeSettings, BackgroundLoadingPriorityKeepsTheEngineValues) {
  EXPECT_EQ(static_cast<int>(ThreadPriority::Low), 0);
  EXPECT_EQ(static_cast<int>(ThreadPriority::BelowNormal), 1);
  EXPECT_EQ(static_cast<int>(ThreadPriority::Normal), 2);
  // The values are not consecutive: 3 is left out, so code that casts to or from int must not
  // count on a gapless range.
  EXPECT_EQ(static_cast<int>(ThreadPriority::High), 4);
  EXPECT_EQ(Application::backgroundLoadingPriority(), ThreadPriority::BelowNormal);
  for (ThreadPriority p : {ThreadPriority::Low, ThreadPriority::High, ThreadPriority::Normal}) {
    Application::SetBackgroundLoadingPriority(p);
    EXPECT_EQ(Application::backgroundLoadingPriority(), p);
  }
}

TEST_F(RuntimeSettings, PriorityDoesNotChangeHowASceneLoads) {
  std::vector<std::vector<float>> progressByPriority;
  for (ThreadPriority p : {ThreadPriority::Low, ThreadPriority::High}) {
    // Each pass has its own player, destroyed before the next begins, and registers the scene
    // again, so the passes differ only in priority.
    engine::Player player;
    engine::SceneManager::RegisterScene("Level", [](engine::Scene&) { engine::GameObject::Create("thing"); });
    Application::SetBackgroundLoadingPriority(p);
    auto op = engine::SceneManager::LoadSceneAsync("Level", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    std::vector<float> progress;
    // The limit of ten steps keeps a load that never finishes from hanging the test.
    while (!op->isDone() && progress.size() < 10) {
      player.Step();
      progress.push_back(op->progress());
    }
    progressByPriority.push_back(progress);
  }
  // Equal lists mean the same number of frames as well as the same progress after each one.
  EXPECT_EQ(progressByPriority[0], progressByPriority[1]);
}

TEST_F(RuntimeSettings, SleepTimeoutDefaultsToTheSystemAndResets) {
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  // The special settings are negative numbers, -1 for never and -2 for the system's choice, which
  // keeps them apart from values such as 30.
  EXPECT_EQ(engine::Screen::sleepTimeout(), -1);
  engine::Screen::SetSleepTimeout(30);
  EXPECT_EQ(engine::Screen::sleepTimeout(), 30);
  engine::Screen::Reset();
  EXPECT_EQ(engine::Screen::sleepTimeout(), -2);
}

TEST_F(RuntimeSettings, LowMemoryReachesListenersInOrderUntilRemoved) {
  std::vector<std::string> calls;
  Listener a("a", &calls), b("b", &calls);
  Application::AddLowMemoryListener(a.Callback());
  Application::AddLowMemoryListener(b.Callback());
  Application::AddLowMemoryListener(nullptr);  // ignored
  EXPECT_EQ(Application::LowMemoryListenerCount(), 2);

  Application::SimulateLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

  EXPECT_TRUE(Application::RemoveLowMemoryListener(a.Callback()));
  // The second removal finds nothing and says so by returning false; it is not an error.
  EXPECT_FALSE(Application::RemoveLowMemoryListener(a.Callback()));
  calls.clear();
  Application::SimulateLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(RuntimeSettings, ListenersChangedDuringAWarningTakeEffectAsTheyShould) {
  std::vector<std::string> calls;
  Listener first("first", &calls), second("second", &calls), late("late", &calls);
  // The first removes the second (not yet called: skipped) and adds another (waits for the next
  // warning).
  first.onCall = [&] {
    // The list changes while it is being walked, so the walk must check that a listener is still
    // registered before calling it, and must stop short of those added since it began.
    Application::RemoveLowMemoryListener(second.Callback());
    Application::AddLowMemoryListener(late.Callback());
  };
  Application::AddLowMemoryListener(first.Callback());
  Application::AddLowMemoryListener(second.Callback());

  Application::SimulateLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));

  first.onCall = nullptr;
  calls.clear();
  Application::SimulateLowMemory();
  // With the hook cleared, the list is seen as the first warning left it: second stays removed,
  // and late follows first.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(RuntimeSettings, AThrowingListenerIsLoggedAndTheOthersStillHear) {
  engine::ScopedLogCapture log;
  std::vector<std::string> calls;
  Listener bad("bad", &calls), good("good", &calls);
  bad.onCall = [] { throw std::runtime_error("out of textures"); };
  Application::AddLowMemoryListener(bad.Callback());
  Application::AddLowMemoryListener(good.Callback());

  EXPECT_NO_THROW(Application::SimulateLowMemory());
  // The exception is caught for each listener, not around the whole walk; otherwise "good" would
  // be missing.
  EXPECT_EQ(calls, (std::vector<std::string>{"bad", "good"}));
  EXPECT_EQ(log.Count(engine::LogType::Error, "out of textures"), 1);
}

TEST_F(RuntimeSettings, RuntimeResetClearsWhatTheGameSetAndKeepsTheRest) {
  std::vector<std::string> calls;
  Listener a("a", &calls);
  // Product name is the one value set here that must survive; the others are moved off their
  // defaults so that the reset is visible.
  Application::SetProductName("Other");
  Application::SetRunInBackground(true);
  Application::SetBackgroundLoadingPriority(ThreadPriority::High);
  Application::AddLowMemoryListener(a.Callback());
  Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Application::OpenURL("https://example.org/a");
  EXPECT_EQ(Application::OpenedURLs(), (std::vector<std::string>{"https://example.org/a"}));

  Application::ResetRuntimeSettings();
  EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(Application::OpenedURLs().empty());
  EXPECT_FALSE(Application::runInBackground());
  EXPECT_EQ(Application::backgroundLoadingPriority(), ThreadPriority::BelowNormal);
  EXPECT_EQ(Application::LowMemoryListenerCount(), 0);
  // Besides the count, a real warning confirms that the dropped listener is no longer called.
  Application::SimulateLowMemory();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Application::productName(), "Other");
}

TEST_F(RuntimeSettings, AResetDuringAWarningStopsTheRemainingListeners) {
  std::vector<std::string> calls;
  Listener first("first", &calls), second("second", &calls);
  // Empties the list from inside the walk. The second listener was registered when the warning
  // began but must not be called any more.
  first.onCall = [] { Application::ResetRuntimeSettings(); };
  Application::AddLowMemoryListener(first.Callback());
  Application::AddLowMemoryListener(second.Callback());
  Application::SimulateLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(RuntimeSettings, FullResetAlsoForgetsListeners) {
  std::vector<std::string> calls;
  Listener a("a", &calls);
  Application::AddLowMemoryListener(a.Callback());
  Application::SetBackgroundLoadingPriority(ThreadPriority::Low);
  // The full reset covers listeners and priority as well, which the fixture relies on to start
  // each test with no listeners.
  Application::Reset();
  EXPECT_EQ(Application::LowMemoryListenerCount(), 0);
  EXPECT_EQ(Application::backgroundLoadingPriority(), ThreadPriority::BelowNormal);
}

}  // namespace
