/*
 * Checks progress bars that keep a stored value, a displayed value and the images that show it.
 * The plain bar shows a new value at once; the animated and delta bars use an action on the
 * sequencer that carries the displayed value to the stored one during frames. Tests build a bar on
 * an inactive object, set its fields, call Wake and then compare fill amounts around stepped
 * frames. Interrupting a glide is the recurring concern: after a retarget, a jump, a stop or a
 * destruction, no older glide may go on writing to the fill.
 */
#include "view/progress/a_progress_bar_controller.h"
#include "view/progress/animated_progress_bar_controller.h"
#include "view/progress/basic_progress_bar_controller.h"
#include "view/progress/basic_progress_bar_view.h"
#include "view/progress/delta_progress_bar_color_controller.h"
#include "view/progress/delta_progress_bar_controller.h"
#include "view/progress/delta_progress_bar_view.h"
#include "view/progress/progress_bar_gradient_color_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/engine/ui/image.h"
#include "tests/support/view_scene_fixture.h"

namespace {

using zindle::AnimatedProgressBarController;
using zindle::AProgressBarController;
using zindle::BasicProgressBarController;
using zindle::BasicProgressBarView;
using zindle::DeltaProgressBarColorController;
using zindle::DeltaProgressBarController;
using zindle::DeltaProgressBarView;
using zindle::ProgressBarGradientColorController;

// The colours expected from a delta colour controller left at its own settings: green for a rise,
// red for a fall.
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kRed{1, 0, 0, 1};

class ProgressBarTest : public viewtest::SceneTest {
 protected:
  // A bar object with its view and fill image, inactive until Wake.
  template <class Bar>
  Bar* MakeBasicLike(float progress) {
    go = Inactive("bar");
    fill = go->AddComponent<engine::Image>();
    // Starts at 0 so that a fill equal to a non-zero progress after Wake proves that the bar wrote
    // it.
    fill->SetFillAmount(0.0f);
    auto* view = go->AddComponent<BasicProgressBarView>();
    view->FillImage = fill;
    Bar* bar = go->AddComponent<Bar>();
    bar->ProgressBarView = view;
    // Written straight to the field, which passes by the setter and with it the clamping, the
    // notification and any glide.
    bar->_progress = progress;
    bar->OnChangeEvent.Add({this, 1, [this](AProgressBarController*) { ++changes; }});
    return bar;
  }

  // Two fills hold the two ends of a change until the glide closes the gap. They sit on child
  // objects, while the view and the controller share the parent.
  DeltaProgressBarController* MakeDelta(float progress) {
    go = Inactive("delta");
    mainFill = engine::GameObject::Create("main", go->GetTransform())->AddComponent<engine::Image>();
    deltaFill = engine::GameObject::Create("delta", go->GetTransform())->AddComponent<engine::Image>();
    auto* view = go->AddComponent<DeltaProgressBarView>();
    view->MainFillImage = mainFill;
    view->DeltaFillImage = deltaFill;
    auto* bar = go->AddComponent<DeltaProgressBarController>();
    bar->ProgressBarView = view;
    bar->_progress = progress;
    bar->OnChangeEvent.Add({this, 1, [this](AProgressBarController*) { ++changes; }});
    return bar;
  }

  // The bar shows its first value on activation, so its fields have to be set before this call.
  void Wake() { go->SetActive(true); }

