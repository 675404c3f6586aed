/*
 * Exercises the service registry and its per-frame fan-out through a running player: a test
 * registers fakes with the static AGame calls, steps the player and compares what was recorded.
 * The fakes append strings to one shared vector, so the order of calls is checked as well as their
 * number. The registry is static and outlives a single test, so the fixture resets it before it
 * creates a new root. Later tests destroy services, handlers and the root itself, and cover
 * components that register themselves when their object becomes active.
 */
#include "core/game/a_game.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/game/game_version_text_controller.h"
#include "core/reload/domain_reload_handler.h"
#include "core/versioning/game_version.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/transform.h"

namespace {

using zindle::AGame;
using zindle::ServiceType;

// At file scope because scene components made by the engine write here too and hold no pointer to
// the fixture. SetUp empties it, and tests clear it again between phases.
std::vector<std::string> g_calls;

// Has no hooks of its own. A Recorder registered under it still gets update, pause and quit calls,
// which shows that the fan-out goes by the object and not by the type it was registered as.
struct IFoo {
  virtual ~IFoo() = default;
};

// A plain service that records every fan-out call it gets.
struct Recorder : IFoo,
                  zindle::IUpdateHandler,
                  zindle::IApplicationPauseHandler,
                  zindle::IApplicationQuitHandler {
  explicit Recorder(std::string n) : name(std::move(n)) {}
  std::string name;
  // Runs after the name is recorded, so a callback that throws or changes the registry still
  // leaves its own call in the list.
  std::function<void()> onUpdate;
  void Update() override {
    g_calls.push_back(name + ".update");
    if (onUpdate) onUpdate();
  }
  void OnApplicationPause(bool paused) override { g_calls.push_back(name + (paused ? ".pause" : ".resume")); }
  void OnApplicationQuit() override { g_calls.push_back(name + ".quit"); }
};

// Handler whose wish to be called can change while it is registered. The root reads the flag at
// registration and follows the change event afterwards.
struct EndOfFrame : zindle::IOnEndOfFrameHandler {
  explicit EndOfFrame(std::string n) : name(std::move(n)) {}
  std::string name;
  // Setting this directly raises no event, so tests do that only before registration; later
  // changes go through SetEnabled.
  bool enabled = false;
  std::function<void()> onCall;
  ChangeEvent changed;
  ChangeEvent& OnEndOfFrameCallbackChange() override { return changed; }
  bool EndOfFrameCallbackEnabled() const override { return enabled; }
  void OnEndOfFrame() override {
    g_calls.push_back(name + ".eof");
    if (onCall) onCall();
  }
  // Stores the flag before raising the event, so a listener that asks EndOfFrameCallbackEnabled
  // sees the new value. The event is raised even when the value did not change.
  void SetEnabled(bool e) {
    enabled = e;
    changed.Invoke(this, e);
  }
};

// A scene component that is a service but has no frame hooks of its own, so every update it gets
// comes from the root.
struct ComponentService : engine::Component, zindle::IUpdateHandler {
  void Update() override { g_calls.push_back(Name() + ".update"); }
};

class AGameTest : public ::testing::Test {
 protected:
  // The reset has to come before the root is created: a test that destroyed its root leaves the
  // registry counting the application as quitting, and a new root alone does not undo that.
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    g_calls.clear();
    rootObject = engine::GameObject::Create("root");
    root = rootObject->AddComponent<zindle::DefaultGame>();
  }
  void Frame() { player.Step(); }

  engine::Player player;
  engine::GameObject* rootObject = nullptr;
  zindle::DefaultGame* root = nullptr;
};

TEST_F(AGameTest, TheConstructedRootIsTheInstance) {
  EXPECT_EQ(AGame::Instance(), root);
  EXPECT_FALSE(AGame::ApplicationIsQuitting());
}

