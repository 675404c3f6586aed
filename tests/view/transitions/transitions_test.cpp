/*
 * Drives screen transitions at four levels: the manager that picks and copies a preset, the swipe
 * routine, the camera cut-out behind it, and a full screen change through the screen manager. Test
 * doubles append their calls and frame numbers to a log owned by the fixture, so order and timing
 * are compared exactly. Transitions run as coroutines on a host screen, and frames advance under
 * the test's control. A transition passes through old-screen closing, new-screen loading and
 * animation in that order. The cut-out tests skip the coroutine and call the controller directly:
 * direction, mode, prepare, animate, clean up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/rect.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "tests/support/screen_test_support.h"
#include "view/transitions/camera_cutout.h"
#include "view/transitions/swipe_transition.h"
#include "view/transitions/transition_manager.h"
#include "tests/support/screen_test_support.h"

namespace {

using engine::GameObject;
using engine::Rect;
using screentest::RecordingScreen;
using zindle::AScreenTransition;
using zindle::CameraCutout;
using zindle::ScreenDetail;
using zindle::ScreenDetailPtr;
using zindle::SwipeDirection;
using zindle::SwipeMode;
using zindle::SwipeTransition;
using zindle::SwipeTransitionController;
using zindle::TransitionManager;
using zindle::TransitionPreset;
using Names = std::vector<std::string>;

// A transition whose routines take `steps` steps, each asking for a long wait; it counts the
// copies made and released.
class CountingTransition : public AScreenTransition {
 public:
  using AScreenTransition::AScreenTransition;

  int tag = 0;
  int steps = 1;
  // The counters and the log belong to the fixture and are shared by pointer with the copies, so
  // the fixture must outlive them. A null pointer turns that kind of recording off.
  int* loads = nullptr;
  int* unloads = nullptr;
  Names* log = nullptr;

  void Awake() override {
    if (loads) ++*loads;
  }
  void OnDestroy() override {
    if (unloads) ++*unloads;
  }
  engine::Routine OnOldScreenClosing(ScreenDetail*) override { return Steps("closing"); }
  engine::Routine OnNewScreenLoaded(ScreenDetail*) override { return Steps("loaded"); }
  // Deliberately the opposite of what a swipe answers, so a test can tell that the manager
  // forwards the transition's own answer.
  bool DisposeOldScreenBeforeAnimation() const override { return true; }
  engine::Routine Animate(bool) override { return Steps("animate"); }
  // Carries over the tag and the recording pointers, so a copy made by the manager reports into
  // the same fixture as its asset. Cloning alone does not touch the load counter; that moves when
  // Awake is called on the copy.
  std::unique_ptr<AScreenTransition> Clone() const override {
    auto copy = std::make_unique<CountingTransition>(Name());
    copy->tag = tag;
    copy->steps = steps;
    copy->loads = loads;
    copy->unloads = unloads;
    copy->log = log;
    return copy;
  }

 private:
  // Logs each step before suspending, so an entry carries the frame in which the step ran. With
  // three steps the log gets entries 0, 1 and 2, and the routine ends on the resume after the
  // third wait.
  engine::Routine Steps(std::string what) {
    for (int i = 0; i < steps; ++i) {
      if (log) log->push_back(what + " " + std::to_string(i) + " @" + std::to_string(engine::Time::frameCount()));
      co_await engine::WaitForSeconds(100.0);
    }
  }
};

class TransitionManagerTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GameObject* go = GameObject::Create("transitions");
    // The object stays inactive until RegInGlobalManager is set, so the flag is already in place
    // when activation starts the component.
    go->SetActive(false);
    manager = go->AddComponent<TransitionManager>();
    manager->RegInGlobalManager = true;
    go->SetActive(true);
  }

  // The fixture keeps ownership in `assets` and hands out a raw pointer for use in a preset.
  // Growing the vector moves the unique_ptrs but not the transitions, so pointers returned earlier
  // stay valid.
  CountingTransition* Asset(int tag, int steps = 1) {
    auto asset = std::make_unique<CountingTransition>("t" + std::to_string(tag));
    asset->tag = tag;
    asset->steps = steps;
    asset->loads = &loads;
    asset->unloads = &unloads;
    asset->log = &log;
    assets.push_back(std::move(asset));
    return assets.back().get();
  }

  TransitionManager* manager = nullptr;
  std::vector<std::unique_ptr<CountingTransition>> assets;
  int loads = 0;
  int unloads = 0;
  Names log;
};

// The service is looked up by its interface, and registration has already happened by the end of
// SetUp, when the object was activated.
TEST_F(TransitionManagerTest, TheManagerIsTheTransitionService) {
  EXPECT_EQ(zindle::AGame::Service<zindle::IScreenTransitionManager>(), manager);
}

TEST_F(TransitionManagerTest, TheFirstOfTwoPresetsForAPairWinsAndIsCopied) {
  CountingTransition* first = Asset(1);
  manager->TransitionPresets = {{"Main", "Shop", Asset(0)}, {"Main", "Shop", first}, {"Main", "Shop", Asset(2)}};
  // Changing the target name leaves the first entry matching on the old screen alone. The search
  // must pass over it and stop at tag 1, before the equally good entry with tag 2.
  manager->TransitionPresets[0].ToScreen = "Other";
  std::shared_ptr<AScreenTransition> copy;
  ASSERT_TRUE(manager->GetTransition("Main", "Shop", copy));
  auto* counted = dynamic_cast<CountingTransition*>(copy.get());
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(counted->tag, 1);
  EXPECT_NE(counted, first);
  // Three assets exist but the counter stands at one, so just the copy handed out was woken.
  // Dropping the last shared pointer to it then raises the unload counter.
  EXPECT_EQ(loads, 1);
  copy.reset();
  EXPECT_EQ(unloads, 1);
}

// Absent and empty are different values here: an absent name in a preset is no wildcard and does
// not match "". The comparison is also case-sensitive, as the "Main" against "main" row shows.
TEST_F(TransitionManagerTest, AnAbsentNameMatchesOnlyAnAbsentName) {
  struct Case {
    std::optional<std::string> presetFrom;
    std::optional<std::string> oldScreen;
    bool matches;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, true}, {"", std::nullopt, false}, {std::nullopt, "", false},
      {"", "", true},                     {"Main", "main", false},   {"Main", "Main", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presetFrom.value_or("<absent>") + " vs " + c.oldScreen.value_or("<absent>"));
    manager->TransitionPresets = {{c.presetFrom, "Shop", Asset(1)}};
    std::shared_ptr<AScreenTransition> copy;
    EXPECT_EQ(manager->GetTransition(c.oldScreen, "Shop", copy), c.matches);
    // The output pointer starts out null in each round, so this also checks that a miss leaves it
    // unset.
    EXPECT_EQ(copy != nullptr, c.matches);
  }
}

TEST_F(TransitionManagerTest, PreparingWithoutAMatchDropsTheCurrentCopy) {
  manager->TransitionPresets = {{"Main", "Shop", Asset(1)}};
  EXPECT_TRUE(manager->PrepareTransition("Main", "Shop"));
  ASSERT_NE(manager->CurrentTransition(), nullptr);
  // The expected answer is true, which comes from CountingTransition by way of the current copy.
  EXPECT_FALSE(manager->DisposeOldScreenBeforeAnimation() == false);
  // A failed lookup still replaces the state: the copy prepared for the earlier pair is released
  // rather than kept. From then on, calls that need a current transition throw std::logic_error
  // instead of doing nothing.
  EXPECT_FALSE(manager->PrepareTransition(std::nullopt, "Shop"));
  EXPECT_EQ(manager->CurrentTransition(), nullptr);
  EXPECT_EQ(unloads, 1);
  EXPECT_THROW(manager->EnableTransitionOverlay(), std::logic_error);
  EXPECT_THROW((void)manager->DisposeOldScreenBeforeAnimation(), std::logic_error);
}

// A null transition is noticed when the matching preset is copied, not when the list is assigned.
// A pair that matches no preset returns false without reaching the faulty entry.
TEST_F(TransitionManagerTest, APresetWithoutTransitionFailsWhenItIsCopied) {
  manager->TransitionPresets = {{"Main", "Shop", nullptr}};
  EXPECT_THROW(manager->PrepareTransition("Main", "Shop"), std::invalid_argument);
  EXPECT_FALSE(manager->PrepareTransition("Main", "Other"));
}

TEST_F(TransitionManagerTest, EachStepOfTheTransitionTakesExactlyOneFrame) {
  manager->TransitionPresets = {{"Main", "Shop", Asset(1, 3)}};
  ASSERT_TRUE(manager->PrepareTransition("Main", "Shop"));
  auto* host = GameObject::Create("host")->AddComponent<RecordingScreen>();
  // The first step runs inside StartCoroutine, in the current frame. With three steps the log
  // therefore shows start, start + 1 and start + 2, and the routine is finished at start + 3.
  const int start = Frame();
  engine::Coroutine loaded = host->StartCoroutine(manager->OnNewScreenLoaded(nullptr));
  ASSERT_TRUE(RunUntil([&] { return !loaded.IsRunning(); }, 10));
  // The long waits the transition asks for are not honoured: one frame a step.
  EXPECT_EQ(Frame() - start, 3);
  const std::string f = std::to_string(start);
  EXPECT_EQ(log, (Names{"loaded 0 @" + std::to_string(start), "loaded 1 @" + std::to_string(start + 1),
                        "loaded 2 @" + std::to_string(start + 2)}));
  // The copy has to survive the loading phase because the animation still needs it. The end of
  // Animate is what releases it, as the checks below show.
  EXPECT_NE(manager->CurrentTransition(), nullptr);

  engine::Coroutine animate = host->StartCoroutine(manager->Animate(true));
  ASSERT_TRUE(RunUntil([&] { return !animate.IsRunning(); }, 10));
  EXPECT_EQ(manager->CurrentTransition(), nullptr);
  EXPECT_EQ(unloads, 1);
}

// ---- the swipe ----

// Notes every call, with the frame.
class RecordingSwipe : public engine::Behaviour, public zindle::ISwipeTransitionController {
 public:
  Names* log = nullptr;
  void SetDirection(SwipeDirection d) override { Add("Direction " + std::to_string(static_cast<int>(d))); }
  void SetMode(SwipeMode m) override { Add(m == SwipeMode::Leaving ? "Leaving" : "Arriving"); }
  void PrepareAnimation() override { Add("Prepare"); }
  // The progress is logged with four decimals, so the expected log can be written as plain strings
  // without comparing floats.
  void Animate(float p) override {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", p);
    Add(std::string("Animate ") + buf);
  }
  void CleanUpAfterAnimation() override { Add("CleanUp"); }

 private:
  void Add(const std::string& what) {
    // A null log makes the controller silent. The name in front tells the old screen's calls from
    // the new one's, since both write to one log.
    if (log) log->push_back(Name() + " " + what + " @" + std::to_string(engine::Time::frameCount()));
  }
};

class SwipeTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fixed frame time makes progress predictable: with the default duration, a frame of 0.125
    // advances the swipe by 0.25.
    player->SetManualDelta(0.125f);
    screens = MakeScreenManager();
    for (const char* name : {"Old", "New"}) {
      RegisterScreen(name, 0, 1, [this](RecordingScreen& c) {
        c.GetGameObject()->AddComponent<RecordingSwipe>()->log = &log;
      });
    }
    // This screen gets no swipe controller, for the case where one side cannot take part.
    RegisterScreen("Plain");
  }

  // Loads the screen directly through its record, not through a screen change, so no transition is
  // prepared along the way.
  ScreenDetailPtr Load(const std::string& name) {
    ScreenDetailPtr record = screens->GetScreenDetail(name);
    record->LoadScreen(screens, false);
    EXPECT_TRUE(RunUntil([&] { return record->IsLoaded(); }));
    return record;
  }

  // Finds both controllers and starts the animation.
  engine::Coroutine Start(SwipeTransition& swipe, const ScreenDetailPtr& from, const ScreenDetailPtr& to) {
    // Both routines must finish in a single step, hence the false from Step. They have to run
    // before Animate, because that is where the swipe picks up the controllers of the two screens.
    // The host is kept in a member so a test can stop the coroutine.
    EXPECT_FALSE(swipe.OnOldScreenClosing(from.get()).Step());
    EXPECT_FALSE(swipe.OnNewScreenLoaded(to.get()).Step());
    host = GameObject::Create("host")->AddComponent<RecordingScreen>();
    return host->StartCoroutine(swipe.Animate(true));
  }

  zindle::ScreenManager* screens = nullptr;
  RecordingScreen* host = nullptr;
  Names log;
};

// The eased values follow a quadratic ease in and out. At 0.25 it gives 2 * 0.25 * 0.25 = 0.125,
// and at 0.75 it gives 1 - 2 * 0.25 * 0.25 = 0.875. At 1.25 the distance from 1 is again 0.25, so
// the result is 0.875 once more. Reaching exactly 1 does not end the loop; the first value beyond
// it does.
TEST_F(SwipeTest, TheSwipeOvershootsOnceAndCleansUpTheFrameAfter) {
  ScreenDetailPtr from = Load("Old");
  ScreenDetailPtr to = Load("New");
  SwipeTransition swipe("swipe");
  swipe.Direction = SwipeDirection::Down;
  const int f = Frame();
  engine::Coroutine run = Start(swipe, from, to);
  ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 20));
  auto at = [&](const std::string& s, int frame) { return s + " @" + std::to_string(frame); };
  // Progress 0.25, 0.5, 0.75, 1 and 1.25, eased in and out; past 1 the ease falls back.
  const char* eased[] = {"0.1250", "0.5000", "0.8750", "1.0000", "0.8750"};
  // Setup happens in the starting frame, in pairs with the old screen first: modes, directions,
  // then prepare. The "2" is the numeric value of SwipeDirection::Down, so reordering that enum
  // changes this text.
  Names expected{at("Old Leaving", f),     at("New Arriving", f),     at("Old Direction 2", f),
                 at("New Direction 2", f), at("Old Prepare", f),      at("New Prepare", f)};
  for (int i = 0; i < 5; ++i) {
    expected.push_back(at(std::string("Old Animate ") + eased[i], f + i));
    expected.push_back(at(std::string("New Animate ") + eased[i], f + i));
  }
  // The animation covers frames f to f + 4, and clean-up comes on the next resume. The last
  // overshooting position is therefore still in place for one whole frame.
  expected.push_back(at("Old CleanUp", f + 5));
  expected.push_back(at("New CleanUp", f + 5));
  EXPECT_EQ(log, expected);
  EXPECT_FLOAT_EQ(swipe.Progress(), 1.25f);
}

TEST_F(SwipeTest, AStoppedClockHoldsAScaledSwipeButNotAnUnscaledOne) {
  ScreenDetailPtr from = Load("Old");
  ScreenDetailPtr to = Load("New");
  engine::Time::SetTimeScale(0.0f);
  // Start runs the first animation step within the current frame, so a frame has to begin under
  // the zero time scale first. Otherwise the scaled swipe could advance by a delta taken before
  // the clock stopped.
  player->Step();
  for (const bool unscaled : {false, true}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    SwipeTransition swipe("swipe");
    swipe.UseUnscaledDeltaTime = unscaled;
    engine::Coroutine run = Start(swipe, from, to);
    // Eight frames are more than an unscaled swipe needs, with five steps and a clean-up. The
    // scaled one gains nothing per frame and stays at progress 0, still running.
    Frames(8);
    EXPECT_EQ(run.IsRunning(), !unscaled);
    EXPECT_FLOAT_EQ(swipe.Progress(), unscaled ? 1.25f : 0.0f);
    // The swipe is a local of the loop body. The scaled coroutine is still running here and must
    // be stopped before the object it works on is destroyed.
    host->StopAllCoroutines();
  }
}

TEST_F(SwipeTest, ASwipeWithoutDurationJumpsToTheEnd) {
  ScreenDetailPtr from = Load("Old");
  ScreenDetailPtr to = Load("New");
  SwipeTransition swipe("swipe");
  // A zero duration cannot be used as a divisor for progress. The expected result is a jump to
  // exactly 1, followed by clean-up in the next frame.
  swipe.Duration = 0.0f;
  engine::Coroutine run = Start(swipe, from, to);
  ASSERT_TRUE(RunUntil([&] { return !run.IsRunning(); }, 5));
  const std::string f = std::to_string(Frame() - 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "New Animate 1.0000 @" + f), log.end());
  EXPECT_EQ(log.back(), "New CleanUp @" + std::to_string(Frame()));
}

TEST_F(SwipeTest, AScreenWithoutSwipeControllerMakesTheSwipeDoNothing) {
  ScreenDetailPtr from = Load("Old");
  ScreenDetailPtr plain = Load("Plain");
  // Both roles are tried. One missing controller cancels the whole swipe: the animation ends
  // inside StartCoroutine, and the screen that does have a controller gets no call either, not
  // even for mode or direction.
  for (const bool plainIsNew : {true, false}) {
    log.clear();
    SwipeTransition swipe("swipe");
    engine::Coroutine run = plainIsNew ? Start(swipe, from, plain) : Start(swipe, plain, from);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_TRUE(log.empty());
  }
}

// The settings are changed from what a new swipe would carry, so a field forgotten in Clone shows
// up. Progress is run state and starts at zero in the copy. The old screen must stay alive during
// a swipe, because it is visible while it slides out.
TEST(SwipeCopies, ACopyKeepsTheSettingsAndStartsFresh) {
  SwipeTransition swipe("swipe");
  swipe.UseUnscaledDeltaTime = true;
  swipe.Direction = SwipeDirection::Up;
  swipe.Ease = engine::Ease::Linear;
  swipe.Duration = 2.0f;
  std::unique_ptr<AScreenTransition> copy = swipe.Clone();
  auto* s = dynamic_cast<SwipeTransition*>(copy.get());
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->UseUnscaledDeltaTime);
  EXPECT_EQ(s->Direction, SwipeDirection::Up);
  EXPECT_EQ(s->Ease, engine::Ease::Linear);
  EXPECT_FLOAT_EQ(s->Duration, 2.0f);
  EXPECT_FLOAT_EQ(s->Progress(), 0.0f);
  EXPECT_FALSE(s->DisposeOldScreenBeforeAnimation());
}

// ---- the cut-out ----

struct CutoutCase {
  SwipeDirection direction;
  SwipeMode mode;
  // The area of the display the camera draws to, in fractions of the display with the origin at
  // the bottom left. For Left at 0.25 the leaving screen keeps the left 0.75, and the arriving one
  // gets the strip from x = 0.75.
  Rect viewport;
  // The piece of the camera's uncut view shown in that area. It has the same size as the viewport,
  // so the picture slides without being scaled. Leaving to the Left at 0.25 has lost its left
  // quarter, so the piece starts at x = 0.25.
  Rect part;
};

// At progress 0.25 (and 0.75 left).
const CutoutCase kCutouts[] = {
    {SwipeDirection::Left, SwipeMode::Leaving, {0, 0, 0.75f, 1}, {0.25f, 0, 0.75f, 1}},
    {SwipeDirection::Left, SwipeMode::Arriving, {0.75f, 0, 0.25f, 1}, {0, 0, 0.25f, 1}},
    {SwipeDirection::Right, SwipeMode::Leaving, {0.25f, 0, 0.75f, 1}, {0, 0, 0.75f, 1}},
    {SwipeDirection::Right, SwipeMode::Arriving, {0, 0, 0.25f, 1}, {0.75f, 0, 0.25f, 1}},
    {SwipeDirection::Down, SwipeMode::Leaving, {0, 0, 1, 0.75f}, {0, 0.25f, 1, 0.75f}},
    {SwipeDirection::Down, SwipeMode::Arriving, {0, 0.75f, 1, 0.25f}, {0, 0, 1, 0.25f}},
    {SwipeDirection::Up, SwipeMode::Leaving, {0, 0.25f, 1, 0.75f}, {0, 0, 1, 0.75f}},
    {SwipeDirection::Up, SwipeMode::Arriving, {0, 0, 1, 0.25f}, {0, 0.75f, 1, 0.25f}},
};

class CutoutTest : public ::testing::TestWithParam<std::tuple<CutoutCase, bool>> {
 protected:
  void SetUp() override {
    engine::Screen::Reset();
    player = std::make_unique<engine::Player>();
    GameObject* cam = GameObject::Create("camera");
    cam->SetActive(false);
    camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographic(std::get<1>(GetParam()));
    camera->SetOrthographicSize(4.0f);
    camera->SetFieldOfView(50.0f);
    // The camera is moved and turned so that its own axes differ from the world's. A cut-out that
    // shifted along world axes would fail here but pass with an unrotated camera.
    cam->GetTransform()->SetPositionAndRotation({1.0f, 2.0f, -10.0f},
                                                glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    cutout = cam->AddComponent<CameraCutout>();
    cam->SetActive(true);

    GameObject* ui = GameObject::Create("canvas");
    canvas = ui->AddComponent<engine::Canvas>();
    // A mode other than WorldSpace is needed at the start, so that both the switch during the
    // animation and the return afterwards can be observed.
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    raycaster = ui->AddComponent<engine::GraphicRaycaster>();

    GameObject* screen = GameObject::Create("screen");
    controller = screen->AddComponent<SwipeTransitionController>();
    controller->_cameraCutout = cutout;
    controller->RootCanvas = canvas;
  }

  // Points spread over the camera's full view, with where that view shows them.
  void Sample() {
    const engine::Transform* t = camera->GetTransform();
    for (float a : {-2.0f, 0.0f, 1.5f}) {
      for (float b : {-1.0f, 0.5f, 2.0f}) {
        const glm::vec3 world = t->position() + t->forward() * 12.0f + t->right() * a + t->up() * b;
        points.push_back(world);
        full.push_back(camera->WorldToViewportPoint(world));
      }
    }
  }

  std::unique_ptr<engine::Player> player;
  engine::Camera* camera = nullptr;
  CameraCutout* cutout = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::GraphicRaycaster* raycaster = nullptr;
  SwipeTransitionController* controller = nullptr;
  std::vector<glm::vec3> points;
  std::vector<glm::vec3> full;
};

// Compares with a small tolerance, since the rectangles come out of float arithmetic.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.width, want.width, 1e-5f);
  EXPECT_NEAR(got.height, want.height, 1e-5f);
}

TEST_P(CutoutTest, TheCutOutShowsItsPartOfTheFullViewWhereTheViewportPutsIt) {
  const CutoutCase& c = std::get<0>(GetParam());
  Sample();
  const float size = camera->orthographicSize();
  const float aspect = camera->aspect();
  const glm::vec3 position = camera->GetTransform()->position();
  const glm::quat rotation = camera->GetTransform()->rotation();

  controller->SetDirection(c.direction);
  controller->SetMode(c.mode);
  controller->PrepareAnimation();
  EXPECT_EQ(canvas->renderMode(), engine::RenderMode::WorldSpace);
  // The ray-caster is off for the length of the animation, which keeps pointer input away from a
  // canvas that is on the move.
  EXPECT_FALSE(raycaster->Enabled());
  controller->Animate(0.25f);
  ExpectRect(cutout->ViewportCutoutRect, c.viewport);
  ExpectRect(cutout->CameraCutoutRect, c.part);
  ExpectRect(camera->rect(), c.viewport);

  // Each point stays where the full view showed it, moved with the viewport.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 screen = camera->WorldToScreenPoint(points[i]);
    // Takes the offset inside the part, scales it to the viewport and adds the viewport's corner.
    // For Left leaving, a point seen at x = 0.5 lands at 0 + (0.5 - 0.25) * 0.75 / 0.75 = 0.25, a
    // quarter of the display further left.
    EXPECT_NEAR(screen.x / w, c.viewport.x + (full[i].x - c.part.x) * c.viewport.width / c.part.width, 1e-3f) << i;
    EXPECT_NEAR(screen.y / h, c.viewport.y + (full[i].y - c.part.y) * c.viewport.height / c.part.height, 1e-3f) << i;
  }

  controller->CleanUpAfterAnimation();
  ExpectRect(camera->rect(), {0, 0, 1, 1});
  EXPECT_FLOAT_EQ(camera->orthographicSize(), size);
  EXPECT_FLOAT_EQ(camera->aspect(), aspect);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 50.0f);
  EXPECT_NEAR(glm::length(camera->GetTransform()->position() - position), 0.0f, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(camera->GetTransform()->rotation(), rotation)), 1.0f, 1e-5f);
  // Projecting the points again catches a leftover custom projection, which the separate camera
  // properties above would not reveal.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 back = camera->WorldToViewportPoint(points[i]);
    EXPECT_NEAR(back.x, full[i].x, 1e-4f);
    EXPECT_NEAR(back.y, full[i].y, 1e-4f);
  }
  EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
  EXPECT_TRUE(raycaster->Enabled());
}

std::string CutoutName(const ::testing::TestParamInfo<std::tuple<CutoutCase, bool>>& info) {
  const CutoutCase& c = std::get<0>(info.param);
  // The names are indexed by the enum's numeric value, so their order must follow SwipeDirection.
  // GoogleTest needs unique names made of letters, digits and underscores; one result is
  // "LeftLeavingOrthographic".
  static const char* const directions[] = {"Left", "Right", "Down", "Up"};
  return std::string(directions[static_cast<int>(c.direction)]) + (c.mode == SwipeMode::Leaving ? "Leaving" : "Arriving") +
         (std::get<1>(info.param) ? "Orthographic" : "Perspective");
}

INSTANTIATE_TEST_SUITE_P(Table, CutoutTest,
                         ::testing::Combine(::testing::ValuesIn(kCutouts), ::testing::Values(true, false)), CutoutName);

// A separate suite, so these tests run once per projection type instead of for every row of the
// table. The row passed in is just a filler, as the tests do not read it.
class CutoutEdges : public CutoutTest {};

TEST_P(CutoutEdges, AnEmptyPartLeavesTheProjectionAlone) {
  const float size = camera->orthographicSize();
  controller->SetDirection(SwipeDirection::Down);
  controller->SetMode(SwipeMode::Arriving);
  controller->PrepareAnimation();
  engine::ScopedLogCapture log;
  // Arriving at progress 0 gives a viewport of height 0 at the top edge. A projection computed for
  // such a part would divide by zero, so size and field of view must stay as they were and the
  // matrix entries finite.
  controller->Animate(0.0f);
  EXPECT_EQ(log.Entries().size(), 0u);
  ExpectRect(camera->rect(), {0, 1, 1, 0});
  EXPECT_FLOAT_EQ(camera->orthographicSize(), size);
  EXPECT_EQ(camera->fieldOfView(), 50.0f);
  const glm::mat4 projection = camera->projectionMatrix();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(projection[i][j]));
  }
}

TEST_P(CutoutEdges, ADirectionOutsideTheListIsRefused) {
  // The setter accepts the value; it is refused when Animate needs a rectangle for it.
  controller->SetDirection(static_cast<SwipeDirection>(7));
  EXPECT_THROW(controller->Animate(0.5f), std::out_of_range);
}

TEST_P(CutoutEdges, TheRayCasterIsGivenBackAsItWas) {
  // Clean-up has to restore the remembered state. Simply enabling the ray-caster would switch on
  // one that was off before the swipe.
  raycaster->SetEnabled(false);
  controller->PrepareAnimation();
  controller->Animate(0.5f);
  controller->CleanUpAfterAnimation();
  EXPECT_FALSE(raycaster->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Cameras, CutoutEdges, ::testing::Combine(::testing::Values(kCutouts[0]), ::testing::Values(true, false)));

// ---- a change with its swipe ----

class SwipeChangeTest : public screentest::ScreenTest {
 protected:
  struct Parts {
    // These are tracking references, not raw pointers: they test false once the object is
    // destroyed. The tests rely on that to see when the old scene has gone.
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> canvas;
  };

  void SetUp() override {
    ScreenTest::SetUp();
    player->SetManualDelta(0.125f);
    for (const char* name : {"Main", "Shop"}) {
      // The callback runs when the scene is loaded and builds its objects anew, replacing the
      // entry in `parts`. `name` points to a string literal, so capturing the pointer by value
      // remains valid after the loop.
      engine::SceneManager::RegisterScene(name, [this, name](engine::Scene&) {
        GameObject* root = GameObject::Create(name);
        root->AddComponent<RecordingScreen>()->journal = &journal;
        auto* swipe = root->AddComponent<SwipeTransitionController>();
        GameObject* cam = GameObject::Create(std::string(name) + "-camera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        swipe->_cameraCutout = cam->AddComponent<CameraCutout>();
        GameObject* ui = GameObject::Create(std::string(name) + "-canvas");
        auto* canvas = ui->AddComponent<engine::Canvas>();
        ui->AddComponent<engine::GraphicRaycaster>();
        swipe->RootCanvas = canvas;
        parts[name] = Parts{camera, canvas};
      });
    }
    GameObject* go = GameObject::Create("transitions");
    go->SetActive(false);
    transitions = go->AddComponent<TransitionManager>();
    transitions->RegInGlobalManager = true;
    go->SetActive(true);
    swipe = std::make_unique<SwipeTransition>("swipe");
    // The preset refers to the asset owned by the fixture, and the manager animates a copy of it.
    // Main to Shop is the sole pair with a transition at this point.
    transitions->TransitionPresets = {{"Main", "Shop", swipe.get()}};
    screens = MakeScreenManager();
  }

  std::map<std::string, Parts> parts;
  TransitionManager* transitions = nullptr;
  std::unique_ptr<SwipeTransition> swipe;
  zindle::ScreenManager* screens = nullptr;
};

TEST_F(SwipeChangeTest, TheOldScreenSlidesOutWhileTheNewOneSlidesIn) {
  ASSERT_TRUE(screens->ChangeScreen("Main"));
  ASSERT_TRUE(RunUntil([&] { return !screens->IsChangingScreen(); }));
  // No preset for the first screen.
  EXPECT_EQ(transitions->CurrentTransition(), nullptr);
  // A copy of the reference is taken, because it has to show later whether the old scene's camera
  // was destroyed.
  const engine::Ref<engine::Camera> mainCamera = parts["Main"].camera;

  Names changed;
  screens->OnScreenChangedSignal().Connect(this, [&](const std::string& n) { changed.push_back(n); });
  ASSERT_TRUE(screens->ChangeScreen("Shop"));
  std::vector<float> arriving;
  while (screens->IsChangingScreen() && arriving.size() < 30) {
    player->Step();
    engine::Camera* shop = parts["Shop"].camera.Get();
    const auto* running = dynamic_cast<const SwipeTransition*>(transitions->CurrentTransition());
    // Frames are skipped until the new camera exists and the swipe has advanced, and again once
    // the transition is released. What remains are the frames in which both cameras hold a
    // cut-out.
    if (shop == nullptr || !mainCamera || running == nullptr || running->Progress() == 0.0f) continue;
    const Rect in = shop->rect();
    const Rect out = mainCamera->rect();
    arriving.push_back(in.width);
    // Together the two cover the display.
    EXPECT_NEAR(out.x, 0.0f, 1e-6f);
    // The new strip begins where the old one ends. At eased progress 0.125 the old screen spans 0
    // to 0.875 and the new one 0.875 to 1.
    EXPECT_NEAR(in.x, out.width, 1e-6f);
    EXPECT_NEAR(in.width + out.width, 1.0f, 1e-6f);
    EXPECT_TRUE(mainCamera->GetGameObject()->scene()->isLoaded());
  }
  EXPECT_EQ(changed, Names{"Shop"});
  // The widths of the arriving strip equal the eased progress, including the step back to 0.875
  // after the overshoot.
  const std::vector<float> expected{0.125f, 0.5f, 0.875f, 1.0f, 0.875f};
  ASSERT_EQ(arriving.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(arriving[i], expected[i], 1e-6f);

  // The new camera has the whole display again, the canvas its mode and ray-caster; the old screen
  // is disposed of after the animation, and the copy is gone.
  ExpectRect(parts["Shop"].camera->rect(), {0, 0, 1, 1});
  EXPECT_EQ(parts["Shop"].canvas->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
  EXPECT_TRUE(parts["Shop"].canvas->GetComponent<engine::GraphicRaycaster>()->Enabled());
  EXPECT_EQ(transitions->CurrentTransition(), nullptr);
  // Unloading the old scene may still be under way when the change reports its end, so a few
  // frames pass before its camera is checked.
  Frames(2);
  EXPECT_FALSE(mainCamera);
  EXPECT_EQ(screens->CurrentScreenID(), "Shop");
}

// No scene is registered for "Missing", yet the change itself starts and returns true. The
// transition was prepared before the load failed and stays current, as the animation that would
// release it never ran.
TEST_F(SwipeChangeTest, AFailedLoadLeavesThePreparedTransitionForTheNextChange) {
  transitions->TransitionPresets.push_back({"Main", "Missing", swipe.get()});
  ASSERT_TRUE(screens->ChangeScreen("Main"));
  ASSERT_TRUE(RunUntil([&] { return !screens->IsChangingScreen(); }));
  engine::ScopedLogCapture log;
  ASSERT_TRUE(screens->ChangeScreen("Missing"));
  ASSERT_TRUE(RunUntil([&] { return !screens->IsChangingScreen(); }));
  const AScreenTransition* left = transitions->CurrentTransition();
  EXPECT_NE(left, nullptr);
  // The old screen is still up and untouched by the swipe.
  ExpectRect(parts["Main"].camera->rect(), {0, 0, 1, 1});
  ASSERT_TRUE(screens->ChangeScreen("Shop"));
  // ChangeScreen prepares the new transition before it returns. `left` is compared as an address
  // and not dereferenced, since its copy may already have been released.
  EXPECT_NE(transitions->CurrentTransition(), left);
  ASSERT_TRUE(RunUntil([&] { return !screens->IsChangingScreen(); }));
  EXPECT_EQ(screens->CurrentScreenID(), "Shop");
}

}  // namespace
