// Aiming through the interface's event system: a press, drags and a release on the aim area give
// the aim value and one aim result; lifting the finger over the cancel area cancels the shot.

#include "gameplay/aim/aim_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/root/zindle_game.h"
#include "tests/platform/engine/ui/ui_test_support.h"

namespace {

using namespace zindle;

// Plays a finger through press, move and lift on a canvas and reads back three shared variables
// plus the list of aim results. SetUp builds an aim area with a smaller cancel area lying inside
// it, and points both components at the same two flags, so AimInput's changes are what CancelAim
// reacts to. The helpers feed one pointer event and then run a frame, since the event system
// handles input during frames. Each finished drag must add one entry to results: true for a
// cancelled shot, false for a real one.
class AimTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    MakeEventSystem();
    canvas = MakeCanvas();
    // The area covers x 40 to 1040, so its centre is at x 540; a press there starts with no drag
    // offset.
    engine::Image* area = MakeImage("AimArea", Under(canvas), glm::vec2(40.0f, 0.0f), glm::vec2(1000.0f, 1920.0f));
    aim = area->GetGameObject()->AddComponent<AimInput>();
    aim->Bounds = area->rectTransform();
    aim->IsAiming = &isAiming;
    aim->IsAimCancelPending = &cancelPending;
    aim->CurrentAim = &currentAim;

    engine::Image* cancelImage = MakeImage("Cancel", Under(canvas), glm::vec2(840.0f, 1700.0f), glm::vec2(200.0f));
    cancelImage->GetGameObject()->AddComponent<engine::CanvasGroup>();
    // CancelAim is added and wired while its object is inactive, so code that runs on activation
    // finds its references already set.
    cancelImage->GetGameObject()->SetActive(false);
    cancel = cancelImage->GetGameObject()->AddComponent<CancelAim>();
    cancel->CanvasGroup = cancelImage->GetGameObject()->GetComponent<engine::CanvasGroup>();
    engine::GameObject* hover = engine::GameObject::Create("Hover", cancelImage->GetTransform());
    hoverGroup = hover->AddComponent<engine::CanvasGroup>();
    hoverGroup->SetAlpha(0.0f);  // the highlight starts hidden
    cancel->HoveredState = hover->AddComponent<CanvasGroupFader>();
    cancel->HoveredState->CanvasGroup = hoverGroup;
    cancel->IsAiming = &isAiming;
    cancelImage->GetGameObject()->SetActive(true);

    // The handler captures this fixture, so it must not be called once the test object is gone.
    ZindleGame::EventAggregator()->Register<EventAimResult>(
        EventHandler<EventAimResult>(this, engine::SlotId{1}, [this](EventAimResult& e) { results.push_back(e.Canceled); }));
    Frame();
  }

  void TearDown() override { DomainReloadHandler::OnRuntimeLoad(); }

  void Press(glm::vec2 p) {
    engine::Input::PointerDown(p);
    Frame();
  }
  void Move(glm::vec2 p) {
    engine::Input::PointerMove(p);
    Frame();
  }
  void Lift(glm::vec2 p) {
    engine::Input::PointerUp(p);
    Frame();
  }

  engine::Canvas* canvas = nullptr;
  AimInput* aim = nullptr;
  CancelAim* cancel = nullptr;
  engine::CanvasGroup* hoverGroup = nullptr;
  BoolVariable isAiming{"IsAiming", false};
  BoolVariable cancelPending{"IsAimCancelPending", false};
  FloatVariable currentAim{"CurrentAim", 0.0f};
  std::vector<bool> results;
};

TEST_F(AimTest, TheAimStartsAtZeroWhereverTheFingerPressesAndAnUnmovedReleaseShoots) {
  for (const float x : {140.0f, 540.0f, 990.0f}) {
    results.clear();
    // A stale aim is planted so that the zero expected below has to come from the new drag, not
    // from the starting value.
    currentAim.SetValue(0.7f);
    Press(glm::vec2(x, 900.0f));
    Move(glm::vec2(x, 960.0f));  // past the drag threshold, no sideways move
    EXPECT_TRUE(isAiming.Value()) << x;
    EXPECT_NEAR(currentAim.Value(), 0.0f, 1e-5f) << x;
    Lift(glm::vec2(x, 960.0f));
    EXPECT_FALSE(isAiming.Value()) << x;
    EXPECT_NEAR(currentAim.Value(), 0.0f, 1e-5f) << x;
    EXPECT_EQ(results, std::vector<bool>{false}) << x;
  }
}