TEST_F(AGameTest, LastRegistrationWinsButTheReplacedServiceKeepsItsCalls) {
  Recorder a("A"), b("B");
  AGame::RegisterService<IFoo>(&a);
  AGame::RegisterService<IFoo>(&b);
  EXPECT_EQ(AGame::Service<IFoo>(), &b);
  // The form that takes an instance removes the entry only while it still holds that instance, so
  // a replaced service cannot take out its successor.
  EXPECT_FALSE(AGame::UnregisterService<IFoo>(static_cast<IFoo*>(&a)));
  EXPECT_FALSE(AGame::IsServiceRegisteredWith<IFoo>(&a));
  EXPECT_TRUE(AGame::IsServiceRegisteredWith<IFoo>(&b));
  // Replacing A changed the lookup only. A still has its place in the update list, ahead of B.
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update", "B.update"}));
}

TEST_F(AGameTest, LookupsUseTheRegisteredTypeNeverTheObjectsOwn) {
  Recorder a("A");
  AGame::RegisterService<IFoo>(&a);
  EXPECT_EQ(AGame::Service<IFoo>(), &a);
  // The key is the type named at registration. The object is a Recorder, yet asking for Recorder
  // finds nothing.
  EXPECT_EQ(AGame::Service<Recorder>(), nullptr);
  EXPECT_TRUE(AGame::IsServiceRegistered<IFoo>());
  EXPECT_FALSE(AGame::IsServiceRegistered<Recorder>());
  // Without an instance, unregistering hands back the service it removed, or null when there was
  // none.
  EXPECT_EQ(AGame::UnregisterService<IFoo>(), &a);
  EXPECT_EQ(AGame::Service<IFoo>(), nullptr);
  EXPECT_EQ(AGame::UnregisterService<IFoo>(), nullptr);
}

TEST_F(AGameTest, NonGenericFormsTestTheObjectsType) {
  auto* go = engine::GameObject::Create("svc");
  auto* c = go->AddComponent<ComponentService>();
  AGame::RegisterService(ServiceType::Of<zindle::IUpdateHandler>(), c);
  EXPECT_EQ(AGame::Service<zindle::IUpdateHandler>(), c);
  // The handler interface is a second base of the component, so its address may differ from the
  // component's own. The untyped lookup is therefore compared with the interface pointer.
  EXPECT_EQ(AGame::Service(ServiceType::Of<zindle::IUpdateHandler>()), static_cast<zindle::IUpdateHandler*>(c));
  // Registered under a type it is not: the entry exists but no lookup answers it.
  AGame::RegisterService(ServiceType::Of<IFoo>(), c);
  EXPECT_TRUE(AGame::IsServiceRegistered<IFoo>());
  EXPECT_EQ(AGame::Service<IFoo>(), nullptr);
  EXPECT_TRUE(AGame::UnregisterService(ServiceType::Of<zindle::IUpdateHandler>(), c));
  EXPECT_FALSE(AGame::UnregisterService(ServiceType::Of<zindle::IUpdateHandler>(), c));
}

// Both forms reject null and leave no entry behind. This holds while the root lives; once it is
// destroyed the same call is ignored without throwing.
TEST_F(AGameTest, ANullServiceFails) {
  try {
    AGame::RegisterService<IFoo>(nullptr);
    FAIL() << "expected a failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "[AGame] RegisterService<>() - Service is null");
  }
  EXPECT_THROW(AGame::RegisterService(ServiceType::Of<IFoo>(), nullptr), std::invalid_argument);
  EXPECT_FALSE(AGame::IsServiceRegistered<IFoo>());
}

// The update list holds one place per registration, not per object: two types give two calls, and
// removing one type gives up one place.
TEST_F(AGameTest, AServiceRegisteredTwiceIsCalledTwiceUntilOneUnregistration) {
  Recorder a("A");
  AGame::RegisterService<IFoo>(&a);
  AGame::RegisterService<zindle::IUpdateHandler>(&a);
  Frame();
  EXPECT_EQ(g_calls.size(), 2u);
  g_calls.clear();
  EXPECT_TRUE(AGame::UnregisterService<IFoo>(static_cast<IFoo*>(&a)));
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update"}));
}