  engine::GameObject* go = nullptr;
  engine::Image* fill = nullptr;
  engine::Image* mainFill = nullptr;
  engine::Image* deltaFill = nullptr;
  // Counts the report at Wake as well and is not reset, so tests compare it with a number taken
  // earlier.
  int changes = 0;
};

// ---- the stored value ----

struct ClampCase {
  bool constrain;
  glm::vec2 range;
  float written;
  float stored;
};

TEST_F(ProgressBarTest, ProgressIsKeptWithinTheRangeOnlyWhileConstrained) {
  const ClampCase cases[] = {
      {true, {0, 1}, 1.4f, 1.0f}, {false, {0, 1}, 1.4f, 1.4f}, {true, {0, 1}, -0.5f, 0.0f},
      {true, {2, 5}, 1.0f, 2.0f}, {true, {2, 5}, 3.5f, 3.5f},
  };
  // With the range {2, 5} a written 1.0 is stored as 2.0 and 3.5 stays as it is; with Constrain
  // off, 1.4 survives a range that ends at 1.
  for (const ClampCase& c : cases) {
    // Each case gets a fresh bar, and go then points at the new object, so Wake activates that
    // one.
    auto* bar = MakeBasicLike<BasicProgressBarController>(0.0f);
    bar->Constrain = c.constrain;
    bar->Range = c.range;
    Wake();
    bar->Progress(c.written);
    EXPECT_FLOAT_EQ(bar->Progress(), c.stored) << c.written << " constrained " << c.constrain;
  }
}

TEST_F(ProgressBarTest, TheQuietStoreDoesNotNotify) {
  auto* bar = MakeBasicLike<BasicProgressBarController>(0.5f);
  Wake();
  const int before = changes;
  // Neither the handler nor the fill sees the 0.2: the fill keeps the 0.5 it was given at Wake.
  bar->SetProgress(0.2f);
  EXPECT_EQ(changes, before);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
}

// ---- the plain bar ----

TEST_F(ProgressBarTest, ThePlainBarShowsItsValueAtWakeAndFollowsAtOnce) {
  auto* bar = MakeBasicLike<BasicProgressBarController>(0.4f);
  std::vector<AProgressBarController*> senders;
  // Added before Wake, so the list catches two reports: one for the value shown at Wake and one
  // for the change to 0.7.
  bar->OnChangeEvent.Add({this, 2, [&](AProgressBarController* c) { senders.push_back(c); }});
  Wake();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
  bar->DisplayedProgress(0.7f);  // the displayed value is the progress itself
  EXPECT_FLOAT_EQ(bar->Progress(), 0.7f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
  EXPECT_EQ(senders, (std::vector<AProgressBarController*>{bar, bar}));
  bar->SetFIllColor(kRed);
  EXPECT_EQ(fill->color(), kRed);
}

// ---- the animated bar ----

TEST_F(ProgressBarTest, TheAnimatedBarWaitsOutItsDelayThenGlidesAndEndsOnTheValue) {
  auto* bar = MakeBasicLike<AnimatedProgressBarController>(0.5f);
  // The frame counts below depend on these numbers: two frames must fit into 0.25 s and the third
  // must pass it, and the frames after that must cover the glide of 1 s.
  bar->Delay = 0.25f;
  bar->Duration = 1.0f;
  bar->Ease = engine::Ease::Linear;
  Wake();
  ASSERT_FLOAT_EQ(fill->fillAmount(), 0.5f);

  bar->Progress(0.9f);
  EXPECT_FLOAT_EQ(bar->Progress(), 0.9f);
  // Stored and displayed value part here: 0.9 is stored at once, while the display stays at 0.5
  // until the delay is over.
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 0.5f);
  ASSERT_NE(bar->SequenceAction(), nullptr);
  EXPECT_EQ(bar->SequenceAction()->StringID(), "AnimProgress");
  ASSERT_EQ(sequencer->ImmediateActions().size(), 1u);

  Frames(2);  // the delay
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    seen.push_back(fill->fillAmount());
  }
  EXPECT_GT(seen.front(), 0.5f);
  EXPECT_LT(seen[3], 0.9f);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 0.9f);
  // A finished action must leave the sequencer, or it would stay listed with nothing left to do.
  EXPECT_TRUE(sequencer->ImmediateActions().empty());
}

TEST_F(ProgressBarTest, ANewValueDuringTheGlideRetargetsTheSameAction) {
  auto* bar = MakeBasicLike<AnimatedProgressBarController>(0.0f);
  Wake();
  bar->Progress(1.0f);
  auto action = bar->SequenceAction();
  Frames(3);
  // The bound on highest further down needs this to be at least 0.2: from a lower value the way to
  // the new target would climb past midway.
  const float midway = bar->DisplayedProgress();
  ASSERT_GT(midway, 0.0f);
  ASSERT_LT(midway, 1.0f);
  bar->Progress(0.2f);
  // The same object and still one entry: a second action in the list would write to the same fill
  // as the first.
  EXPECT_EQ(bar->SequenceAction(), action);
  EXPECT_EQ(sequencer->ImmediateActions().size(), 1u);
  float highest = 0.0f;
  for (int i = 0; i < 12; ++i) {
    Frames(1);
    highest = std::max(highest, bar->DisplayedProgress());
  }
  EXPECT_LE(highest, midway);  // it turned back at once, never reaching the old target
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 0.2f);

  // Once the sequencer has let the finished action go, the next change hands it over again.
  Frames(1);
  ASSERT_TRUE(sequencer->ImmediateActions().empty());
  bar->Progress(0.6f);
  EXPECT_EQ(bar->SequenceAction(), action);
  EXPECT_EQ(sequencer->ImmediateActions().size(), 1u);
  Frames(12);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.6f);
}

