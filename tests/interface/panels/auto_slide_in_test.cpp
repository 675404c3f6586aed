/*
 * Checks how drivers stagger a panel's slides by its place on the canvas, and when they send it in
 * or out. The fixture wakes panel and driver together, and the driver then writes both delays to
 * the panel, where the stagger tests read them back. The event tests add a level manager and two
 * shared variables, play named steps through the game's event bus and compare the panel's target
 * state after each one. The fixture's panel pointer follows the latest panel made.
 */
#include "interface/panels/auto_slide_in.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/variables/variables.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_request_menu.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "interface/panels/slide_in.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::AutoSlideInOnLevelStart;
using zindle::AutoSlideInView;
using zindle::AutoSlideOutWhileAiming;
using zindle::BaseAutoSlideIn;
using zindle::SlideInHorizontal;
using zindle::SlideState;

// The extra delay lengthens the slide-in alone, on top of the share that comes from the position.
class ExtraDelay : public BaseAutoSlideIn {
 public:
  float AdditionalSlideInDelay() const override { return 0.3f; }
};

// Panels on an overlay canvas (1080 x 1920) below the fixture's parent view. A panel is a
// 100 x 100 rectangle whose centre sits at its anchor point; the driver is on the panel's object.
class AutoSlideInTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    auto* canvasObject = engine::GameObject::Create("Canvas", parentObject->GetTransform());
    canvasObject->AddComponent<engine::Canvas>();
    canvas = canvasObject->GetTransform();
  }

  // Built inactive so that the rectangle and the driver's link are in place before anything wakes:
  // the driver measures the position and sets the delays on waking, and without its panel it would
  // have nothing to set them on.
  template <class D>
  D* MakeDriven(glm::vec2 anchor, glm::vec2 offset = glm::vec2(0.0f), engine::Transform* under = nullptr) {
    auto* go = Inactive("panel", under != nullptr ? under : canvas);
    auto* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta({100.0f, 100.0f});
    rt->SetAnchoredPosition(offset);
    panel = go->AddComponent<SlideInHorizontal>();
    D* driver = go->AddComponent<D>();
    driver->SlideIn = panel;
    go->SetActive(true);
    return driver;
  }

  engine::Transform* canvas = nullptr;
  SlideInHorizontal* panel = nullptr;
};

// ---- stagger ----