TEST_F(AGameTest, TheUpdateWalkFollowsChangesMadeDuringIt) {
  Recorder a("A"), b("B"), c("C"), d("D");
  AGame::RegisterService<IFoo>(&a);
  AGame::RegisterService<zindle::IUpdateHandler>(&b);
  AGame::RegisterService<zindle::IApplicationQuitHandler>(&c);
  // B removes A, the entry before it: C, just behind B, is passed over this frame.
  b.onUpdate = [&] {
    AGame::UnregisterService<IFoo>();
    b.onUpdate = nullptr;
  };
  // The walk goes by position. B stands at 1 when it removes A, the list becomes B, C, and the
  // next position, 2, is already past the end, so C waits for the next frame.
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update", "B.update"}));
  g_calls.clear();
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B.update", "C.update"}));
  // A service registered during the walk is called in that walk.
  g_calls.clear();
  // D lands behind C while C is being called. The walk must look at the current end of the list
  // rather than one read at the start, or D would wait a frame.
  c.onUpdate = [&] {
    AGame::RegisterService<zindle::IApplicationPauseHandler>(&d);
    c.onUpdate = nullptr;
  };
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"B.update", "C.update", "D.update"}));
}

TEST_F(AGameTest, PauseAndQuitFanOutInRegistrationOrder) {
  Recorder a("A"), b("B");
  AGame::RegisterService<IFoo>(&a);
  AGame::RegisterService<zindle::IUpdateHandler>(&b);
  // No frame is stepped here: pause, resume and quit reach the services directly from the player's
  // calls.
  player.SetApplicationPaused(true);
  player.SetApplicationPaused(false);
  player.Quit();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.pause", "B.pause", "A.resume", "B.resume", "A.quit", "B.quit"}));
}

TEST_F(AGameTest, AnEndOfFrameHandlerEnabledAtRegistrationIsCalledThatFrame) {
  EndOfFrame h("H");
  // Set without raising the event, so the active count of 1 below can only come from registration
  // reading the flag.
  h.enabled = true;
  AGame::RegisterService<zindle::IOnEndOfFrameHandler>(&h);
  EXPECT_EQ(root->ActiveEndOfFrameHandlerCount(), 1u);
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"H.eof"}));
  Frame();
  EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(AGameTest, TheEndOfFrameRoutineRunsOnlyWhileSomeHandlerWantsIt) {
  EndOfFrame h("H");
  AGame::RegisterService<zindle::IOnEndOfFrameHandler>(&h);
  Frame();
  EXPECT_TRUE(g_calls.empty());
  // Being registered is not enough to start the routine; it needs at least one enabled handler.
  EXPECT_FALSE(root->EndOfFrameRoutineRunning());

  h.SetEnabled(true);
  h.SetEnabled(true);  // already active: no second call
  EXPECT_TRUE(root->EndOfFrameRoutineRunning());
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"H.eof"}));

  // Disabling itself while it is the only active one ends the routine.
  h.onCall = [&] { h.SetEnabled(false); };
  // The call is recorded before onCall switches the handler off, so this frame still counts and
  // the one after adds nothing.
  Frame();
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_FALSE(root->EndOfFrameRoutineRunning());
  Frame();
  EXPECT_EQ(g_calls.size(), 2u);

  // Enabling again starts a new routine.
  h.onCall = nullptr;
  // The earlier routine has ended, so the change event must start another, in time for the end of
  // this same frame.
  h.SetEnabled(true);
  Frame();
  EXPECT_EQ(g_calls.size(), 3u);
}

TEST_F(AGameTest, UnregisteringAnEndOfFrameHandlerStopsItsCallsAndItsSubscription) {
  EndOfFrame h("H");
  AGame::RegisterService<zindle::IOnEndOfFrameHandler>(&h);
  // The root subscribes at registration even though the handler is still disabled; otherwise it
  // would never hear of the later change.
  EXPECT_EQ(h.changed.Count(), 1);
  // Enabled first, so that unregistering has to clear an active handler as well as the
  // subscription.
  h.SetEnabled(true);
  EXPECT_TRUE(AGame::UnregisterService<zindle::IOnEndOfFrameHandler>(&h));
  EXPECT_EQ(h.changed.Count(), 0);
  EXPECT_EQ(root->EndOfFrameHandlerCount(), 0u);
  Frame();
  EXPECT_TRUE(g_calls.empty());
}

