/*
 * Runs the scene loader from a boot scene until that scene is unloaded, and checks the order of
 * events and the numbers shown on the loading bar. Scenes are registered as callbacks that build
 * their objects when loaded; those objects write labels into a shared event list, and the display
 * stores the fractions it is given. A test sets configure first, then calls Boot, which loads the
 * boot scene and creates the loader, and then steps the player. The bar is divided by weight
 * between the listed scenes and the game's own initialisation, so the expected fractions are
 * worked out from those weights.
 */
#include "core/loader/game_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/loader/scene_load_list.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/engine.h"
#include "platform/serialization/serializer.h"

namespace {

using engine::GameObject;
using engine::Player;
using engine::Ref;
using engine::SceneManager;
using zindle::GameLoader;
using zindle::IHasLoadingCoroutine;
using zindle::LoaderDisplay;
using zindle::SceneLoadList;
using zindle::SceneSetup;

using Events = std::vector<std::string>;

// Writes its wake-up and its end into the shared event list, under its scene's label.
class Marker : public engine::Behaviour {
 public:
  Marker(std::string label, Events* events) : label_(std::move(label)), events_(events) {}
  void Awake() override { events_->push_back(label_ + ":awake"); }
  void OnDestroy() override { events_->push_back(label_ + ":destroyed"); }

 private:
  std::string label_;
  // Not owned. It must outlive the component, since OnDestroy still writes through it.
  Events* events_;
};

// Records every fraction it is asked to show, then shows it.
class RecordingDisplay : public LoaderDisplay {
 public:
  // Without an event list the display records fractions only.
  explicit RecordingDisplay(std::vector<float>* shown, Events* events = nullptr) : shown_(shown), events_(events) {}
  void SetPercentage(float percentage) override {
    shown_->push_back(percentage);
    LoaderDisplay::SetPercentage(percentage);
    // Read after the base class has written the text, so the event carries what the player would
    // see, such as show:33%. The text may be unset, in which case only the fraction is kept.
    if (events_ != nullptr && LoadPercentageText) events_->push_back("show:" + LoadPercentageText->text());
  }

 private:
  std::vector<float>* shown_;
  Events* events_;
};

// A root object with loading work of a few frames.
class Preloader : public engine::Behaviour, public IHasLoadingCoroutine {
 public:
  explicit Preloader(int steps) : steps_(steps) {}
  engine::Routine LoadingCoroutine() override {
    started = true;
    for (int i = 0; i < steps_; ++i) {
      // Waits before counting, so progress is still 0 in the frame the routine starts, and a
      // routine of 4 steps needs 4 more frames.
      co_await engine::NextFrame{};
      ++done_;
      // Compared for equality after a step is counted, so a value set once that step has passed
      // has no effect.
      if (destroyAfter >= 0 && done_ == destroyAfter) engine::Destroy(GetGameObject());
    }
  }
  // No steps counts as finished, which also avoids dividing by zero.
  float GetLoadingProgress() const override { return steps_ == 0 ? 1.0f : static_cast<float>(done_) / steps_; }

  bool started = false;
  // Destroys its own object after that many steps (off when negative).
  int destroyAfter = -1;

 private:
  int steps_;
  int done_ = 0;
};

// The game's side of the loader: an initialisation that takes frames and a first screen that
// takes frames, both written into the event list.
class TestLoader : public GameLoader {
 public:
  explicit TestLoader(Events* events) : events_(events) {}
  // Each frame of the initialisation raises the progress by one step of 1 / initSteps.
  int initSteps = 0;
  int openFrames = 1;

 protected:
  engine::Routine InitializeGame() override {
    // Without steps the base initialisation runs. With steps it is not called at all, so the loop
    // below has to set the progress itself.
    if (initSteps <= 0) {
      co_await GameLoader::InitializeGame();
      co_return;
    }
    for (int i = 1; i <= initSteps; ++i) {
      co_await engine::NextFrame{};
      // The last step gives exactly 1. With initSteps 2 the loader sees 0.5 and then 1.
      InitializationProgress = static_cast<float>(i) / initSteps;
    }
  }
  engine::Routine OpenFirstScreen() override {
    events_->push_back("open:start");
    // Samples the setting at the moment the first screen starts to open; the loader may be gone by
    // the time a test could ask.
    events_->push_back(engine::Application::runInBackground() ? "open:in-background" : "open:in-front-only");
    for (int i = 0; i < openFrames; ++i) co_await engine::NextFrame{};
    events_->push_back("open:end");
  }