TEST_F(AutoSlideInTest, DelaysFollowWhereThePanelSitsOnTheCanvas) {
  struct Case {
    const char* name;
    glm::vec2 anchor;
    glm::vec2 offset;
    float in, out;
  };
  // The slide-in delay grows by 0.12 s from left to right and by 0.33 s from top to bottom; the
  // slide-out gets the rest of 0.45 s. The centre has 0.06 + 0.165 = 0.225 both ways, the top
  // right 0.12 in and 0.33 out. A panel outside the corner is held to the corner's values, so no
  // delay turns negative.
  const Case cases[] = {
      {"top left", {0.0f, 1.0f}, {0.0f, 0.0f}, 0.0f, 0.45f},
      {"bottom right", {1.0f, 0.0f}, {0.0f, 0.0f}, 0.45f, 0.0f},
      {"centre", {0.5f, 0.5f}, {0.0f, 0.0f}, 0.225f, 0.225f},
      {"top right", {1.0f, 1.0f}, {0.0f, 0.0f}, 0.12f, 0.33f},
      {"beyond the top left", {0.0f, 1.0f}, {-400.0f, 300.0f}, 0.0f, 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDriven<BaseAutoSlideIn>(c.anchor, c.offset);
    EXPECT_NEAR(panel->SlideInDelay(), c.in, 1e-5f);
    EXPECT_NEAR(panel->SlideOutDelay(), c.out, 1e-5f);
  }
}

TEST_F(AutoSlideInTest, TheMultipliersAndTheExtraDelayShapeTheSpread) {
  MakeDriven<AutoSlideInView>({1.0f, 0.0f});
  EXPECT_NEAR(panel->SlideInDelay(), 1.0f, 1e-5f);
  EXPECT_NEAR(panel->SlideOutDelay(), 0.0f, 1e-5f);

  auto* driver = MakeDriven<BaseAutoSlideIn>({0.0f, 0.0f});
  // The delays were computed on waking, so new multipliers need another InitDelays. The bottom
  // left is 0 across and 1 down: 0 * 1 + 1 * 2 = 2 in, and 1 * 1 + 0 * 2 = 1 out.
  driver->DefaultMultiplierByAxis = {1.0f, 2.0f};
  driver->InitDelays();
  EXPECT_NEAR(panel->SlideInDelay(), 2.0f, 1e-5f);
  EXPECT_NEAR(panel->SlideOutDelay(), 1.0f, 1e-5f);

  MakeDriven<ExtraDelay>({0.0f, 1.0f});
  EXPECT_NEAR(panel->SlideInDelay(), 0.3f, 1e-5f);
  EXPECT_NEAR(panel->SlideOutDelay(), 0.45f, 1e-5f);
}

TEST_F(AutoSlideInTest, AnEmptyCanvasCountsAsItsTopLeftCorner) {
  auto* nested = engine::GameObject::Create("nested", canvas);
  nested->AddComponent<engine::Canvas>();
  // A canvas without size offers nothing to measure a share against. Bottom right would normally
  // give 0.45 in and 0 out, but here the values are swapped.
  engine::RectTransform::Ensure(nested)->SetSizeDelta({0.0f, 0.0f});
  MakeDriven<BaseAutoSlideIn>({1.0f, 0.0f}, {0.0f, 0.0f}, nested->GetTransform());
  EXPECT_NEAR(panel->SlideInDelay(), 0.0f, 1e-5f);
  EXPECT_NEAR(panel->SlideOutDelay(), 0.45f, 1e-5f);
}

TEST_F(AutoSlideInTest, ADriverWithoutAPanelOrACanvasWakesQuietly) {
  auto* loose = Inactive("loose");
  engine::RectTransform::Ensure(loose);
  auto* looseDriver = loose->AddComponent<BaseAutoSlideIn>();
  loose->SetActive(true);
  EXPECT_FALSE(looseDriver->SlideIn);

  auto* outside = Inactive("outside");
  engine::RectTransform::Ensure(outside);
  auto* outsidePanel = outside->AddComponent<SlideInHorizontal>();
  // With no canvas above the panel there is no position to judge, so the driver must leave this
  // delay as it was set.
  outsidePanel->SetSlideInDelay(0.7f);
  auto* outsideDriver = outside->AddComponent<BaseAutoSlideIn>();
  outsideDriver->SlideIn = outsidePanel;
  outside->SetActive(true);
  EXPECT_FLOAT_EQ(outsidePanel->SlideInDelay(), 0.7f);
}

// ---- sliding in with the view ----

TEST_F(AutoSlideInTest, AViewDriverSlidesThePanelInEveryTimeTheViewShows) {
  auto* driver = MakeDriven<AutoSlideInView>({0.0f, 1.0f});
  const glm::vec2 in = panel->InPosition();
  const glm::vec2 out = panel->OutPosition();
  ASSERT_NE(in, out);

  // Showing first jumps the panel out and then starts the slide, so the target is already In while
  // the panel still stands out. Top left has no delay, so half a second is enough.
  Show();
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), out);
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);
  Seconds(0.5f);
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), in);

  Hide();
  // Long enough for a slide-out to show, had hiding started one.
  Seconds(1.0f);
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), in);

  Show();
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), out);
  Seconds(0.5f);
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), in);
  EXPECT_TRUE(driver->IsVisible());
}

// ---- the event drivers ----