TEST_F(AimTest, MovingRightLowersTheAimWithInvertAndTheValueClampsAtTheEdges) {
  struct Case {
    const char* what;
    bool invert;
    float toX;
    float expected;
  };
  // The press is at the centre, so there is no offset and the far targets lie well past the edges
  // at 40 and 1040. Unclamped, x 3000 would give a value far beyond 1.
  for (const Case& c : {Case{"far right, inverted", true, 3000.0f, -1.0f}, Case{"far left, inverted", true, -2000.0f, 1.0f},
                        Case{"far right, plain", false, 3000.0f, 1.0f}}) {
    aim->Invert = c.invert;
    Press(glm::vec2(540.0f, 900.0f));
    Move(glm::vec2(560.0f, 900.0f));
    const float small = currentAim.Value();
    // The sign flips with the case: inverted needs small below zero, plain needs -small below
    // zero, which means small above zero.
    EXPECT_LT(c.invert ? small : -small, 0.0f) << c.what << " (a small move to the right)";
    Move(glm::vec2(c.toX, 900.0f));
    EXPECT_FLOAT_EQ(currentAim.Value(), c.expected) << c.what;
    Lift(glm::vec2(c.toX, 900.0f));
  }
}

TEST_F(AimTest, TheDragOffsetDecaysSoTheFingerPositionBecomesTheAbsoluteAim) {
  // Pressed left of centre: the offset starts at 400 local units and shrinks by half of every
  // sideways pixel, so after enough movement the finger's own place decides.
  Press(glm::vec2(140.0f, 900.0f));
  // Ten moves between 140 and 340 cover up to 2000 pixels, enough to take off 1000 units where
  // only 400 have to go. The last one ends at 140 again.
  for (int i = 0; i < 10; ++i) {
    Move(glm::vec2(i % 2 == 0 ? 340.0f : 140.0f, 900.0f));
  }
  EXPECT_NEAR(aim->_dragOrigin, 0.0f, 1e-4f);
  Move(glm::vec2(290.0f, 900.0f));  // local x 250 of 1000: u = 0.25
  // The inverted mapping is 1 - 2u, so u = 0.25 gives 1 - 0.5 = 0.5: left of centre is positive.
  EXPECT_NEAR(currentAim.Value(), 0.5f, 1e-4f);
  Lift(glm::vec2(290.0f, 900.0f));
}

TEST_F(AimTest, LiftingOverTheCancelAreaCancelsAndKeepsTheLastAimFromOutside) {
  Press(glm::vec2(540.0f, 900.0f));
  Move(glm::vec2(640.0f, 900.0f));
  const float outside = currentAim.Value();
  // A zero here would make the later comparisons pass even if cancelling had reset the aim.
  ASSERT_NE(outside, 0.0f);
  // The cancel area spans 840 to 1040 by 1700 to 1900, so this is its middle. Following the finger
  // here would give about 1 - 2 * 0.9 = -0.8 instead of the roughly -0.2 kept from x 640.
  Move(glm::vec2(940.0f, 1800.0f));
  EXPECT_TRUE(cancelPending.Value());
  EXPECT_FLOAT_EQ(currentAim.Value(), outside);
  Lift(glm::vec2(940.0f, 1800.0f));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(cancelPending.Value());
  EXPECT_FALSE(isAiming.Value());
  EXPECT_FLOAT_EQ(currentAim.Value(), outside);

  // Leaving the area again before lifting shoots after all.
  results.clear();
  Press(glm::vec2(540.0f, 900.0f));
  Move(glm::vec2(940.0f, 1800.0f));
  Move(glm::vec2(600.0f, 900.0f));
  EXPECT_FALSE(cancelPending.Value());
  Lift(glm::vec2(600.0f, 900.0f));
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(AimTest, TheCancelAreaFadesInWhileAimingAndItsHighlightUnderTheFinger) {
  // With 0.1 s a frame, Frame(5) is exactly the fader's half second, and the single frame in Move
  // leaves a fade visibly unfinished.
  player.SetManualDelta(0.1f);
  auto* group = cancel->CanvasGroup.Get();
  // SetUp writes an alpha only to the highlight, so the area's own zero comes from the code under
  // test.
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->blocksRaycasts());
  Press(glm::vec2(540.0f, 900.0f));
  Move(glm::vec2(560.0f, 900.0f));
  // The flags switch at once; the alpha takes the fader's half second.
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_GT(group->alpha(), 0.0f);
  EXPECT_LT(group->alpha(), 1.0f);
  Frame(5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

  Move(glm::vec2(940.0f, 1800.0f));
  EXPECT_TRUE(cancel->IsHovered());
  EXPECT_LT(hoverGroup->alpha(), 1.0f);
  Frame(5);
  EXPECT_FLOAT_EQ(hoverGroup->alpha(), 1.0f);
  Move(glm::vec2(560.0f, 900.0f));
  EXPECT_FALSE(cancel->IsHovered());
  Frame(5);
  EXPECT_FLOAT_EQ(hoverGroup->alpha(), 0.0f);

  Lift(glm::vec2(560.0f, 900.0f));
  // Raycast blocking ends with the drag, ahead of the fade, so a half-faded area no longer takes
  // touches.
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_GT(group->alpha(), 0.0f) << "fading out";
  Frame(5);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

}  // namespace
