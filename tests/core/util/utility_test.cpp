/*
 * Runs small engine components in a simulated player and checks what they leave behind:
 * singletons, the orientation event, the platform disabler, a position follower, the safe area
 * fitter, the world-to-canvas mapping and a random animation picker. Tests build game objects and
 * call player.Step() to run a frame, which is also when destroyed objects really go. Components
 * whose fields must be set before they wake are added to an inactive object that is activated
 * afterwards. Singleton state, Screen and the orientation event are static, so the fixture or the
 * test itself has to reset them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "core/util/orientation_change_checker.h"
#include "core/util/platform_object_disabler.h"
#include "core/util/singleton.h"
#include "core/util/sync_object_position.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace {

// Gives each test its own player and a clean start. The reload hook makes singletons forget what
// an earlier test did, such as destroying the instance for good, and Screen is reset on both sides
// so that a changed resolution or orientation does not leak out.
class UtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Screen::Reset();
  }
  void TearDown() override { engine::Screen::Reset(); }
  engine::Player player;
};

// Passes itself to the base as the template argument, so the static instance belongs to this type
// alone. The counter shows how often the base called Initialize.
struct Manager : zindle::Singleton<Manager> {
  int initialized = 0;
  void Initialize() override { ++initialized; }
};

// Waking happens inside AddComponent on an active object, so the instance, the name prefix and the
// move to the persistent scene can be checked without a frame. The replacement is also immediate,
// but the older component goes away only in the next Step.
TEST_F(UtilityTest, TheNewestWokenSingletonReplacesTheOlder) {
  auto* firstObject = engine::GameObject::Create("first");
  auto* first = firstObject->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(first->initialized, 1);
  EXPECT_EQ(firstObject->Name(), "(singleton) first");
  EXPECT_EQ(firstObject->scene()->name(), "DontDestroyOnLoad");

  auto* second = engine::GameObject::Create("(singleton) second")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), second);
  EXPECT_EQ(second->GetGameObject()->Name(), "(singleton) second");  // not prefixed twice
  // Taken while the first manager still exists, so it can be seen turning empty. The raw pointer
  // must not be used after the Step.
  engine::Ref<Manager> old(first);
  player.Step();
  EXPECT_FALSE(old);  // destroyed by the newer one's wake
  EXPECT_EQ(Manager::Instance(), second);
}

// A plain Destroy counts as the end of the singleton: GetInstance returns null afterwards instead
// of building a replacement, so callers have to expect null.
TEST_F(UtilityTest, InstanceReadsEmptyOnceDestroyedAndGetInstanceStaysEmptyForTheRun) {
  auto* m = engine::GameObject::Create("m")->AddComponent<Manager>();
  engine::Destroy(m);
  player.Step();
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::GetInstance(), nullptr);
}

TEST_F(UtilityTest, ATemporaryDestroyDoesNotEndTheSingletonsLife) {
  auto* m = engine::GameObject::Create("m")->AddComponent<Manager>();
  m->DestroyTemporarily();
  player.Step();
  // No instance is left after the temporary destroy, so this call builds one on a new object named
  // from the prefix and the type. The second call below must return that same object.
  Manager* made = Manager::GetInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject()->Name(), "(singleton) Manager");
  EXPECT_EQ(Manager::GetInstance(), made);
}

TEST_F(UtilityTest, GetInstanceAdoptsTheOneInTheSceneBeforeCreating) {
  auto* go = engine::GameObject::Create("existing");
  // An inactive object delays the component's wake until SetActive(true).
  go->SetActive(false);
  auto* m = go->AddComponent<Manager>();
  go->SetActive(true);
  // Woken already, so it is the instance; GetInstance answers it without making another.
  EXPECT_EQ(Manager::GetInstance(), m);
  EXPECT_EQ(engine::FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(UtilityTest, TheReloadResetForgetsTheSingleton) {
  // The temporary destroy removes the component without marking the singleton as ended; the reset
  // then has to leave the instance empty as well.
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
  // Kept in a variable because Remove needs the same handler that was added.
  const auto handler = OrientationChangeChecker::Handler::Bind<&Listener::On>(&listener);
  OrientationChangeChecker::OrientationChangedEvent.Add(handler);
  engine::GameObject::Create("checker")->AddComponent<OrientationChangeChecker>();
  // Two frames without a change: the orientation found at the start is not reported as a change.
  player.Step();
  player.Step();
  EXPECT_TRUE(seen.empty());
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  player.Step();
  player.Step();
  EXPECT_EQ(seen, (std::vector<engine::ScreenOrientation>{engine::ScreenOrientation::LandscapeLeft}));
  // The event is static and the handler points at a local listener, so it must be removed before
  // the test returns. The later turn to Portrait shows that it is no longer called.
  OrientationChangeChecker::OrientationChangedEvent.Remove(handler);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  player.Step();
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(UtilityTest, ThePlatformDisablerHonoursTheAndroidAndReleaseFlagsOnly) {
  struct Case {
    bool ios, android, release, staysActive;
  };
  // Columns are ios, android, release, staysActive. The iOS flag alone leaves the object active,
  // while the Android or the release flag alone turns it off.
  const Case cases[] = {{false, false, false, true}, {true, false, false, true},
                        {false, true, false, false}, {false, false, true, false}};
  for (const auto& c : cases) {
    auto* go = engine::GameObject::Create("x");
    go->SetActive(false);
    auto* d = go->AddComponent<zindle::PlatformObjectDisabler>();
    d->DisableInIos = c.ios;
    d->DisableInAndroid = c.android;
    d->DisableInRelease = c.release;
    go->SetActive(true);
    player.Step();
    // The streamed flags name the failing row as three digits, for example 010 for Android alone.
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
  // With the mark cleared, the frame skips the copy although the target now stands at (4, 5, 6).
  // SyncNow does not look at the mark and copies at once.
  target->SetHasChanged(false);
  player.Step();
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(1, 2, 3));
  sync->SyncNow();
  EXPECT_EQ(go->GetTransform()->position(), glm::vec3(4, 5, 6));
}

}  // namespace

#include "core/game/a_game.h"
#include "core/util/safe_area_controller.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

TEST_F(UtilityTest, TheSafeAreaFitsTheChosenEdgesAndIsRecomputedOnlyOnChange) {
  engine::Screen::SetResolution(1000, 2000);
  // The rectangle is x, y, width, height. Anchors are its edges divided by the resolution: the
  // bottom is 100 / 2000 = 0.05 and the top is (100 + 1800) / 2000 = 0.95.
  engine::Screen::SetSafeArea({0, 100, 1000, 1800});
  auto* panel = engine::RectTransform::Create("panel", nullptr);
  auto* go = engine::GameObject::Create("fitter");
  go->SetActive(false);
  auto* fitter = go->AddComponent<zindle::SafeAreaController>();
  fitter->TargetRect = panel;
  go->SetActive(true);
  EXPECT_EQ(panel->anchorMin(), glm::vec2(0.0f, 0.05f));
  EXPECT_EQ(panel->anchorMax(), glm::vec2(1.0f, 0.95f));

  // Unchanged safe area: a hand-made anchor stays.
  panel->SetAnchorMin({0.5f, 0.5f});
  // Refresh compares with the last safe area it applied and returns without touching the anchors,
  // so 0.5 survives.
  fitter->Refresh();
  EXPECT_EQ(panel->anchorMin(), glm::vec2(0.5f, 0.5f));

  // An orientation change with a new safe area is followed, left and right too when asked.
  fitter->Left = fitter->Right = true;
  engine::GameObject::Create("checker")->AddComponent<zindle::OrientationChangeChecker>();
  player.Step();
  // Resolution and safe area are in place before the frame that raises the orientation event, so
  // the fitter reads the new numbers: left 100 / 2000 = 0.05, right 1900 / 2000 = 0.95.
  engine::Screen::SetResolution(2000, 1000);
  engine::Screen::SetSafeArea({100, 0, 1800, 1000});
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  player.Step();
  EXPECT_EQ(panel->anchorMin(), glm::vec2(0.05f, 0.0f));
  EXPECT_EQ(panel->anchorMax(), glm::vec2(0.95f, 1.0f));

  // Destroyed, it no longer listens.
  engine::Destroy(go);
  player.Step();
  // A count of zero also proves that no earlier test left a handler on this static event.
  EXPECT_EQ(zindle::OrientationChangeChecker::OrientationChangedEvent.Count(), 0);
}

TEST_F(UtilityTest, AWorldPositionLandsUnderTheSameScreenPointOnTheCanvas) {
  auto* camObject = engine::GameObject::Create("world camera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  camObject->GetTransform()->SetPosition({0, 0, -10});
  const glm::vec3 world(1.5f, -2.0f, 5.0f);
  // The reference point in pixels that both canvas kinds have to match.
  const glm::vec3 screen = cam->WorldToScreenPoint(world);

  // An overlay canvas: its world is the screen's pixels.
  auto* overlay = engine::GameObject::Create("overlay")->AddComponent<engine::Canvas>();
  const glm::vec3 onOverlay = zindle::AGame::TransformPositionToUISpace(world, cam, overlay);
  EXPECT_NEAR(onOverlay.x, screen.x, 1e-3);
  EXPECT_NEAR(onOverlay.y, screen.y, 1e-3);

  // A camera canvas: the point is put where the canvas camera sees that screen point.
  auto* uiCamObject = engine::GameObject::Create("ui camera");
  auto* uiCam = uiCamObject->AddComponent<engine::Camera>();
  uiCam->SetOrthographic(true);
  auto* canvasObject = engine::GameObject::Create("canvas");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(uiCam);
  const glm::vec3 onCanvas = zindle::AGame::TransformPositionToUISpace(world, cam, canvas);
  // The result is a world position on the camera canvas, not pixels, so it is projected through
  // the canvas camera before it is compared.
  const glm::vec3 back = uiCam->WorldToScreenPoint(onCanvas);
  EXPECT_NEAR(back.x, screen.x, 1e-2);
  EXPECT_NEAR(back.y, screen.y, 1e-2);
}

}  // namespace

#include <set>

#include "core/util/random_animation_behaviour.h"
#include "platform/engine/random.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"

namespace {

TEST_F(UtilityTest, TheRandomAnimationPicksAnIndexOnEveryEntryAndReportsTheExit) {
  // A fixed seed makes the picks repeatable, so the later check that 40 entries cover all three
  // values cannot fail by chance.
  engine::Random::InitState(7);
  engine::AnimatorController c;
  c.AddParameter("Variant", engine::AnimatorControllerParameterType::Int);
  auto& layer = c.BaseLayer();
  layer.AddState("Idle", 1.0f, true, "");
  layer.AddState("Dance", 1.0f, true, "Celebrate");
  int exits = 0;
  // The behaviour sits on the state machine that contains Dance, not on Dance itself, so entering
  // or leaving the group is what triggers it. The factory returns a base-class pointer, hence the
  // explicit conversion.
  layer.AddStateMachine("Celebrate").AddStateMachineBehaviour([&exits] {
    auto b = std::make_unique<zindle::RandomAnimationBehaviour>("Variant", 3);
    b->OnStateExitEvent = [&exits] { ++exits; };
    return std::unique_ptr<engine::StateMachineBehaviour>(std::move(b));
  });
  auto* animator = engine::GameObject::Create("kicker")->AddComponent<engine::Animator>();
  // The controller is moved into shared ownership here, so neither c nor the layer reference may
  // be used below.
  animator->SetRuntimeAnimatorController(std::make_shared<const engine::AnimatorController>(std::move(c)));

  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    // Play switches state at once, without a player frame: entering Dance picks a value in 0 to 2,
    // and going back to Idle raises one exit, which makes 40 exits for 40 rounds.
    animator->Play("Dance");
    const int picked = animator->GetInteger("Variant");
    EXPECT_GE(picked, 0);
    EXPECT_LT(picked, 3);
    seen.insert(picked);
    animator->Play("Idle");
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(exits, 40);
}

}  // namespace