class EventDriverTest : public AutoSlideInTest {
 protected:
  // The manager stays inactive until it has its stage variable. The fixture keeps the same
  // variable, so a step can change the manager's stage.
  void SetUp() override {
    AutoSlideInTest::SetUp();
    aiming = engine::Resources::RegisterAsset("IsAiming", std::make_unique<zindle::BoolVariable>("IsAiming"));
    stage = engine::Resources::RegisterAsset("CurrentStageIndex", std::make_unique<zindle::IntVariable>("CurrentStageIndex"));
    auto* go = Inactive("LevelManager");
    auto* manager = go->AddComponent<zindle::LevelManager>();
    manager->_currentStageIndex = stage;
    go->SetActive(true);
  }

  template <class D>
  D* MakeEventDriver() {
    // The driver has already woken when it gets the aiming variable, so the link must be made
    // before the frame below, in which the driver starts.
    D* driver = MakeDriven<D>({0.0f, 1.0f});
    driver->IsAiming = aiming;
    // Drivers begin at their start, in the next frame.
    Frames(1);
    return driver;
  }

  static zindle::EventAggregator& Bus() { return *zindle::ZindleGame::EventAggregator(); }

  // One step of play, as the game would report it.
  struct Step {
    const char* what;
    SlideState expected;
  };

  // Turns a step's name into an event or a variable change. A shot and a cancel are the same event
  // but for the last argument, true for a cancelled aim, and both carry the stage held at that
  // moment. A mistyped name fails the test instead of passing as a step without effect.
  void Do(const std::string& what) {
    if (what == "level changed") {
      Bus().Trigger(zindle::EventLevelChanged(0, nullptr));
    } else if (what == "restarted") {
      Bus().Trigger(zindle::EventLevelRestarted());
    } else if (what == "menu") {
      Bus().Trigger(zindle::EventRequestMenu());
    } else if (what == "stage reset") {
      Bus().Trigger(zindle::EventResetStage(nullptr));
    } else if (what == "aim") {
      aiming->SetValue(true);
    } else if (what == "release") {
      aiming->SetValue(false);
    } else if (what == "shot") {
      Bus().Trigger(zindle::EventAimResult(nullptr, 0, stage->Value(), false));
    } else if (what == "cancel") {
      Bus().Trigger(zindle::EventAimResult(nullptr, 0, stage->Value(), true));
    } else if (what == "stage 0") {
      stage->SetValue(0);
    } else if (what == "stage 1") {
      stage->SetValue(1);
    } else {
      FAIL() << "unknown step " << what;
    }
  }

  // The state is compared before the next frame, so the driver has to react within the trigger or
  // value change itself. Slides are not waited out between steps.
  void Play(const std::vector<Step>& script) {
    for (const Step& s : script) {
      Do(s.what);
      EXPECT_EQ(panel->CurrentTargetState, s.expected) << "after " << s.what;
      Frames(1);
    }
  }

  zindle::BoolVariable* aiming = nullptr;
  zindle::IntVariable* stage = nullptr;
};

TEST_F(EventDriverTest, TheLevelStartDriverKeepsPanelsAwayOnceTheFirstStageIsPlayed) {
  MakeEventDriver<AutoSlideInOnLevelStart>();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), panel->OutPosition());
  // Aiming or shooting sends the panel out, and letting go does not return it. A cancelled aim
  // does in stage 0 but not in stage 1. A level change, a restart or a menu request brings it in;
  // changing the stage variable alone moves nothing.
  Play({
      {"level changed", SlideState::In},
      {"aim", SlideState::Out},
      {"release", SlideState::Out},
      {"cancel", SlideState::In},  // stage 0: the panels come back
      {"aim", SlideState::Out},
      {"shot", SlideState::Out},
      {"stage 1", SlideState::Out},
      {"cancel", SlideState::Out},  // a later stage: they stay away
      {"stage reset", SlideState::Out},
      {"restarted", SlideState::In},
      {"shot", SlideState::Out},
      {"menu", SlideState::In},
      {"release", SlideState::In},  // letting go is not a reason to come or leave
      {"aim", SlideState::Out},
      {"stage 0", SlideState::Out},
      {"menu", SlideState::In},
      {"shot", SlideState::Out},
      {"level changed", SlideState::In},
  });
  Seconds(1.0f);
  EXPECT_EQ(panel->RectTransform()->anchoredPosition(), panel->InPosition());
}