 private:
  Events* events_;
};

// The other fields keep their defaults: the scene becomes active once loaded, stays loaded and has
// no loading routines run.
SceneSetup Entry(std::string name, float weight = 1.0f) {
  SceneSetup s;
  s.SceneName = std::move(name);
  s.LoadPercentageWeight = weight;
  return s;
}

// The whole percents shown, without repeats of the one before.
std::vector<int> Percents(const std::vector<float>& shown) {
  std::vector<int> out;
  for (float p : shown) {
    // Cuts off rather than rounds, so 2/3 gives 66. Clamping first keeps the result within 0 to
    // 100.
    const int whole = static_cast<int>(std::clamp(p, 0.0f, 1.0f) * 100.0f);
    if (out.empty() || out.back() != whole) out.push_back(whole);
  }
  return out;
}

void ExpectFractions(const std::vector<float>& shown, const std::vector<float>& expected) {
  // Stops before the loop could index past the shorter list. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(shown.size(), expected.size()) << testing::PrintToString(shown);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-5f) << "at " << i;
}

class GameLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    // The callback runs when the scene is loaded, not here, so it picks up whatever configure
    // holds by then.
    SceneManager::RegisterScene("Boot", [this](engine::Scene&) {
      GameObject* go = GameObject::Create("GameLoader");
      go->AddComponent<Marker>("Boot", &events);
      TestLoader* loader = go->AddComponent<TestLoader>(&events);
      loader->LoaderScreenName = "LoaderUI";
      // Called after the defaults are set, so a test can replace the loader scene's name as well,
      // and before the loader begins its work in the next frame.
      if (configure) configure(*loader);
    });
    SceneManager::RegisterScene("LoaderUI", [this](engine::Scene&) {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Marker>("LoaderUI", &events);
      // Placed on a root object, since the loader looks for a display on the root objects of its
      // scene only.
      RecordingDisplay* display = canvas->AddComponent<RecordingDisplay>(&shown, &events);
      display->LoadPercentageText = GameObject::Create("Percent", canvas->GetTransform())->AddComponent<engine::Text>();
      display->ImageLoading = GameObject::Create("Bar", canvas->GetTransform())->AddComponent<engine::Image>();
    });
    for (const char* name : {"A", "B", "C"}) {
      // The name is captured by value: the loop variable is gone by the time the scene loads,
      // while the string literal it points to is not.
      SceneManager::RegisterScene(name, [this, name](engine::Scene&) {
        GameObject::Create(name)->AddComponent<Marker>(name, &events);
      });
    }
  }
  // Restores the static engine settings that a load changes, such as running in the background, so
  // that they do not reach the next test.
  void TearDown() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }

  // Loads the boot scene as the phone starts the game; the loader begins in the next frame.
  TestLoader* Boot() {
    SceneManager::LoadScene("Boot");
    // Searched straight after the load call, with no frame in between: the scene's objects exist
    // as soon as it returns.
    auto found = engine::FindObjectsOfType<TestLoader>();
    if (found.size() != 1) return nullptr;
    // Kept as a Ref, which tests false once the loader has been destroyed with its scene.
    loader = found[0];
    return found[0];
  }

  bool Loaded(const std::string& name) const {
    // The lookup can give null for a scene that is not there, which counts as not loaded.
    const engine::Scene* s = SceneManager::GetSceneByName(name);
    return s != nullptr && s->isLoaded();
  }

  // Frames until the boot scene is gone (the loader with it).
  bool RunUntilBootGone(int maxFrames = 300) {
    // Gives false when the limit is reached first, so a stalled load fails the test instead of
    // hanging it.
    return player.RunUntil([this] { return !Loaded("Boot"); }, maxFrames);
  }

  bool Has(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  // Gives the size of the list when the event is absent, so a missing event compares as later than
  // any recorded one.
  std::ptrdiff_t IndexOf(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) - events.begin();
  }

  // Before the player: objects write into them while it tears down.
  Events events;
  std::vector<float> shown;
  std::function<void(TestLoader&)> configure;
  Player player;
  Ref<TestLoader> loader;
};