// A handler that outlives the root (a storage waiting to save) must not reach the freed root.
TEST_F(AGameTest, AHandlerThatOutlivesTheRootNoLongerCallsIntoIt) {
  EndOfFrame h("H");
  AGame::RegisterService<zindle::IOnEndOfFrameHandler>(&h);
  // Destroyed at once rather than at the end of the frame, so the root is gone before the handler
  // raises its event.
  engine::DestroyImmediate(root->GetGameObject());
  root = nullptr;
  h.SetEnabled(true);
  Frame();
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(AGameTest, AThrowingEndOfFrameHandlerDoesNotEndTheRoutineForGood) {
  engine::ScopedLogCapture log;
  EndOfFrame a("A"), b("B");
  a.enabled = b.enabled = true;
  a.onCall = [] { throw std::runtime_error("disk full"); };
  AGame::RegisterService<zindle::IOnEndOfFrameHandler>(&a);
  AGame::RegisterService<zindle::IOnEndOfFrameHandler>(&b);
  Frame();
  // The walk that threw ends there; B waits for the next frame's walk.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.eof"}));
  // Both handlers stayed enabled and no change event is raised between the frames, so nothing
  // would restart a routine that had ended. It has to outlast the exception by itself.
  a.onCall = nullptr;
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.eof", "A.eof", "B.eof"}));
  EXPECT_TRUE(root->EndOfFrameRoutineRunning());
}

TEST_F(AGameTest, AThrowingUpdateHandlerEndsOnlyThatFramesWalk) {
  engine::ScopedLogCapture log;
  Recorder a("A"), b("B");
  a.onUpdate = [] { throw std::runtime_error("boom"); };
  AGame::RegisterService<IFoo>(&a);
  AGame::RegisterService<zindle::IUpdateHandler>(&b);
  // The exception must not leave the player's step, or the test would end here.
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update"}));
  a.onUpdate = nullptr;
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.update", "A.update", "B.update"}));
}

TEST_F(AGameTest, ADestroyedServiceIsNeverCalledAgainEvenWhenItsEntryWasReplaced) {
  auto* go = engine::GameObject::Create("old");
  auto* old = go->AddComponent<ComponentService>();
  old->SetName("old");
  auto* go2 = engine::GameObject::Create("new");
  auto* fresh = go2->AddComponent<ComponentService>();
  fresh->SetName("new");
  AGame::RegisterService<zindle::IUpdateHandler>(old);
  // Same type as above, so the lookup now answers the new component while the old one keeps its
  // place in the update list.
  AGame::RegisterService<zindle::IUpdateHandler>(fresh);
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"old.update", "new.update"}));
  engine::Destroy(go);
  g_calls.clear();
  Frame();  // destroyed at the end of this frame
  // Whether the old component still gets an update in its last frame is left open; only the frames
  // after it are checked.
  g_calls.clear();
  Frame();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"new.update"}));
  EXPECT_EQ(root->UpdateHandlerCount(), 1u);
  // A registered service that is destroyed without unregistering reads as absent.
  engine::Destroy(go2);
  // Destruction takes effect at the end of the frame, so the lookup is made after a step.
  Frame();
  EXPECT_EQ(AGame::Service<zindle::IUpdateHandler>(), nullptr);
}

TEST_F(AGameTest, AfterTheRootIsDestroyedTheApplicationCountsAsQuitting) {
  Recorder a("A");
  AGame::RegisterService<IFoo>(&a);
  engine::Destroy(rootObject);
  Frame();
  EXPECT_TRUE(AGame::ApplicationIsQuitting());
  EXPECT_EQ(AGame::Instance(), nullptr);
  EXPECT_EQ(AGame::Service<IFoo>(), nullptr);
  // With the root gone the call returns before the null check, so late registrations during
  // shutdown do not throw.
  EXPECT_NO_THROW(AGame::RegisterService<IFoo>(nullptr));
  EXPECT_FALSE(AGame::UnregisterService<IFoo>(static_cast<IFoo*>(&a)));
  EXPECT_FALSE(AGame::IsServiceRegistered<IFoo>());

  // A new root answers Instance, while the registry still counts the application as quitting.
  auto* again = engine::GameObject::Create("root2")->AddComponent<zindle::DefaultGame>();
  EXPECT_EQ(AGame::Instance(), again);
  // Silently ignored: the lookup below stays null although a root exists again.
  AGame::RegisterService<IFoo>(&a);
  EXPECT_EQ(AGame::Service<IFoo>(), nullptr);
}