TEST_F(EventDriverTest, TheAimingDriverBringsPanelsBackAfterEveryStage) {
  MakeEventDriver<AutoSlideOutWhileAiming>();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  // Unlike the level start driver, this one also comes in on a stage reset and on an aim cancelled
  // in stage 1.
  Play({
      {"stage reset", SlideState::In},
      {"aim", SlideState::Out},
      {"shot", SlideState::Out},
      {"release", SlideState::Out},
      {"stage 1", SlideState::Out},
      {"stage reset", SlideState::In},
      {"aim", SlideState::Out},
      {"cancel", SlideState::In},  // any stage
      {"shot", SlideState::Out},
      {"level changed", SlideState::In},
      {"shot", SlideState::Out},
      {"restarted", SlideState::In},
      {"shot", SlideState::Out},
      {"menu", SlideState::In},
      {"release", SlideState::In},
      {"aim", SlideState::Out},
      {"stage reset", SlideState::In},
  });
}

TEST_F(EventDriverTest, WithoutALevelManagerTheCancelledAimsOwnStageDecides) {
  auto* driver = MakeEventDriver<AutoSlideInOnLevelStart>();
  (void)driver;
  // With the manager gone, the stage can come only from the event: 1 leaves the panel out, where
  // it began, and 0 brings it in.
  engine::DestroyImmediate(zindle::LevelManager::Instance()->GetGameObject());
  Bus().Trigger(zindle::EventAimResult(nullptr, 0, 1, true));
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  Bus().Trigger(zindle::EventAimResult(nullptr, 0, 0, true));
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);
}

TEST_F(EventDriverTest, TheCancelledAimsOwnStageDecidesWhateverTheLevelManagerHolds) {
  MakeEventDriver<AutoSlideInOnLevelStart>();
  // The manager has moved on to stage 1; the aim was taken in stage 0.
  stage->SetValue(1);
  Bus().Trigger(zindle::EventAimResult(nullptr, 0, 0, true));
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);

  // The shot puts the panel out again so that the swapped case, manager in stage 0 and aim in
  // stage 1, would show a wrong return.
  Bus().Trigger(zindle::EventAimResult(nullptr, 0, 0, false));
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  stage->SetValue(0);
  Bus().Trigger(zindle::EventAimResult(nullptr, 0, 1, true));
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
}

TEST_F(EventDriverTest, ADestroyedDriverHearsNothingMore) {
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "level start" : "while aiming");
    BaseAutoSlideIn* driver = kind == 0 ? static_cast<BaseAutoSlideIn*>(MakeEventDriver<AutoSlideInOnLevelStart>())
                                        : static_cast<BaseAutoSlideIn*>(MakeEventDriver<AutoSlideOutWhileAiming>());
    // The panel sits on the same object and goes with it, so the steps below use Do; Play would
    // read the destroyed panel.
    engine::DestroyImmediate(driver->GetGameObject());
    EXPECT_EQ(aiming->OnValueChanged.Count(), 0);
    for (const char* what : {"level changed", "restarted", "menu", "stage reset", "shot", "cancel", "aim"}) Do(what);
    // These counts take in the whole bus at normal priority, so nothing else in the fixture may
    // listen there either.
    EXPECT_EQ(Bus().GetHandlers<zindle::EventLevelChanged>(zindle::HandlerPriority::Normal)->Items.size(), 0u);
    EXPECT_EQ(Bus().GetHandlers<zindle::EventAimResult>(zindle::HandlerPriority::Normal)->Items.size(), 0u);
    EXPECT_EQ(Bus().GetHandlers<zindle::EventRequestMenu>(zindle::HandlerPriority::Normal)->Items.size(), 0u);
    EXPECT_EQ(Bus().GetHandlers<zindle::EventLevelRestarted>(zindle::HandlerPriority::Normal)->Items.size(), 0u);
    // The last step left the variable true; the second kind of driver must start from not aiming.
    aiming->SetValue(false);
  }
}

}  // namespace