TEST_F(GameLoaderTest, TwoScenesAndTheInitialisationShareTheBarByWeight) {
  configure = [](TestLoader& l) { l.LegacySceneLoadList = {Entry("A"), Entry("B")}; };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());

  // Each load rises with the engine's progress (0.3, 0.6, 0.9 of its third), then the scene's
  // share is complete; the base initialisation is done at once.
  const float third = 1.0f / 3.0f;
  // The display's own start shows 0, then the first load its 0 again.
  ExpectFractions(shown, {0.0f, 0.0f, 0.1f, 0.2f, third, third, third + 0.1f, third + 0.2f, 2 * third, 1.0f});
  EXPECT_EQ(Percents({third, 2 * third, 1.0f}), (std::vector<int>{33, 66, 100}));
  EXPECT_FLOAT_EQ(shown.back(), 1.0f);
  // The bar must never move backwards, even where one share hands over to the next.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // The scenes stay; the loader scene and the boot scene are gone.
  EXPECT_TRUE(Loaded("A"));
  EXPECT_TRUE(Loaded("B"));
  EXPECT_FALSE(Loaded("LoaderUI"));
  EXPECT_TRUE(Has("LoaderUI:destroyed"));
  EXPECT_TRUE(Has("Boot:destroyed"));
  EXPECT_LT(IndexOf("A:awake"), IndexOf("B:awake"));
}

TEST_F(GameLoaderTest, SetupsThatDoNotTakePartAreNeitherLoadedNorWeighed) {
  configure = [](TestLoader& l) {
    // The weights of the setups left out are large on purpose: if 3, 5 and 7 were counted, A's
    // share would be 1/17 of the bar instead of 1/2.
    SceneSetup disabled = Entry("B", 5.0f);
    disabled.SetDisabled(true);
    SceneSetup byDefines = Entry("C", 7.0f);
    byDefines.SetIsCurrentlyDisabledByDefines(true);
    l.LegacySceneLoadList = {Entry("", 3.0f), disabled, Entry("A"), byDefines};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());

  // Only A (1) and the initialisation (1) count: halves of the bar.
  ExpectFractions(shown, {0.0f, 0.0f, 0.15f, 0.3f, 0.5f, 1.0f});
  EXPECT_TRUE(Loaded("A"));
  EXPECT_FALSE(Has("B:awake"));
  EXPECT_FALSE(Has("C:awake"));
}

TEST(SceneSetupTest, TakesPartOnlyWithANameAndNotSwitchedOff) {
  struct Case {
    std::string name;
    bool disabled;
    bool byDefines;
    bool takesPart;
  };
  // The two switches are independent and either one is enough; the last case sets both. The
  // unnamed setup is not disabled, yet it still takes no part.
  for (const Case& c : {Case{"A", false, false, true}, Case{"", false, false, false}, Case{"A", true, false, false},
                        Case{"A", false, true, false}, Case{"A", true, true, false}}) {
    SceneSetup s = Entry(c.name);
    s.SetDisabled(c.disabled);
    s.SetIsCurrentlyDisabledByDefines(c.byDefines);
    EXPECT_EQ(s.Disabled(), c.disabled || c.byDefines) << c.name << c.disabled << c.byDefines;
    EXPECT_EQ(s.TakesPart(), c.takesPart) << c.name << c.disabled << c.byDefines;
  }
  const SceneSetup fresh;
  EXPECT_TRUE(fresh.SetActiveOnLoad);
  EXPECT_FALSE(fresh.UnloadAfterActivation);
  EXPECT_FALSE(fresh.WaitForUnloadToComplete);
  EXPECT_FLOAT_EQ(fresh.LoadPercentageWeight, 1.0f);
  EXPECT_FALSE(fresh.RunLoadingCoroutines);
}

class LoadingRoutines : public GameLoaderTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the static state; the extra scene is then
    // added to the ones it registers.
    GameLoaderTest::SetUp();
    SceneManager::RegisterScene("Managers", [this](engine::Scene&) {
      // Different lengths on purpose: the faster routine finishes halfway, so the average rises
      // unevenly and the slower one decides when the scene is done.
      slow = GameObject::Create("Screens")->AddComponent<Preloader>(4);
      fast = GameObject::Create("Pools")->AddComponent<Preloader>(2);
      // Below a root: not the loader's business.
      nested = GameObject::Create("Nested", fast->GetTransform())->AddComponent<Preloader>(1);
    });
  }

  // Empty until the Managers scene has been loaded, and false again once the object is destroyed,
  // so they are tested before use while loading runs.
  Ref<Preloader> slow, fast, nested;
};