TEST_F(AGameTest, TheRootSurvivesSceneLoads) {
  EXPECT_EQ(rootObject->scene()->name(), "DontDestroyOnLoad");
}

// ---- service managers ----

struct IManager {
  virtual ~IManager() = default;
};
struct Manager : zindle::AServiceManager<IManager>, IManager {};
// Registers itself without any flag, unlike Manager, which does so only when RegInGlobalManager is
// set.
struct PlainService : zindle::AService<IManager>, IManager {};

TEST_F(AGameTest, AServiceManagerRegistersOnlyWhenAsked) {
  auto* go = engine::GameObject::Create("off");
  // A component added to an inactive object does not wake until the object is activated. Here the
  // flag keeps its default, so waking must neither register the manager nor move it under the
  // root.
  go->SetActive(false);
  auto* m = go->AddComponent<Manager>();
  go->SetActive(true);
  EXPECT_EQ(AGame::Service<IManager>(), nullptr);
  EXPECT_EQ(go->GetTransform()->parent(), nullptr);
  engine::DestroyImmediate(go);
  (void)m;
  EXPECT_FALSE(AGame::IsServiceRegistered<IManager>());
}

TEST_F(AGameTest, AServiceManagerMovesUnderTheRootKeepingItsPlaceAndUnregistersOnDestroy) {
  // Moves the root off the origin so that the way of reparenting shows: keeping the local position
  // would put the manager at x = 11, keeping the world position leaves it at 1.
  rootObject->GetTransform()->SetPosition({10, 0, 0});
  auto* go = engine::GameObject::Create("mgr");
  go->GetTransform()->SetPosition({1, 2, 3});
  go->SetActive(false);
  auto* m = go->AddComponent<Manager>();
  // Must be set before activation, because the manager reads it when it wakes.
  m->RegInGlobalManager = true;
  go->SetActive(true);
  EXPECT_EQ(AGame::Service<IManager>(), static_cast<IManager*>(m));
  EXPECT_EQ(go->GetTransform()->parent(), rootObject->GetTransform());
  const glm::vec3 p = go->GetTransform()->position();
  EXPECT_FLOAT_EQ(p.x, 1);
  EXPECT_FLOAT_EQ(p.y, 2);
  EXPECT_FLOAT_EQ(p.z, 3);
  engine::Destroy(go);
  Frame();
  EXPECT_FALSE(AGame::IsServiceRegistered<IManager>());
}

TEST_F(AGameTest, AReplacedManagerDoesNotRemoveItsSuccessor) {
  auto* first = engine::GameObject::Create("first")->AddComponent<PlainService>();
  auto* second = engine::GameObject::Create("second")->AddComponent<PlainService>();
  EXPECT_EQ(AGame::Service<IManager>(), static_cast<IManager*>(second));
  // When it goes, the first service tries to unregister itself. The entry already holds the second
  // one, so it stays.
  engine::Destroy(first);
  Frame();
  EXPECT_EQ(AGame::Service<IManager>(), static_cast<IManager*>(second));
}

TEST_F(AGameTest, TheVersionTextShowsTheRootsVersion) {
  zindle::GameVersion version;
  version.Major = 1;
  version.Minor = 4;
  version.Revision = 2;
  version.Package = 7;
  // The root keeps only a pointer, so the local version has to live until the frame has written
  // the text.
  root->GameVersion = &version;
  auto* go = engine::GameObject::Create("version");
  auto* text = go->AddComponent<engine::Text>();
  go->AddComponent<zindle::GameVersionTextController>();
  Frame();
  // The package number is padded to two digits, 7 becoming 07; the other parts are written as they
  // are.
  EXPECT_EQ(text->text(), "v_1.4.2.07");
}

}  // namespace