// Left running, the glide would go on to its earlier target: the fill would settle at 1 while
// Progress() reads 0.3, and nothing would bring them together until the next change.
TEST_F(ProgressBarTest, JumpingShowsTheValueAtOnceAndStopsTheGlide) {
  auto* bar = MakeBasicLike<AnimatedProgressBarController>(0.0f);
  Wake();
  bar->Progress(1.0f);
  Frames(3);
  bar->JumpToProgress(0.3f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
  // Enough frames for the old glide to have arrived at 1 had it survived the jump.
  Frames(12);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 0.3f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
}

TEST_F(ProgressBarTest, AGlideStartedRightAfterAJumpServesItsWholeDelay) {
  auto* bar = MakeBasicLike<AnimatedProgressBarController>(0.0f);
  bar->Delay = 0.25f;
  Wake();
  bar->Progress(1.0f);
  Frames(3);
  bar->JumpToProgress(0.2f);
  bar->Progress(0.8f);  // the stopped action has not left the sequencer yet
  // Three frames already went past the 0.25 s delay of the first glide, so time carried over from
  // it would move the fill within these two frames.
  Frames(2);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.2f);
  Frames(1);
  EXPECT_GT(fill->fillAmount(), 0.2f);
  Frames(12);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.8f);
  Frames(1);
  EXPECT_TRUE(sequencer->ImmediateActions().empty());
}

TEST_F(ProgressBarTest, WithoutASequencerTheFillStaysButTheChangeIsReported) {
  // Removed before the bar is built and woken, so the bar has no sequencer to find at any point.
  zindle::AGame::UnregisterService<zindle::ISequencer>();
  auto* bar = MakeBasicLike<AnimatedProgressBarController>(0.5f);
  Wake();
  const int before = changes;
  bar->Progress(0.8f);
  // Listeners hear of the stored value even though nothing moves the display, so the fill may
  // differ from Progress() for good.
  EXPECT_EQ(changes, before + 1);
  Frames(20);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
}

// ---- the delta bar ----

struct DeltaCase {
  float from;
  float to;
  DeltaProgressBarView::BarMode mode;
  float mainAtOnce;
  float deltaAtOnce;
  bool mainMoves;  // else the delta fill moves
};

// A rise from 0.5 to 0.8 sends the delta fill ahead to 0.8 and lets the main fill catch up. A fall
// from 0.8 to 0.3 drops the main fill to 0.3 and lets the delta fill sink after it. In both cases
// the two fills meet on the target.
TEST_F(ProgressBarTest, TheDeltaBarShowsTheChangeThenClosesTheGap) {
  const DeltaCase cases[] = {
      {0.5f, 0.8f, DeltaProgressBarView::BarMode::Increasing, 0.5f, 0.8f, true},
      {0.8f, 0.3f, DeltaProgressBarView::BarMode::Decreasing, 0.3f, 0.8f, false},
  };
  for (const DeltaCase& c : cases) {
    auto* bar = MakeDelta(c.from);
    Wake();
    bar->Progress(c.to);
    auto* view = bar->ProgressBarView.Get();
    EXPECT_EQ(view->CurrentMode(), c.mode);
    EXPECT_FLOAT_EQ(mainFill->fillAmount(), c.mainAtOnce);
    EXPECT_FLOAT_EQ(deltaFill->fillAmount(), c.deltaAtOnce);
    Frames(1);  // inside the 0.2 s delay
    EXPECT_FLOAT_EQ(mainFill->fillAmount(), c.mainAtOnce);
    EXPECT_FLOAT_EQ(deltaFill->fillAmount(), c.deltaAtOnce);
    // Five frames in total: past the delay but short of the end, so the moving fill must lie
    // strictly between the two values.
    Frames(4);
    engine::Image* moving = c.mainMoves ? mainFill : deltaFill;
    engine::Image* still = c.mainMoves ? deltaFill : mainFill;
    const float mid = moving->fillAmount();
    EXPECT_GT(mid, std::min(c.from, c.to));
    EXPECT_LT(mid, std::max(c.from, c.to));
    Frames(12);
    EXPECT_FLOAT_EQ(moving->fillAmount(), c.to);
    EXPECT_FLOAT_EQ(still->fillAmount(), c.to);
    // Takes this case's bar away before the next one is built, so the two do not run side by side.
    engine::DestroyImmediate(go);
  }
}

