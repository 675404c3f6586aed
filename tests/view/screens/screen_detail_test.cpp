/*
 * Checks how a screen's scene is loaded, shown, hidden, reloaded and dropped. A ScreenDetail
 * record asks for the scene, takes a controller from its root objects or has one generated, and
 * reports the outcome through a signal; the controller then passes visibility on to the view
 * behaviours linked to it. A scene has to be registered under the screen's name before a load can
 * start, and loading takes player steps, hence the RunUntil calls. Recording controllers write to
 * the fixture's journal, which shows the order and number of callbacks. The last tests cover a
 * button that requests a screen and a pause toggle.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/input.h"
#include "tests/support/screen_test_support.h"
#include "view/screens/screen_root_behaviours.h"
#include "view/screens/screen_utils.h"
#include "view/tree/a_view_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace {

using engine::GameObject;
using screentest::RecordingScreen;
using zindle::BaseScreenController;
using zindle::ScreenDetail;
using zindle::ScreenDetailPtr;
using zindle::ScreenManager;
using zindle::ScreenOcclusionMode;
using zindle::ScreenPreloadType;
using zindle::ScreensPreloadTime;
using zindle::ShowState;

class ScreenDetailTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    manager = MakeScreenManager();
  }

  // Runs a load to its end, good or bad: the wait also stops on LoadError, so callers have to
  // check IsLoaded themselves. The name must be registered beforehand, or the load fails at once.
  // EXPECT is used because the ASSERT macros of gtest cannot stand in a function that returns a
  // value.
  ScreenDetailPtr Loaded(const std::string& name, ScreenPreloadType type = ScreenPreloadType::UnloadOnExit) {
    auto record = std::make_shared<ScreenDetail>(name, type);
    record->LoadScreen(manager, false);
    EXPECT_TRUE(RunUntil([&] { return record->IsLoaded() || record->LoadError(); }));
    return record;
  }

  ScreenManager* manager = nullptr;
};

// ---- finding the controller ----

TEST_F(ScreenDetailTest, TheControllerOnTheSecondRootObjectIsTheScreens) {
  // Three root objects with the controller at index 1, so a search that stopped at the first root
  // would find nothing.
  RegisterScreen("Shop", 1, 3);
  ScreenDetailPtr record = Loaded("Shop");
  ASSERT_TRUE(record->IsLoaded());
  RecordingScreen* controller = ControllerOf(record);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->Name(), "Shop");
  EXPECT_EQ(controller->GetGameObject()->scene(), record->LoadedScene.Get());
  EXPECT_EQ(record->RootGameObjects().size(), 3u);
  EXPECT_FALSE(record->IsLoading());
  EXPECT_FALSE(record->LoadError());
}

TEST_F(ScreenDetailTest, AScreenWithoutControllerGetsAGeneratedOneInItsScene) {
  RegisterScreen("Bare", -1, 2);
  ScreenDetailPtr record = Loaded("Bare");
  ASSERT_TRUE(record->IsLoaded());
  BaseScreenController* controller = record->ScreenController();
  ASSERT_NE(controller, nullptr);
  // The registered scene holds no RecordingScreen, so the controller found here must be the
  // generated one.
  EXPECT_EQ(dynamic_cast<RecordingScreen*>(controller), nullptr);
  EXPECT_EQ(controller->GetGameObject()->Name(), ScreenDetail::ScreenControllerGameObjName);
  EXPECT_EQ(controller->GetGameObject()->scene(), record->LoadedScene.Get());
  // Hidden after loading, as HideScreenOnLoad asks by default.
  EXPECT_FALSE(controller->IsActive());
  EXPECT_EQ(controller->GetShowState(), ShowState::Hidden);
}

// ---- loading ----

TEST_F(ScreenDetailTest, NoStaleLoadErrorIsSeenRightAfterLoadScreen) {
  auto record = std::make_shared<ScreenDetail>("Later", ScreenPreloadType::UnloadOnExit);
  int results = 0;
  // Connected before the first attempt, because a load that cannot start reports its result within
  // LoadScreen itself.
  record->OnScreenLoadResultSignal()->Connect(this, [&](ScreenDetail* r) {
    ++results;
    EXPECT_EQ(r, record.get());
  });
  {
    engine::ScopedLogCapture log;
    EXPECT_FALSE(record->LoadScreen(manager, false));
  }
  // Not registered: the load cannot start, and the attempt fails at once.
  EXPECT_TRUE(record->LoadError());
  EXPECT_FALSE(record->IsLoading());
  EXPECT_EQ(results, 1);

  RegisterScreen("Later");
  // This call must clear the old error before it returns. A caller that polls for loaded or
  // failed, as Loaded does, would otherwise stop on the earlier failure.
  EXPECT_FALSE(record->LoadScreen(manager, false));
  EXPECT_FALSE(record->LoadError());
  EXPECT_TRUE(record->IsLoading());
  // A second request while loading starts nothing more.
  EXPECT_FALSE(record->LoadScreen(manager, false));
  ASSERT_TRUE(RunUntil([&] { return record->IsLoaded(); }));
  // One result for the failed attempt and one for the successful one; the request made in between
  // added neither a result nor a second Initialize.
  EXPECT_EQ(results, 2);
  EXPECT_EQ(journal.Count("Later:Initialize"), 1);
  // True says that the screen is ready now; the false returned earlier covers both a load under
  // way and one that failed.
  EXPECT_TRUE(record->LoadScreen(manager, false));
}

TEST_F(ScreenDetailTest, ASceneThatFailsToBuildEndsTheLoadWithAnError) {
  // The name is known, so the load can start; the exception comes later, while the content of the
  // scene is being built.
  engine::SceneManager::RegisterScene("Broken", [](engine::Scene&) { throw std::runtime_error("bad content"); });
  engine::ScopedLogCapture log;
  ScreenDetailPtr record = Loaded("Broken");
  EXPECT_TRUE(record->LoadError());
  EXPECT_FALSE(record->IsLoaded());
  EXPECT_FALSE(record->IsLoading());
  // A half-built scene must not stay attached to the record, or the record would hold a scene
  // without a controller.
  EXPECT_FALSE(record->LoadedScene);
  EXPECT_EQ(record->ScreenController(), nullptr);
}

TEST_F(ScreenDetailTest, LoadProgressIsTheMeanOfTheOperationAndTheSetUp) {
  // Two frames of initialisation hold the set-up phase open, which is why 0.7 appears twice below.
  RegisterScreen("Slow", 0, 1, [](RecordingScreen& c) { c.initFrames = 2; });
  auto record = std::make_shared<ScreenDetail>("Slow", ScreenPreloadType::UnloadOnExit);
  EXPECT_FLOAT_EQ(record->LoadProgress(), 0.0f);
  record->LoadScreen(manager, false);
  // Each value is half the sum of both parts: 0.3 and 0 give 0.15, 0.6 and 0 give 0.3, 1 and 0.4
  // give 0.7, and 1 and 1 give 1.
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    player->Step();
    seen.push_back(record->LoadProgress());
  }
  // Operation 0.3, 0.6, then done (1) with the set-up at 0.4 while the screen initialises.
  const std::vector<float> expected{0.15f, 0.3f, 0.7f, 0.7f, 1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i + 1;
  EXPECT_TRUE(record->IsLoaded());
  EXPECT_FLOAT_EQ(record->LoadOperationProgress(), 1.0f);
}

TEST_F(ScreenDetailTest, APreloadMakesOneHiddenAttempt) {
  // The screen's own setting is turned against hiding, so the Hidden state checked below has to
  // come from the preload.
  RegisterScreen("Shop", 0, 1, [](RecordingScreen& c) { c.HideScreenOnLoad = false; });
  auto record = std::make_shared<ScreenDetail>("Shop", ScreenPreloadType::Preload);
  record->PreloadScene(manager);
  ASSERT_TRUE(RunUntil([&] { return record->IsLoaded(); }));
  RecordingScreen* controller = ControllerOf(record);
  ASSERT_NE(controller, nullptr);
  // Hidden although the screen itself would not hide on load.
  EXPECT_EQ(controller->GetShowState(), ShowState::Hidden);
  EXPECT_FALSE(controller->IsActive());

  // Loaded for use instead, the same screen is left to its controller: neither shown nor hidden.
  RegisterScreen("Open", 0, 1, [](RecordingScreen& c) { c.HideScreenOnLoad = false; });
  ScreenDetailPtr open = Loaded("Open");
  EXPECT_EQ(ControllerOf(open)->GetShowState(), ShowState::Undefined);

  auto missing = std::make_shared<ScreenDetail>("Missing", ScreenPreloadType::Preload);
  engine::ScopedLogCapture log;
  // No scene has this name. The attempt ends in an error, and three frames later the record is
  // still not loading, so the preload does not keep trying.
  missing->PreloadScene(manager);
  Frames(3);
  EXPECT_TRUE(missing->LoadError());
  EXPECT_FALSE(missing->IsLoading());
}

// ---- reloading ----

TEST_F(ScreenDetailTest, AReloadLoadsTheSceneAgainWithANewController) {
  RegisterScreen("Main");
  ScreenDetailPtr record = Loaded("Main");
  // These references turn false once their objects are destroyed, which a raw pointer could not
  // show.
  const engine::Ref<RecordingScreen> before(ControllerOf(record));
  const engine::Ref<engine::Scene> oldScene(record->LoadedScene.Get());
  int results = 0;
  record->OnScreenLoadResultSignal()->Connect(this, [&](ScreenDetail*) { ++results; });

  // The reload is a coroutine and needs a behaviour to run on. The screen's own controller would
  // not do, as it is destroyed along with the old scene.
  auto host = GameObject::Create("host")->AddComponent<RecordingScreen>();
  engine::Coroutine reload =
      host->StartCoroutine(record->ReloadScene(manager, ScreenDetail::ReloadMode::UnloadAsyncAndLoadWaitForBoth));
  // No step has run since StartCoroutine, so these states are set before the coroutine first
  // waits: the old controller is given up at once, while unloading and loading are both under way.
  EXPECT_TRUE(record->IsLoading());
  EXPECT_TRUE(record->IsUnloading());
  EXPECT_FALSE(record->IsLoaded());
  EXPECT_EQ(record->ScreenController(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return !reload.IsRunning(); }));

  EXPECT_TRUE(record->IsLoaded());
  EXPECT_FALSE(oldScene);
  EXPECT_FALSE(before);
  ASSERT_NE(ControllerOf(record), nullptr);
  // Once for the first load and once for the reload. The signal was connected in between, so it
  // counts one result.
  EXPECT_EQ(journal.Count("Main:Initialize"), 2);
  EXPECT_EQ(results, 1);
  // A reload is not hidden by the record; the screen's own setting still applies.
  EXPECT_FALSE(ControllerOf(record)->IsActive());
}

TEST_F(ScreenDetailTest, AReloadWhoseSceneCannotBeBuiltLeavesTheRecordEmpty) {
  int builds = 0;
  // Builds properly the first time and throws from the second time on, so the first load succeeds
  // and the reload fails.
  engine::SceneManager::RegisterScene("Flaky", [&](engine::Scene&) {
    if (++builds > 1) throw std::runtime_error("gone");
    GameObject::Create("Flaky")->AddComponent<RecordingScreen>();
  });
  ScreenDetailPtr record = Loaded("Flaky");
  ASSERT_TRUE(record->IsLoaded());
  int results = 0;
  record->OnScreenLoadResultSignal()->Connect(this, [&](ScreenDetail*) { ++results; });
  auto host = GameObject::Create("host")->AddComponent<RecordingScreen>();
  engine::ScopedLogCapture log;
  engine::Coroutine reload =
      host->StartCoroutine(record->ReloadScene(manager, ScreenDetail::ReloadMode::UnloadAsyncAndLoadWaitForBoth));
  ASSERT_TRUE(RunUntil([&] { return !reload.IsRunning(); }));
  EXPECT_FALSE(record->IsLoaded());
  EXPECT_FALSE(record->IsLoading());
  EXPECT_FALSE(record->LoadedScene);
  EXPECT_EQ(record->ScreenController(), nullptr);
  // A failed reload sends no result, unlike the failed LoadScreen further up, which did. Whoever
  // waits for a reload has to read the record's state.
  EXPECT_EQ(results, 0);
}

// ---- disposing ----

struct UnloadCase {
  ScreenPreloadType type;
  ScreensPreloadTime preloadTime;
  int preference;  // -1: never written
  // Expected both from the question IsGoingToBeUnloaded and from what DisposeScreen then does.
  bool unloaded;
};

// Joins the fixture with the parameter, so each row runs as a test of its own with a new manager
// from SetUp.
class DisposeTest : public ScreenDetailTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(DisposeTest, ALeftScreenIsUnloadedUnlessItIsKept) {
  const UnloadCase c = GetParam();
  manager->PreloadTime = c.preloadTime;
  // Written after SetUp has made the manager, so the preference has to be read when it is needed
  // and not when the manager is created.
  if (c.preference >= 0) engine::PlayerPrefs::SetInt("Vexa_Screen_PreloadTurnedOn", c.preference);
  RegisterScreen("Main");
  ScreenDetailPtr record = Loaded("Main", c.type);
  ControllerOf(record)->SetActive(true);
  EXPECT_EQ(record->IsGoingToBeUnloaded(manager), c.unloaded);

  int callbacks = 0;
  record->DisposeScreen(manager, [&](ScreenDetail* r) {
    ++callbacks;
    EXPECT_EQ(r, record.get());
  }, false);
  if (c.unloaded) {
    // The record is emptied at once, but removing the scene takes frames, and the callback waits
    // for that.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(record->IsLoaded());
    ASSERT_TRUE(RunUntil([&] { return callbacks > 0; }));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Main"), nullptr);
  } else {
    // Keeping the screen needs no waiting: the callback arrives before DisposeScreen returns, and
    // the controller is merely deactivated.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(record->IsLoaded());
    EXPECT_FALSE(ControllerOf(record)->IsActive());
    EXPECT_EQ(ControllerOf(record)->GetShowState(), ShowState::Hidden);
    // Entering again needs no load.
    EXPECT_TRUE(record->LoadScreen(manager, false));
  }
  // Extra frames in which a callback sent a second time would show.
  Frames(2);
  EXPECT_EQ(callbacks, 1);
}

// UnloadOnExit is dropped although no preference speaks against keeping it; the other two types
// are kept while preloading is on. Disabled drops a StoreOnFirstLoad screen despite a preference
// of 1, and a stored 0 drops it despite Manual. The stored 2 shows that a non-zero number is not
// enough: 1 and an unwritten key count as on here.
INSTANTIATE_TEST_SUITE_P(
    Types, DisposeTest,
    ::testing::Values(UnloadCase{ScreenPreloadType::UnloadOnExit, ScreensPreloadTime::Manual, -1, true},
                      UnloadCase{ScreenPreloadType::Preload, ScreensPreloadTime::Manual, -1, false},
                      UnloadCase{ScreenPreloadType::StoreOnFirstLoad, ScreensPreloadTime::OnStart, 1, false},
                      UnloadCase{ScreenPreloadType::StoreOnFirstLoad, ScreensPreloadTime::Disabled, 1, true},
                      UnloadCase{ScreenPreloadType::StoreOnFirstLoad, ScreensPreloadTime::Manual, 0, true},
                      UnloadCase{ScreenPreloadType::Preload, ScreensPreloadTime::Manual, 2, true}));

TEST_F(ScreenDetailTest, AfterLowMemoryAKeptScreenIsUnloadedWhenLeft) {
  GameObject::Create("guard")->AddComponent<zindle::LowMemoryDetectionForPreload>();
  // Gives the guard a frame in which to start, so that it is listening before the signal below.
  player->Step();
  RegisterScreen("Main");
  ScreenDetailPtr record = Loaded("Main", ScreenPreloadType::StoreOnFirstLoad);
  // The first leave comes before the signal and keeps the screen, which proves that its type would
  // hold it.
  record->DisposeScreen(manager, {}, false);
  EXPECT_TRUE(record->IsLoaded());

  engine::Application::SimulateLowMemory();
  // One signal turns preloading off for screens and for windows alike, and also writes 0 to both
  // stored preferences.
  EXPECT_FALSE(ScreenManager::PreloadUserTurnedOn());
  EXPECT_FALSE(zindle::WindowManager::PreloadUserTurnedOn());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vexa_Screen_PreloadTurnedOn", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vexa_Window_PreloadTurnedOn", -1), 0);
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 1);
  // What is loaded stays loaded...
  EXPECT_TRUE(record->IsLoaded());
  // Activated again without a load, then left a second time: the same DisposeScreen call that kept
  // the screen before now unloads it.
  ControllerOf(record)->SetActive(true);
  // ...until it is left.
  record->DisposeScreen(manager, {}, false);
  EXPECT_FALSE(record->IsLoaded());
}

TEST_F(ScreenDetailTest, TheLowMemoryGuardStartsEveryRunWithoutSubscription) {
  GameObject::Create("guard")->AddComponent<zindle::LowMemoryDetectionForPreload>();
  player->Step();
  EXPECT_EQ(engine::Application::LowMemoryListenerCount(), 1);
  // Plays the start of a new run. Static state has to be cleared here, or a subscription made in
  // an earlier run would still be called.
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_EQ(engine::Application::LowMemoryListenerCount(), 0);
  // Zero shows that the handler was taken off without being run.
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 0);
}

// ---- the controller ----

class ControllerTest : public screentest::ScreenTest {
 protected:
  // Builds a controller by hand, without a ScreenDetail or a load, so the tests drive it directly.
  // The object stays inactive until the journal and the leaf's parent type are set, as activation
  // wakes the components and they must find these in place.
  void SetUp() override {
    ScreenTest::SetUp();
    GameObject* go = GameObject::Create("Screen");
    go->SetActive(false);
    controller = go->AddComponent<RecordingScreen>();
    controller->journal = &journal;
    GameObject* child = GameObject::Create("child", go->GetTransform());
    leaf = child->AddComponent<zindle::AViewBehaviour>();
    // The leaf hangs under the nearest root view: the controller.
    leaf->SetParentType(zindle::ViewBehaviourParentType::Root);
    go->SetActive(true);
  }

  RecordingScreen* controller = nullptr;
  zindle::AViewBehaviour* leaf = nullptr;
};

TEST_F(ControllerTest, ActivatingShowsTheTreeAndDeactivatingHidesIt) {
  ASSERT_TRUE(leaf->IsLinked());
  // Linked, but neither shown nor hidden so far: waking alone decides nothing about visibility.
  EXPECT_EQ(leaf->GetShowState(), ShowState::Undefined);
  controller->SetActive(true);
  EXPECT_EQ(controller->GetShowState(), ShowState::Shown);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Shown);
  // Repeating the activation must change nothing; the journal below holds a single Show and a
  // single Active.
  controller->SetActive(true);
  controller->SetActive(false);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Hidden);
  // Visibility changes before the activity callback in both directions: Show comes before Active,
  // and Hide before Inactive.
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Screen:Show", "Screen:Active", "Screen:Hide", "Screen:Inactive"}));
}

TEST_F(ControllerTest, AnOccludedHidingScreenShowsOnlyOnceFreed) {
  // In this mode being active and being shown come apart: activation under an occluder is
  // remembered, and showing is put off until the screen is freed.
  controller->OcclusionMode = ScreenOcclusionMode::Hide;
  controller->SetOccluded(true);
  controller->SetActive(true);
  EXPECT_TRUE(controller->IsActive());
  EXPECT_NE(controller->GetShowState(), ShowState::Shown);
  controller->SetOccluded(false);
  EXPECT_EQ(controller->GetShowState(), ShowState::Shown);
  controller->SetOccluded(true);
  EXPECT_EQ(leaf->GetShowState(), ShowState::Hidden);
  // The visible effect comes before the notice of its cause: Show before Freed, Hide before
  // Occluded. The first Occluded stands alone because the screen was not yet shown and had nothing
  // to hide.
  EXPECT_EQ(journal.Names(), (std::vector<std::string>{"Screen:Occluded", "Screen:Active", "Screen:Show", "Screen:Freed",
                                                       "Screen:Hide", "Screen:Occluded"}));
}

TEST_F(ControllerTest, AScreenThatIgnoresOcclusionShowsWhenActivatedWhileOccluded) {
  // Were an occluded screen kept hidden on activation whatever its mode, this one would stay
  // active and hidden for good: freeing a NoAction screen only notes the change, so nothing shows
  // it. A kept screen left from under a window comes back still marked occluded and would open
  // blank.
  controller->SetOccluded(true);
  controller->SetActive(true);
  EXPECT_EQ(controller->GetShowState(), ShowState::Shown);
  controller->SetOccluded(false);
  EXPECT_EQ(controller->GetShowState(), ShowState::Shown);
}

TEST_F(ControllerTest, ReadyComesAtTheFirstFocusOfEachOpening) {
  // The repeated true is ignored, so the four calls make two focus gains and one Ready.
  controller->SetFocus(true);
  controller->SetFocus(true);
  controller->SetFocus(false);
  controller->SetFocus(true);
  EXPECT_EQ(journal.Count("Screen:Ready"), 1);
  // Closing is what makes Ready due again; losing focus alone is not enough, as the calls above
  // show. The next gain is the third Focus and the second Ready.
  controller->OnScreenClosing();
  controller->SetFocus(false);
  controller->SetFocus(true);
  EXPECT_EQ(journal.Count("Screen:Ready"), 2);
  EXPECT_EQ(journal.Count("Screen:Focus"), 3);
}

TEST(ScreenParams, TheFirstParameterOfTheTypeIsPicked) {
  // A std::any gives its value back under its exact type. The strings are therefore wrapped in
  // std::string, as a bare literal would be held as a const char*, and the int 3 is not found when
  // a double is asked for.
  const zindle::ScreenParams list{std::any(3), std::any(std::string("first")), std::any(std::string("second"))};
  EXPECT_EQ(BaseScreenController::GetParam<std::string>(list), "first");
  EXPECT_EQ(BaseScreenController::GetParam<int>(list), 3);
  EXPECT_EQ(BaseScreenController::GetParam<double>(list), std::nullopt);
  // Having no list at all gives the same answer as a list without a match.
  EXPECT_EQ(BaseScreenController::GetParam<std::string>(nullptr), std::nullopt);
}

// ---- screen-root behaviours ----

struct Switched : engine::Behaviour {};

// Notes at each show or hide whether the parent object was active at that moment, which makes the
// order between a leaf and its parent visible. It needs a parent object, and it records nothing
// while order is null.
struct OrderLeaf : zindle::AViewBehaviour {
  std::vector<std::string>* order = nullptr;
  void OnHide() override {
    if (order) order->push_back(std::string("leaf hidden, parent ") + (GetTransform()->parent()->GetGameObject()->activeSelf() ? "active" : "inactive"));
  }
  void OnShow() override {
    if (order) order->push_back(std::string("leaf shown, parent ") + (GetTransform()->parent()->GetGameObject()->activeSelf() ? "active" : "inactive"));
  }
};

TEST_F(ScreenDetailTest, TopObjectsOfAScreenFollowItsController) {
  std::vector<std::string> order;
  // Filled by the scene builder during the load. The references are checked before use, since they
  // would be empty had the builder not run or its objects gone.
  struct Parts {
    engine::Ref<zindle::ScreenRootCanvasBehaviour> canvas;
    engine::Ref<zindle::ScreenRootDeactivateBehaviour> deactivate;
    engine::Ref<zindle::ScreenRootDisableBehaviour> disable;
    engine::Ref<engine::Behaviour> switched;
    engine::Ref<engine::Camera> camera;
  } parts;
  // The builder captures locals of this test by reference, so the load has to happen before the
  // test returns.
  RegisterScreen("Menu", 0, 1, {}, [&](engine::Scene&) {
    parts.canvas = GameObject::Create("canvas")->AddComponent<zindle::ScreenRootCanvasBehaviour>();
    GameObject* group = GameObject::Create("group");
    parts.deactivate = group->AddComponent<zindle::ScreenRootDeactivateBehaviour>();
    auto* leaf = GameObject::Create("leaf", group->GetTransform())->AddComponent<OrderLeaf>();
    leaf->order = &order;
    leaf->SetParentType(zindle::ViewBehaviourParentType::Root);
    GameObject* disabler = GameObject::Create("disabler");
    parts.switched = disabler->AddComponent<Switched>();
    parts.disable = disabler->AddComponent<zindle::ScreenRootDisableBehaviour>();
    parts.disable->BehavioursToDisable.emplace_back(parts.switched.Get());
    GameObject* camera = GameObject::Create("camera");
    parts.camera = camera->AddComponent<engine::Camera>();
    camera->AddComponent<zindle::ViewCameraBehaviour>();
  });
  ScreenDetailPtr record = Loaded("Menu");
  ASSERT_TRUE(record->IsLoaded());
  RecordingScreen* controller = ControllerOf(record);
  ASSERT_TRUE(parts.canvas && parts.deactivate && parts.disable && parts.camera);
  // These objects are scene roots and not children of the controller's object, so hiding has to
  // reach them through this link and not through the transform tree.
  EXPECT_TRUE(controller->IsViewBehaviorLinked(parts.canvas.Get()));
  EXPECT_TRUE(controller->IsViewBehaviorLinked(parts.deactivate.Get()));

  // Hidden after loading.
  engine::CanvasGroup* group = parts.canvas->CanvasGroup();
  // The builder added neither a CanvasGroup nor a GraphicRaycaster to the canvas object; both have
  // to come with the behaviour itself.
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->interactable());
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_FALSE(parts.canvas->GraphicRaycaster()->Enabled());
  EXPECT_FALSE(parts.deactivate->GetGameObject()->activeSelf());
  EXPECT_FALSE(parts.switched->Enabled());
  EXPECT_FALSE(parts.camera->Enabled());

  // Activation has to undo each of the switches checked above, or a part of the screen would stay
  // invisible or deaf to input.
  controller->SetActive(true);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_TRUE(parts.canvas->GraphicRaycaster()->Enabled());
  EXPECT_TRUE(parts.deactivate->GetGameObject()->activeSelf());
  EXPECT_TRUE(parts.switched->Enabled());
  EXPECT_TRUE(parts.camera->Enabled());

  controller->SetActive(false);
  EXPECT_FALSE(parts.deactivate->GetGameObject()->activeSelf());
  EXPECT_FALSE(parts.camera->Enabled());
  // The children go first, while their object is still active.
  EXPECT_EQ(order, (std::vector<std::string>{"leaf hidden, parent active", "leaf shown, parent active",
                                             "leaf hidden, parent active"}));
}

// ---- small components ----

TEST_F(ScreenDetailTest, TheChangeScreenButtonAsksTheManager) {
  RegisterScreen("Shop");
  GameObject* go = GameObject::Create("button");
  go->SetActive(false);
  auto* button = go->AddComponent<engine::Button>();
  auto* change = go->AddComponent<zindle::ChangeScreenButton>();
  // Set before activation, by which time the component is to know its target and add its single
  // listener to the button.
  change->ScreenID = "Shop";
  go->SetActive(true);
  EXPECT_EQ(button->onClick().Count(), 1);
  engine::PointerEventData click;
  button->OnPointerClick(click);
  // The request can be read right after the click, while the change itself needs the frames run
  // below.
  EXPECT_EQ(manager->NextScreenName(), "Shop");
  ASSERT_TRUE(RunUntil([&] { return manager->CurrentScreenID() == "Shop"; }));
  // Removes this component alone. It has to take its listener along, because the button lives on
  // and would otherwise call a destroyed object.
  engine::DestroyImmediate(change);
  EXPECT_EQ(button->onClick().Count(), 0);
}

TEST_F(ScreenDetailTest, EscapeDownTogglesThePause) {
  GameObject* go = GameObject::Create("pause");
  go->SetActive(false);
  auto* canvas = go->AddComponent<engine::Canvas>();
  go->AddComponent<zindle::PauseManager>();
  go->SetActive(true);
  player->Step();
  EXPECT_FALSE(canvas->Enabled());

  struct Step {
    bool press;
    float timeScale;
    bool canvasOn;
  };
  // Down pauses and resumes; the release alone does nothing.
  const Step steps[] = {{true, 0.0f, true}, {false, 0.0f, true}, {true, 1.0f, false}};
  // The last press comes while the time scale is 0, so the key has to be read in an update that
  // still runs with time stopped.
  for (const Step& s : steps) {
    if (s.press) {
      engine::Input::PressKey(engine::KeyCode::Escape);
    } else {
      engine::Input::ReleaseKey(engine::KeyCode::Escape);
    }
    player->Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), s.timeScale);
    EXPECT_EQ(canvas->Enabled(), s.canvasOn);
    // Releasing the key and stepping once more makes the next press a new key-down and not a key
    // still held.
    if (s.press) engine::Input::ReleaseKey(engine::KeyCode::Escape);
    player->Step();
  }
}

}  // namespace