TEST_F(LoadingRoutines, RootObjectsRoutinesFillTheSecondHalfOfTheScenesShare) {
  configure = [](TestLoader& l) {
    SceneSetup managers = Entry("Managers");
    managers.RunLoadingCoroutines = true;
    l.LegacySceneLoadList = {managers};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());

  EXPECT_TRUE(slow->started);
  EXPECT_TRUE(fast->started);
  EXPECT_FALSE(nested->started);
  // Share 1/2: the load fills 1/4 (0.3, 0.6, 0.9 of it); then the average of the routines'
  // progress moves from 1/4 to 1/2: (1/4 + 1/2) / 2, (2/4 + 1) / 2, (3/4 + 1) / 2, 1.
  ExpectFractions(shown, {0.0f, 0.0f, 0.075f, 0.15f, 0.25f + 0.25f * 0.375f, 0.25f + 0.25f * 0.75f,
                          0.25f + 0.25f * 0.875f, 0.5f, 0.5f, 1.0f});
}

TEST_F(LoadingRoutines, WithoutLoadingObjectsTheShareJumpsAfterTheLoad) {
  configure = [](TestLoader& l) {
    SceneSetup a = Entry("A");
    // The scene is asked to run routines but holds none, so its load still fills only 1/4 of the
    // bar: 0.3 of that is 0.075 and 0.6 is 0.15. The rest of the share follows in one jump to 0.5.
    a.RunLoadingCoroutines = true;
    l.LegacySceneLoadList = {a};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  ExpectFractions(shown, {0.0f, 0.0f, 0.075f, 0.15f, 0.5f, 1.0f});
}

TEST_F(LoadingRoutines, ARoutineNotAskedForIsNotStarted) {
  // The scene holds loading objects, but the setup leaves RunLoadingCoroutines at its default of
  // false.
  configure = [](TestLoader& l) { l.LegacySceneLoadList = {Entry("Managers")}; };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_FALSE(slow->started);
  EXPECT_FALSE(fast->started);
}

TEST_F(LoadingRoutines, AnObjectDestroyedWhileLoadingNeitherStallsNorIsResumed) {
  configure = [](TestLoader& l) {
    SceneSetup managers = Entry("Managers");
    managers.RunLoadingCoroutines = true;
    l.LegacySceneLoadList = {managers};
  };
  SceneManager::RegisterScene("Doomed", [](engine::Scene&) {});
  ASSERT_TRUE(Boot());
  // Once the routines run, the slow one's object goes after its first step.
  ASSERT_TRUE(player.RunUntil([this] { return slow && slow->started; }, 50));
  // Set while the routine is waiting for its first frame, with no step counted yet, so the first
  // step meets it.
  slow->destroyAfter = 1;
  // The destroyed routine never gets to its fourth step, so a loader that waited for it to finish
  // would use up the 100 frames.
  ASSERT_TRUE(RunUntilBootGone(100));
  EXPECT_FALSE(slow);
  EXPECT_FLOAT_EQ(shown.back(), 1.0f);
}

TEST_F(GameLoaderTest, WithoutALoaderSceneNothingIsShown) {
  SceneManager::RegisterScene("WithDisplay", [this](engine::Scene&) {
    // This scene is on the list and is not the loader's own, so its display is never given the
    // loader's progress.
    GameObject::Create("Canvas")->AddComponent<RecordingDisplay>(&shown);
  });
  configure = [](TestLoader& l) {
    l.LoaderScreenName = "";
    l.LegacySceneLoadList = {Entry("WithDisplay"), Entry("A")};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  // The display of a listed scene only shows its own start.
  EXPECT_EQ(shown, (std::vector<float>{0.0f}));
  EXPECT_FALSE(Has("LoaderUI:awake"));
  EXPECT_TRUE(Loaded("A"));
  EXPECT_TRUE(Has("open:end"));
}

TEST_F(GameLoaderTest, ALoaderSceneWithoutARootDisplayShowsNothing) {
  SceneManager::RegisterScene("PlainLoader", [this](engine::Scene&) {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Marker>("PlainLoader", &events);
    // Only the root objects are looked at.
    GameObject::Create("Deep", root->GetTransform())->AddComponent<RecordingDisplay>(&shown);
  });
  configure = [](TestLoader& l) {
    l.LoaderScreenName = "PlainLoader";
    l.LegacySceneLoadList = {Entry("A")};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_EQ(shown, (std::vector<float>{0.0f}));
  // The loader scene is unloaded at the end even when it offered no display.
  EXPECT_TRUE(Has("PlainLoader:destroyed"));
  EXPECT_TRUE(Loaded("A"));
}

TEST_F(GameLoaderTest, TheLoaderSceneIsActiveWhileLoadingThenTheListedScenesAsAsked) {
  configure = [](TestLoader& l) {
    SceneSetup b = Entry("B");
    b.SetActiveOnLoad = false;
    l.LegacySceneLoadList = {Entry("A"), b};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(player.RunUntil([this] { return Loaded("LoaderUI"); }, 20));
  // One more frame, because being loaded and being the active scene need not come in the same
  // step.
  player.Step();
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "LoaderUI");
  ASSERT_TRUE(player.RunUntil([this] { return Has("open:start"); }, 50));
  // B did not ask to become active, so A keeps that place although B was loaded after it.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

// The parameter is the value for WaitForUnloadToComplete.
class UnloadAfterActivation : public GameLoaderTest, public testing::WithParamInterface<bool> {};

TEST_P(UnloadAfterActivation, UnloadsTheSceneAndWaitsOnlyWhenAsked) {
  const bool wait = GetParam();
  configure = [wait](TestLoader& l) {
    SceneSetup a = Entry("A");
    a.UnloadAfterActivation = true;
    a.WaitForUnloadToComplete = wait;
    l.LegacySceneLoadList = {a, Entry("B")};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_TRUE(Has("A:destroyed"));
  EXPECT_FALSE(Loaded("A"));
  EXPECT_TRUE(Loaded("B"));
  // A was the active scene when it was unloaded, and B took over on its own load.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  // B's load shows its first value (1/3, the second time after A's own end) only once A is gone
  // when the unload is waited for, and before that otherwise.
  const auto aDone = IndexOf("show:33%");
  const auto firstOfB = std::find(events.begin() + aDone + 1, events.end(), "show:33%") - events.begin();
  // Makes sure a second 33% was found at all; otherwise the comparisons below would use the end of
  // the list as a position.
  ASSERT_LT(firstOfB, static_cast<std::ptrdiff_t>(events.size())) << testing::PrintToString(events);
  if (wait) {
    EXPECT_LT(IndexOf("A:destroyed"), firstOfB) << testing::PrintToString(events);
  } else {
    EXPECT_GT(IndexOf("A:destroyed"), firstOfB) << testing::PrintToString(events);
  }
}

// Runs the test above with false and with true.
INSTANTIATE_TEST_SUITE_P(Wait, UnloadAfterActivation, testing::Bool());

TEST_F(LoadingRoutines, AnUnloadRunningBesideTheNextLoadDoesNotCutItShort) {
  configure = [](TestLoader& l) {
    SceneSetup a = Entry("A");
    // The wait flag stays off, so A may still be unloading when the load of Managers begins. The
    // loader must keep the two operations apart and follow the new load to its end, or the
    // routines below would not be started.
    a.UnloadAfterActivation = true;
    SceneSetup managers = Entry("Managers");
    managers.RunLoadingCoroutines = true;
    l.LegacySceneLoadList = {a, managers};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_FALSE(Loaded("A"));
  EXPECT_TRUE(Loaded("Managers"));
  EXPECT_TRUE(slow->started);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Managers");
}

TEST_F(GameLoaderTest, TheInitialisationIsFollowedFrameByFrameBeforeTheFirstScreenOpens) {
  configure = [](TestLoader& l) {
    // Weights 1 and 3 give A 0.25 of the bar. The first of the two initialisation steps then adds
    // half of 0.75, making 0.625, and the second fills the bar.
    l.InitializePercentageWeight = 3.0f;
    l.initSteps = 2;
    l.LegacySceneLoadList = {Entry("A")};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  // A is a quarter; the initialisation the rest, in halves.
  ExpectFractions(shown, {0.0f, 0.0f, 0.075f, 0.15f, 0.25f, 0.625f, 1.0f});
  // The bar is full before the first screen starts to open, so opening it is not part of the
  // progress.
  EXPECT_LT(IndexOf("show:100%"), IndexOf("open:start"));
}

TEST_F(GameLoaderTest, TheFirstScreenIsWaitedForBeforeTheBootScenesGo) {
  configure = [](TestLoader& l) {
    l.openFrames = 5;
    l.LegacySceneLoadList = {Entry("A")};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(player.RunUntil([this] { return Has("open:start"); }, 50));
  // The first screen takes 5 frames. Four frames after its start it is still opening, so neither
  // scene may be gone yet.
  player.RunFrames(4);
  EXPECT_TRUE(Loaded("Boot"));
  EXPECT_TRUE(Loaded("LoaderUI"));
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_LT(IndexOf("open:end"), IndexOf("LoaderUI:destroyed"));
  EXPECT_LT(IndexOf("open:end"), IndexOf("Boot:destroyed"));
}

TEST_F(GameLoaderTest, WithoutUnloadSelfTheBootSceneStays) {
  configure = [](TestLoader& l) {
    l.UnloadSelf = false;
    l.LegacySceneLoadList = {Entry("A")};
  };
  ASSERT_TRUE(Boot());
  // The boot scene never goes in this test, so the end is recognised by the loader scene being
  // gone and the first screen being open.
  ASSERT_TRUE(player.RunUntil([this] { return !Loaded("LoaderUI") && Has("open:end"); }, 100));
  // Gives a late unload of the boot scene some frames in which to show itself.
  player.RunFrames(5);
  EXPECT_TRUE(Loaded("Boot"));
  EXPECT_TRUE(loader);
  EXPECT_FALSE(loader->LoadScenesCoroutine().IsRunning());
  // The loader survives here, so its coroutine can still be asked: it ran to its end and was not
  // merely stopped.
  EXPECT_TRUE(loader->LoadScenesCoroutine().IsFinished());
}

// The parameter is the value the loader is told to leave behind in ApplicationRunInBackground.
class RunInBackground : public GameLoaderTest, public testing::WithParamInterface<bool> {};

TEST_P(RunInBackground, WhileLoadingThenAsConfigured) {
  const bool keepRunning = GetParam();
  configure = [keepRunning](TestLoader& l) {
    l.ApplicationRunInBackground = keepRunning;
    l.openFrames = 2;
    l.LegacySceneLoadList = {Entry("A")};
  };
  ASSERT_TRUE(Boot());
  // Still off straight after the scene is loaded; the loader changes it in its first frame.
  EXPECT_FALSE(engine::Application::runInBackground());
  player.Step();
  EXPECT_TRUE(engine::Application::runInBackground());
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
  ASSERT_TRUE(RunUntilBootGone());
  // Set before the first screen opens, and left alone afterwards, like the sleep setting.
  EXPECT_TRUE(Has(keepRunning ? "open:in-background" : "open:in-front-only"));
  EXPECT_FALSE(loader);  // gone with the boot scene
  // Read after the loader has been destroyed, which shows that nothing puts the old values back
  // when it goes.
  EXPECT_EQ(engine::Application::runInBackground(), keepRunning);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);

  // A fresh start of the game forgets both.
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_FALSE(engine::Application::runInBackground());
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

INSTANTIATE_TEST_SUITE_P(Setting, RunInBackground, testing::Bool());

TEST_F(GameLoaderTest, PrioritiesAreSetBeforeLoadsAndUnloads) {
  configure = [](TestLoader& l) {
    // Two different values, so that it can be told which of them was applied last.
    l.LoadThreadPriority = engine::ThreadPriority::High;
    l.UnloadThreadPriority = engine::ThreadPriority::BelowNormal;
    l.openFrames = 3;
    l.LegacySceneLoadList = {Entry("A")};
  };
  ASSERT_TRUE(Boot());
  // The first screen takes three frames and the unloads wait for it, so the priority here is still
  // the one used for loading.
  ASSERT_TRUE(player.RunUntil([this] { return Has("open:start"); }, 50));
  EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::High);
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_EQ(engine::Application::backgroundLoadingPriority(), engine::ThreadPriority::BelowNormal);
}

TEST_F(GameLoaderTest, AllWeightsZeroShowsNoNonsense) {
  configure = [](TestLoader& l) {
    // With a total weight of 0 a share worked out as weight over total would be 0/0, which is not
    // a number.
    l.InitializePercentageWeight = 0.0f;
    l.LegacySceneLoadList = {Entry("A", 0.0f)};
  };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  // Asks only for finite values. What the bar shows with no weight at all is left open.
  for (float p : shown) EXPECT_TRUE(std::isfinite(p)) << p;
  EXPECT_TRUE(Loaded("A"));
}

TEST_F(GameLoaderTest, AMissingSceneIsLoggedAndLoadingGoesOn) {
  engine::ScopedLogCapture log;
  // The first name is never registered, so its load cannot start.
  configure = [](TestLoader& l) { l.LegacySceneLoadList = {Entry("Nowhere"), Entry("A")}; };
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_GE(log.Count(engine::LogType::Error, "Nowhere"), 1);
  EXPECT_TRUE(Loaded("A"));
  // The missing scene keeps its weight: the bar goes from 0 to 33 in one jump, without the steps
  // at 10 and 20, and A then moves from 33 to 66 as usual.
  EXPECT_EQ(Percents(shown), (std::vector<int>{0, 33, 43, 53, 66, 100}));
}

TEST_F(GameLoaderTest, TheListAssetWinsOverTheLegacyList) {
  auto asset = std::make_unique<SceneLoadList>();
  engine::json::PopulateText(R"({"ScenesToLoad": [
      {"SceneName": "B", "LoadPercentageWeight": 3},
      {"SceneName": "C", "_disabled": true},
      {"SceneName": "A", "SetActiveOnLoad": false}
    ]})",
                             *asset);
  // Ownership passes to the resources; the returned pointer is what the loader's field refers to.
  SceneLoadList* list = engine::Resources::RegisterAsset("Scenes", std::move(asset));
  configure = [list](TestLoader& l) {
    // Both sources are set. The old list would load C, which the asset disables, so C waking would
    // show that the wrong list was used.
    l.SceneLoadListObject = list;
    l.LegacySceneLoadList = {Entry("C")};
  };
  ASSERT_TRUE(Boot());
  // The disabled entry is included: setups are handed out as listed and left out only when loading
  // and weighing.
  EXPECT_EQ(loader->SceneSetups().size(), 3u);
  ASSERT_TRUE(RunUntilBootGone());
  EXPECT_LT(IndexOf("B:awake"), IndexOf("A:awake"));
  EXPECT_FALSE(Has("C:awake"));
  // A is loaded last but does not ask to become active, so B stays the active scene.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  // B weighs 3 of 5.
  EXPECT_NE(std::find(shown.begin(), shown.end(), 0.6f), shown.end()) << testing::PrintToString(shown);
}

TEST(SceneLoadListTest, JsonKeepsEveryFieldAndDefaultsWhatIsMissing) {
  SceneLoadList list;
  EXPECT_TRUE(list.ScenesToLoad.empty());
  // The two switches are stored under names with a leading underscore, and fields left out keep
  // the defaults of a fresh setup.
  engine::json::PopulateText(R"({"ScenesToLoad": [{"SceneName": "Managers", "RunLoadingCoroutines": true,
      "_isCurrentlyDisabledByDefines": true}]})",
                             list);
  ASSERT_EQ(list.ScenesToLoad.size(), 1u);
  const SceneSetup& s = list.ScenesToLoad[0];
  EXPECT_EQ(s.SceneName, "Managers");
  EXPECT_TRUE(s.RunLoadingCoroutines);
  EXPECT_TRUE(s.SetActiveOnLoad);
  EXPECT_FLOAT_EQ(s.LoadPercentageWeight, 1.0f);
  EXPECT_TRUE(s.IsCurrentlyDisabledByDefines());
  // Only the switch for defines is set; the other one is still false.
  EXPECT_TRUE(s.Disabled());

  SceneLoadList copy;
  // A round trip through text. The two lists are compared by their serialised form, which covers
  // the fields that are written.
  engine::json::PopulateText(engine::json::SerializeText(list), copy);
  ASSERT_EQ(copy.ScenesToLoad.size(), 1u);
  EXPECT_EQ(engine::json::SerializeText(copy), engine::json::SerializeText(list));
  // Fixes the names, the order and the number format of the stored fields. Renaming or moving a
  // member of SceneSetup changes this text, and a renamed field would no longer be read from
  // existing lists.
  EXPECT_EQ(engine::json::SerializeText(list.ScenesToLoad[0]),
            R"({"SceneName":"Managers","SetActiveOnLoad":true,"UnloadAfterActivation":false,)"
            R"("WaitForUnloadToComplete":false,"_disabled":false,"LoadPercentageWeight":1.0,)"
            R"("RunLoadingCoroutines":true,"_isCurrentlyDisabledByDefines":true})");
}

}  // namespace