TEST_F(ProgressBarTest, ADeltaBelowTheMinimumIsShownAtOnce) {
  auto* bar = MakeDelta(0.5f);
  Wake();
  bar->Progress(0.505f);
  // A step of 0.005 is too small for a glide, so no action is created and the main fill goes
  // straight to the value.
  EXPECT_EQ(bar->SequenceAction(), nullptr);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 0.505f);
  EXPECT_FLOAT_EQ(mainFill->fillAmount(), 0.505f);
}

TEST_F(ProgressBarTest, ASmallStepDuringAGlideStopsTheOlderGlide) {
  auto* bar = MakeDelta(0.0f);
  // Without a delay the four frames below already move the bar.
  bar->Delay = 0.0f;
  Wake();
  bar->Progress(1.0f);
  Frames(4);
  const float shown = bar->DisplayedProgress();
  ASSERT_GT(shown, 0.0f);
  // Shows that the first glide still has a way to go, and leaves room below 1 for another 0.005.
  ASSERT_LT(shown, 0.99f);
  // The small step starts no glide that could replace the running one, so the older glide has to
  // be stopped, or it would carry the bar on to 1.
  bar->Progress(shown + 0.005f);
  Frames(12);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), shown + 0.005f);
  EXPECT_FLOAT_EQ(mainFill->fillAmount(), shown + 0.005f);
}

TEST_F(ProgressBarTest, AStaticChangeStaysSplitUntilAnimationIsSwitchedOnAgain) {
  auto* bar = MakeDelta(0.5f);
  Wake();
  // Splits the fills into 0.5 and 0.8 without starting a glide, although Animate() stays true.
  bar->SetStaticProgress(0.8f);
  EXPECT_TRUE(bar->Animate());
  EXPECT_FLOAT_EQ(bar->StaticProgress(), 0.8f);
  Frames(20);
  EXPECT_FLOAT_EQ(mainFill->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(deltaFill->fillAmount(), 0.8f);

  // Animation is already on, so it goes off first to make switching it on a real change; that
  // change sends the main fill from 0.5 to 0.8.
  bar->SetAnimate(false);
  bar->SetAnimate(true);
  Frames(20);
  EXPECT_FLOAT_EQ(mainFill->fillAmount(), 0.8f);
}

TEST_F(ProgressBarTest, SwitchingAnimationOffStopsTheGlideWhereItIs) {
  auto* bar = MakeDelta(0.0f);
  bar->Delay = 0.0f;
  Wake();
  bar->Progress(1.0f);
  Frames(3);
  bar->SetAnimate(false);
  const float shown = bar->DisplayedProgress();
  Frames(10);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), shown);
  // Animation is still switched off here. StartAnimation runs the glide all the same, towards the
  // stored target of 1, which the stop left alone.
  bar->StartAnimation();
  Frames(12);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 1.0f);
}

TEST_F(ProgressBarTest, ChangeAndDeltaSetTheStartAndTheTarget) {
  auto* bar = MakeDelta(0.0f);
  // Off before Wake, so the values set below stand still and can be read as the two ends of a
  // change.
  bar->SetAnimate(false);
  Wake();
  bar->SetProgressChange(0.2f, 0.6f);
  EXPECT_FLOAT_EQ(bar->Progress(), 0.6f);
  EXPECT_FLOAT_EQ(bar->DisplayedProgress(), 0.2f);
  EXPECT_FLOAT_EQ(mainFill->fillAmount(), 0.2f);
  EXPECT_FLOAT_EQ(deltaFill->fillAmount(), 0.6f);
  // The second argument is a difference: 0.7 - 0.4 gives the target 0.3. As this is a fall, the
  // main fill shows the target and the delta fill the start, the reverse of the rise above.
  bar->SetProgressDelta(0.7f, -0.4f);
  EXPECT_FLOAT_EQ(bar->Progress(), 0.3f);
  EXPECT_FLOAT_EQ(mainFill->fillAmount(), 0.3f);
  EXPECT_FLOAT_EQ(deltaFill->fillAmount(), 0.7f);
}

