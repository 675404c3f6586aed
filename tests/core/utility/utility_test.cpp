/*
 * Checks the components under core/utility in a simulated player: singleton lifetime, the
 * orientation event, the platform disabler and the position follower. A test sets up game objects,
 * changes the state they watch and calls player.Step() to let a frame act on it. Singletons,
 * Screen and the orientation event live in static state, so the order of setup, frame and cleanup
 * matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "core/utility/orientation_change_checker.h"
#include "core/utility/platform_object_disabler.h"
#include "core/utility/singleton.h"
#include "core/utility/sync_object_position.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace {

// SetUp treats every test as a new run by calling the reload hook, so an instance that was ended
// or forgotten in one test does not decide the result of the next.
class UtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Screen::Reset();
  }
  void TearDown() override { engine::Screen::Reset(); }
  engine::Player player;
};

struct Manager : zindle::Singleton<Manager> {
  int initialized = 0;
  void Initialize() override { ++initialized; }
};

TEST_F(UtilityTest, TheNewestWokenSingletonReplacesTheOlder) {
  auto* firstObject = engine::GameObject::Create("first");
  auto* first = firstObject->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(first->initialized, 1);
  EXPECT_EQ(firstObject->Name(), "(singleton) first");
  EXPECT_EQ(firstObject->scene()->name(), "DontDestroyOnLoad");

  // This object already carries the prefix, which shows that the wake step checks for it before
  // adding it.
  auto* second = engine::GameObject::Create("(singleton) second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), second);
  EXPECT_EQ(second->GetGameObject()->Name(), "(singleton) second");  // not prefixed twice
  // An engine reference reads as empty once its object is destroyed; the raw pointer would give no
  // such sign.
  engine::Ref<Manager> old(first);
  player.Step();
  EXPECT_FALSE(old);  // destroyed by the newer one's wake
  EXPECT_EQ(Manager::Instance(), second);
}

TEST_F(UtilityTest, InstanceReadsEmptyOnceDestroyedAndGetInstanceStaysEmptyForTheRun) {
  auto* m = engine::GameObject::Create("m")->AddComponent<Manager>();
  // Destroy is carried out during the next Step, so the frame has to run before the instance is
  // read.
  engine::Destroy(m);
  player.Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::GetInstance(), nullptr);
}

TEST_F(UtilityTest, ATemporaryDestroyDoesNotEndTheSingletonsLife) {
  auto* m = engine::GameObject::Create("m")->AddComponent<Manager>();
  // Unlike Destroy, this leaves GetInstance free to create a successor.
  m->DestroyTemporarily();
  player.Step();
  Manager* made = Manager::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "(singleton) Manager");
  EXPECT_EQ(Manager::GetInstance(), made);
}

TEST_F(UtilityTest, GetInstanceAdoptsTheOneInTheSceneBeforeCreating) {
  auto* go = engine::GameObject::Create("existing");
  // Held inactive so that the wake comes from SetActive(true) and not from AddComponent.
  go->SetActive(false);
  auto* m = go->AddComponent<Manager>();
  go->SetActive(true);
  // Woken already, so it is the instance; GetInstance answers it without making another.
  EXPECT_EQ(Manager::GetInstance(), m);
  EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(UtilityTest, TheReloadResetForgetsTheSingleton) {
  engine::GameObject::Create("m")->AddComponent<Manager>()->DestroyTemporarily();
  player.Step();
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_EQ(Manager::Instance(), nullptr);
}

TEST_F(UtilityTest, OrientationChangesAreRaisedOncePerChange) {
  using zindle::OrientationChangeChecker;
  std::vector<engine::ScreenOrientation> seen;
  struct Listener {
    std::vector<engine::ScreenOrientation>* out;
    void On(engine::ScreenOrientation o) { out->push_back(o); }
  } listener{&seen};
  const auto handler = OrientationChangeChecker::Handler::Bind<&Listener::On>(&listener);
  // Subscribed before the checker exists, so a report of the starting orientation would be caught
  // by the empty check below.
  OrientationChangeChecker::OrientationChangedEvent.Add(handler);
  engine::GameObject::Create("checker")->AddComponent<OrientationChangeChecker>();
  player.Step();
  player.Step();
  EXPECT_TRUE(seen.empty());
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  player.Step();
  player.Step();
  EXPECT_EQ(seen, (std::vector<engine::ScreenOrientation>{engine::ScreenOrientation::LandscapeLeft}));
  // Has to happen before the listener goes out of scope, because the static event would keep a
  // pointer to it.
  OrientationChangeChecker::OrientationChangedEvent.Remove(handler);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  player.Step();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UtilityTest, ThePlatformDisablerHonoursTheAndroidAndReleaseFlagsOnly) {
  struct Case {
    bool ios, android, release, staysActive;
  };
  const Case cases[] = {{false, false, false, true}, {true, false, false, true},
                        {false, true, false, false}, {false, false, true, false}};
  for (const auto& c : cases) {
    auto* go = engine::GameObject::Create("x");
    // The flags must be set before the component wakes, so the object stays inactive until they
    // are.
    go->SetActive(false);
    auto* d = go->AddComponent<zindle::PlatformObjectDisabler>();
    d->DisableInIos = c.ios;
    d->DisableInAndroid = c.android;
    d->DisableInRelease = c.release;
    go->SetActive(true);
    player.Step();
    EXPECT_EQ(go->activeSelf(), c.staysActive) << c.ios << c.android << c.release;
  }
}

TEST_F(UtilityTest, SyncObjectPositionFollowsTheTargetLateInTheFrame) {
  auto* target = engine::GameObject::Create("target")->GetTransform();
  auto* go = engine::GameObject::Create("follower");
  go->SetActive(false);
  auto* sync = go->AddComponent<zindle::SyncObjectPosition>();
  sync->TargetTransform = target;
  go->SetActive(true);
  target->SetPosition({1, 2, 3});
  player.Step();
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(1, 2, 3));
  // Without a change reported by the target, nothing is copied.
  target->SetPosition({4, 5, 6});
  // Moving the target is not enough: the follower copies in a frame only when the target reports a
  // change. SyncNow below copies regardless.
  target->SetHasChanged(false);
  player.Step();
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(1, 2, 3));
  sync->SyncNow();
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(4, 5, 6));
}

}  // namespace