TEST_F(ProgressBarTest, AnUnknownBarModeIsRefused) {
  auto* view = engine::GameObject::Create("v")->AddComponent<DeltaProgressBarView>();
  // Matches no mode and is written straight to the field; the view has to throw instead of picking
  // one of the fills.
  view->_currentMode = static_cast<DeltaProgressBarView::BarMode>(7);
  EXPECT_THROW(view->SetDeltaProgress(0.5f), std::out_of_range);
}

// ---- colour companions ----

TEST_F(ProgressBarTest, TheDeltaFillIsColouredByTheDirectionOfTheChange) {
  auto* bar = MakeDelta(0.5f);
  go->AddComponent<DeltaProgressBarColorController>();
  Wake();
  bar->Progress(0.9f);
  EXPECT_EQ(deltaFill->color(), kGreen);
  // No frame has run since the first change, so the display is still at 0.5; 0.1 is a fall from
  // there as well as from 0.9.
  bar->Progress(0.1f);
  EXPECT_EQ(deltaFill->color(), kRed);
}

TEST_F(ProgressBarTest, TheGradientUsesTheSquareOfTheShownShare) {
  auto* bar = MakeBasicLike<BasicProgressBarController>(0.5f);
  auto* gradient = go->AddComponent<ProgressBarGradientColorController>();
  // Black to white makes each colour channel equal to the blend factor: a share of 0.5 squares to
  // 0.25.
  gradient->EmptyColor = {0, 0, 0, 1};
  gradient->FullColor = {1, 1, 1, 1};
  Wake();
  EXPECT_EQ(fill->color(), glm::vec4(0.25f, 0.25f, 0.25f, 1.0f));
  bar->Progress(1.0f);
  EXPECT_EQ(fill->color(), glm::vec4(1, 1, 1, 1));
  // A share above 1 is held at the full colour; its square, 4, would overshoot it.
  EXPECT_EQ(gradient->GetColor(2.0f), glm::vec4(1, 1, 1, 1));
  bar->Range = {0.0f, 0.0f};
  bar->Progress(0.0f);  // 0 / 0
  const glm::vec4 c = fill->color();
  // An empty range has no share to compute, and a NaN from the division would spread through the
  // blend into the channels.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(c[i]));
}

// ---- lifetime ----

TEST_F(ProgressBarTest, ADestroyedBarTakesItsGlideWithIt) {
  auto* bar = MakeBasicLike<AnimatedProgressBarController>(0.0f);
  Wake();
  bar->Progress(1.0f);
  Frames(3);
  const int before = changes;
  engine::Destroy(go);
  Frames(1);  // destroyed at the end of this frame
  const int atDestroy = changes;
  // The glide may still report progress in the frame that ends with the destruction, so the count
  // may rise up to here and must stand still afterwards.
  EXPECT_GE(atDestroy, before);
  Frames(12);
  EXPECT_EQ(changes, atDestroy);
  EXPECT_TRUE(sequencer->ImmediateActions().empty());
  // Counts active tweens in general, so a tween that outlived its action would show here even with
  // the sequencer empty.
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 0);
}

TEST_F(ProgressBarTest, ACompanionRemovedAloneIsNotCalledAgain) {
  auto* bar = MakeDelta(0.5f);
  auto* colours = go->AddComponent<DeltaProgressBarColorController>();
  Wake();
  engine::DestroyImmediate(colours);
  // Blue is neither of the controller's colours, so a handler left behind would show by turning
  // the fill green for the rise to 0.9.
  deltaFill->SetColor({0, 0, 1, 1});
  bar->Progress(0.9f);
  EXPECT_EQ(deltaFill->color(), glm::vec4(0, 0, 1, 1));
}

}  // namespace
