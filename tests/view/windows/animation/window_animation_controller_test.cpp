// The segment controller: the frame delay before the segments start, the shared count of reports,
// the order of callback and signal, finishing, and the animator bridge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "tests/view/windows/animation/window_animation_fixture.h"
#include "view/windows/animation/a_window_animation_segment.h"
#include "view/windows/animation/window_animation_bridge.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/animation/window_animation_state.h"

namespace {

using windowanimtest::Events;
using zindle::WindowAnimationBridge;
using zindle::WindowAnimationController;
using zindle::WindowAnimationState;

// A segment the test reports for by hand; it writes what it is asked into the shared list.
class FakeSegment : public zindle::AWindowAnimationSegment {
 public:
  // Both jumps write the state themselves and report nothing, so a test sees a jump only in the
  // shared list and in the state.
  void SetToClosedState() override {
    Add("closed look");
    _windowAnimationState = WindowAnimationState::Closed;
  }
  void SetToOpenedState() override {
    Add("opened look");
    _windowAnimationState = WindowAnimationState::Opened;
  }
  // The request and its frame are recorded before the refusal is checked, so a refusing segment
  // still counts in Started(). Only an accepted start moves the state to Opening, and it stays
  // there until the test calls OnOpenAnimationFinished.
  bool StartOpenAnimation() override {
    Add("start open");
    startFrame = engine::Player::Current()->FrameCount();
    if (refuse) return false;
    _windowAnimationState = WindowAnimationState::Opening;
    return true;
  }
  bool StartCloseAnimation() override {
    Add("start close");
    if (refuse) return false;
    _windowAnimationState = WindowAnimationState::Closing;
    return true;
  }
  // Only logs: the state stays as it was and no report follows, so whoever finishes this segment
  // still has to wait for a report made by hand.
  void FinishAnimation() override { Add("finish"); }

  // The list is attached after AddComponent has returned, so anything asked of the segment before
  // that is dropped instead of going through a null pointer.
  void Add(const std::string& what) {
    if (events != nullptr) events->push_back(label + " " + what);
  }

  std::string label;
  Events* events = nullptr;
  // Makes both starts return false after they have been logged; the state then stays as it was.
  bool refuse = false;
  std::uint64_t startFrame = 0;
};

// Keeps two lists apart: the inherited events holds callbacks and signals, segmentEvents holds
// what the segments were asked to do. Order is checked within each list, not between the two.
class SegmentControllerTest : public windowanimtest::WindowAnimationTest {
 protected:
  // A window object with a controller over n fake segments, awake and listened to.
  WindowAnimationController* Make(int n, int delay = 2) {
    window = engine::GameObject::Create("window");
    // The window is put together while inactive, so the controller becomes active only when its
    // delay and its segments are already in place.
    window->SetActive(false);
    for (int i = 0; i < n; ++i) {
      auto* s = engine::GameObject::Create("part" + std::to_string(i), window->GetTransform())
                    ->AddComponent<FakeSegment>();
      s->label = "s" + std::to_string(i);
      s->events = &segmentEvents;
      // Make only appends here. A test that calls it twice must clear the vector first, or the new
      // controller would also be given the segments of the earlier window.
      segments.push_back(s);
    }
    controller = window->AddComponent<WindowAnimationController>();
    controller->OpenAnimationFramesDelay = delay;
    for (auto* s : segments) controller->AnimationSegments.emplace_back(s);
    window->SetActive(true);
    Listen(controller);
    return controller;
  }

  // Counts log entries, not segments: "s0 start open" matches, "s0 start close" does not. Clearing
  // segmentEvents sets the count back to zero.
  int Started() const {
    int n = 0;
    for (const auto& e : segmentEvents) n += e.ends_with("start open") ? 1 : 0;
    return n;
  }

  engine::GameObject* window = nullptr;
  WindowAnimationController* controller = nullptr;
  std::vector<FakeSegment*> segments;
  Events segmentEvents;
};

TEST_F(SegmentControllerTest, ThreeSegmentsStartTwoFramesLaterAndTheOpeningEndsWithTheThirdReport) {
  Make(3);
  EXPECT_TRUE(controller->IsOpened());
  // Read before the start call, so the frame each segment records can be checked as a distance
  // from it.
  const auto start = Frame();
  EXPECT_TRUE(controller->StartOpenAnimation(Note("callback")));
  // The closed look is applied inside the start call, two frames ahead of the segments' own start,
  // and the state is already Opening during that wait.
  EXPECT_EQ(segmentEvents, (Events{"s0 closed look", "s1 closed look", "s2 closed look"}));
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Opening);
  EXPECT_TRUE(controller->IsAnimating());

  Frames(1);
  EXPECT_EQ(Started(), 0);
  Frames(1);
  ASSERT_EQ(Started(), 3);
  for (auto* s : segments) EXPECT_EQ(s->startFrame, start + 2);

  // The reports come in the order 0, 2, 1, so the end hangs on the number of reports and not on
  // the last segment in the list. After two of three nothing has been raised yet.
  segments[0]->OnOpenAnimationFinished();
  segments[2]->OnOpenAnimationFinished();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Opening);
  segments[1]->OnOpenAnimationFinished();
  // An opening runs its callback before the signal; a closing does it the other way round.
  EXPECT_EQ(events, (Events{"callback", "open signal"}));
  EXPECT_TRUE(controller->IsOpened());
  EXPECT_FALSE(controller->IsAnimating());
}

TEST_F(SegmentControllerTest, TheFrameDelayDecidesWhenTheSegmentsStart) {
  struct Case {
    int delay;
    int framesUntilStart;  // 0: within the call
  };
  // Zero and negative delays both start the segments within the call. A delay of 3 gives two
  // frames without a start and then the start on the third.
  for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    // Each case builds another window, so the segments and entries of the case before must go
    // first; otherwise Started() would count both.
    segments.clear();
    segmentEvents.clear();
    Make(2, c.delay);
    const auto start = Frame();
    // A null callback is accepted; the segments start all the same.
    controller->StartOpenAnimation(nullptr);
    if (c.framesUntilStart > 0) {
      EXPECT_EQ(Started(), 0);
      // Stops one frame short of the start. For a delay of 1 that is zero frames, and the next
      // single frame brings the start.
      Frames(c.framesUntilStart - 1);
      EXPECT_EQ(Started(), 0);
      Frames(1);
    }
    ASSERT_EQ(Started(), 2);
    EXPECT_EQ(segments[0]->startFrame, start + static_cast<std::uint64_t>(c.framesUntilStart));
  }
}

// With no segments there is no report to wait for, so the end comes inside the call although Make
// leaves the frame delay at 2. The expected lists also show the opposite order of callback and
// signal in the two directions.
TEST_F(SegmentControllerTest, WithoutSegmentsBothDirectionsEndInsideTheStartCall) {
  Make(0);
  controller->StartOpenAnimation(Note("open callback"));
  EXPECT_EQ(events, (Events{"open callback", "open signal"}));
  EXPECT_TRUE(controller->IsOpened());
  events.clear();
  controller->StartCloseAnimation(Note("close callback"));
  EXPECT_EQ(events, (Events{"close signal", "close callback"}));
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Closed);
  // Nothing is left to come later.
  Frames(4);
  // Four frames reach past the delay of 2, so a start left pending would have added to the two
  // events of the closing.
  EXPECT_EQ(events.size(), 2u);
}

// The frame delay belongs to openings only: it is 2 here, no frame is run, and both segments have
// been asked to close. No look is applied beforehand either, as the list holds nothing but the two
// starts.
TEST_F(SegmentControllerTest, AClosingRunsAtOnceAndSignalsBeforeItsCallback) {
  Make(2);
  EXPECT_TRUE(controller->StartCloseAnimation(Note("close callback")));
  EXPECT_EQ(Started(), 0);
  EXPECT_EQ(segmentEvents, (Events{"s0 start close", "s1 start close"}));
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Closing);
  segments[0]->OnCloseAnimationFinished();
  EXPECT_TRUE(events.empty());
  segments[1]->OnCloseAnimationFinished();
  EXPECT_EQ(events, (Events{"close signal", "close callback"}));
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Closed);
}

// The second report is one more than the single segment owes. The callback is gone after its first
// run, but the signal is raised again, so listeners have to cope with a repeat.
TEST_F(SegmentControllerTest, EachCallbackRunsOnceEvenWhenLaterReportsArrive) {
  Make(1, 0);
  controller->StartOpenAnimation(Note("callback"));
  segments[0]->OnOpenAnimationFinished();
  segments[0]->OnOpenAnimationFinished();
  EXPECT_EQ(events, (Events{"callback", "open signal", "open signal"}));
}

// With a delay of 0 the segments are already running, so finishing is passed on to them. The
// controller does not end the opening on its own; it stays Opening until both reports are in.
TEST_F(SegmentControllerTest, FinishingWhileAnimatingFinishesTheSegmentsAndWaitsForTheirReports) {
  Make(2, 0);
  controller->StartOpenAnimation(Note("callback"));
  segmentEvents.clear();
  controller->FinishAnimation();
  EXPECT_EQ(segmentEvents, (Events{"s0 finish", "s1 finish"}));
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Opening);
  EXPECT_TRUE(events.empty());

  // Not animating: nothing to finish.
  segments[0]->OnOpenAnimationFinished();
  // This second report completes the count and ends the animation, so the next finish finds
  // nothing running and asks nothing of the segments.
  segments[1]->OnOpenAnimationFinished();
  segmentEvents.clear();
  controller->FinishAnimation();
  EXPECT_TRUE(segmentEvents.empty());
}

// One frame into a delay of two, no segment has been started, so there is nobody to wait for. The
// controller gives the segments their opened look and ends the opening itself, callback first.
TEST_F(SegmentControllerTest, FinishingDuringTheFrameDelayEndsTheOpeningNowAndNothingStartsLater) {
  Make(3);
  controller->StartOpenAnimation(Note("callback"));
  Frames(1);
  ASSERT_TRUE(controller->IsStartPending());
  segmentEvents.clear();

  controller->FinishAnimation();
  EXPECT_EQ(segmentEvents, (Events{"s0 opened look", "s1 opened look", "s2 opened look"}));
  EXPECT_EQ(events, (Events{"callback", "open signal"}));
  EXPECT_TRUE(controller->IsOpened());
  EXPECT_FALSE(controller->IsStartPending());

  // Runs past the frame on which the start was due, to show that finishing dropped it and that the
  // callback and the signal are not repeated.
  Frames(5);
  EXPECT_EQ(Started(), 0);
  EXPECT_EQ(events.size(), 2u);
}

// A jump differs from finishing: it drops the pending start as well, but neither the callback nor
// the signal follows. Code that needs to be told of the end must finish the opening instead of
// jumping.
TEST_F(SegmentControllerTest, AJumpDuringTheFrameDelayDropsThePendingStart) {
  Make(2);
  controller->StartOpenAnimation(Note("callback"));
  controller->SetToOpenedState();
  Frames(4);
  EXPECT_EQ(Started(), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(controller->IsOpened());
}

// Of two segments one refuses and is counted at once, so the single report from the other ends the
// opening. Without that count the controller would wait for a report that never comes.
TEST_F(SegmentControllerTest, ASegmentThatRefusesToStartCountsAsDoneSoTheWindowDoesNotHang) {
  Make(2, 0);
  segments[1]->refuse = true;
  controller->StartOpenAnimation(Note("callback"));
  EXPECT_TRUE(events.empty());
  segments[0]->OnOpenAnimationFinished();
  EXPECT_EQ(events, (Events{"callback", "open signal"}));

  events.clear();
  // The refuse flag is still set, so the closing goes through the same count: one refusal and one
  // report.
  controller->StartCloseAnimation(Note("close callback"));
  segments[0]->OnCloseAnimationFinished();
  EXPECT_EQ(events, (Events{"close signal", "close callback"}));
}

// The controller's list becomes an empty reference, s0 and a destroyed s1. Only s0 may be counted
// as expected, or its one report could not end the opening.
TEST_F(SegmentControllerTest, EmptyAndDestroyedEntriesAreSkipped) {
  Make(2, 0);
  controller->AnimationSegments.insert(controller->AnimationSegments.begin(), engine::Ref<zindle::AWindowAnimationSegment>());
  // The controller keeps its reference to the destroyed segment. The raw pointer in segments[1]
  // must not be used from here on.
  engine::DestroyImmediate(segments[1]);
  controller->StartOpenAnimation(Note("callback"));
  EXPECT_EQ(Started(), 1);
  segments[0]->OnOpenAnimationFinished();
  EXPECT_EQ(events, (Events{"callback", "open signal"}));
}

// The delay is 1 to 2 frames away from mattering only on an active object: Make leaves it at 2,
// yet with the window inactive the segment starts inside the call, before any frame is run.
TEST_F(SegmentControllerTest, AnInactiveControllerStartsItsSegmentsAtOnceRatherThanWaitForFrames) {
  Make(1);
  window->SetActive(false);
  controller->StartOpenAnimation(Note("callback"));
  EXPECT_EQ(Started(), 1);
  segments[0]->OnOpenAnimationFinished();
  EXPECT_EQ(events, (Events{"callback", "open signal"}));
}

// ---- the animator bridge ----

class BridgeTest : public windowanimtest::WindowAnimationTest {
 protected:
  // An animator with the open and skip parameters and the idle states; "Open" and "Close" play
  // for a quarter of a second and report their end to the bridge as a state machine would.
  WindowAnimationBridge* Make(bool withOpenParameter = true) {
    go = engine::GameObject::Create("window");
    animator = go->AddComponent<engine::Animator>();
    // Built locally and moved into the animator below, so parameters, states and transitions have
    // to be complete before that move.
    engine::AnimatorController c;
    // Open to begin with, as a window's animation starts out.
    if (withOpenParameter) c.AddParameter("isOpen", engine::AnimatorControllerParameterType::Bool).defaultBool = true;
    c.AddParameter("skipAnim", engine::AnimatorControllerParameterType::Bool);
    auto& layer = c.BaseLayer();
    layer.defaultState = "OpenIdle";
    layer.AddState("OpenIdle", 1.0f, true);
    layer.AddState("ClosedIdle", 1.0f, true);
    layer.AddState("Open", 0.25f);
    layer.AddState("Close", 0.25f);
    // Both ways out of the idle states test isOpen, so they are left out together with the
    // parameter.
    if (withOpenParameter) {
      layer.FindState("ClosedIdle")->AddTransition("Open").AddCondition(engine::AnimatorConditionMode::If, 0, "isOpen");
      layer.FindState("OpenIdle")->AddTransition("Close").AddCondition(engine::AnimatorConditionMode::IfNot, 0, "isOpen");
    }
    // An exit time of 1 is the full length of the state: 0.25 s, or four frames of 1/16 s, before
    // it moves on to its idle state.
    layer.FindState("Open")->AddTransition("OpenIdle").SetExitTime(1.0f);
    layer.FindState("Close")->AddTransition("ClosedIdle").SetExitTime(1.0f);
    animator->SetRuntimeAnimatorController(std::move(c));
    bridge = go->AddComponent<WindowAnimationBridge>();
    bridge->Animator = animator;
    // Stands in for the state machine's own notice to the bridge. Only the two moving states are
    // passed on; the end of an idle state is ignored.
    animator->OnStateEnd().Add({this, 1, [this](engine::Animator*, const engine::AnimatorStateInfo& info, int) {
                                  if (info.IsName("Open")) bridge->OnOpenAnimationFinished();
                                  if (info.IsName("Close")) bridge->OnCloseAnimationFinished();
                                }});
    bridge->OnOpenAnimationFinishedSignal().Connect(this, [this] { events.push_back("open report"); });
    bridge->OnCloseAnimationFinishedSignal().Connect(this, [this] { events.push_back("close report"); });
    return bridge;
  }

  bool InState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

  engine::GameObject* go = nullptr;
  engine::Animator* animator = nullptr;
  WindowAnimationBridge* bridge = nullptr;
};

TEST_F(BridgeTest, TheAnimatorPlaysTheOpeningAndTheCloseAndTheBridgeReportsTheirEnds) {
  Make();
  bridge->SetToClosedState();
  EXPECT_TRUE(InState("ClosedIdle"));
  // The jump has to write the parameter too. With isOpen still true, ClosedIdle would meet its
  // condition and play Open by itself.
  EXPECT_FALSE(animator->GetBool("isOpen"));
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Closed);

  EXPECT_TRUE(bridge->StartOpenAnimation());
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Opening);
  // Two frames are 0.125 s, half of the opening, so no report is due. The six that follow bring it
  // to 0.5 s, which leaves room for the transitions around the 0.25 s state.
  Frames(2);
  EXPECT_TRUE(events.empty());
  Frames(6);
  EXPECT_EQ(events, (Events{"open report"}));
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Opened);

  EXPECT_TRUE(bridge->StartCloseAnimation());
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Closing);
  Frames(8);
  EXPECT_EQ(events, (Events{"open report", "close report"}));
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Closed);
  EXPECT_TRUE(InState("ClosedIdle"));
}

TEST_F(BridgeTest, SkipAnimationIsWrittenBeforeTheOpenParameter) {
  Make();
  bridge->SkipAnimation = true;
  bridge->SetToClosedState();
  // Drops what was written before the start, so that the two entries checked below come from
  // StartOpenAnimation alone. Bools are recorded as floats, true as 1.
  animator->ClearParameterWrites();
  bridge->StartOpenAnimation();
  const auto& writes = animator->ParameterWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].name, "skipAnim");
  EXPECT_EQ(writes[0].value, 1.0f);
  EXPECT_EQ(writes[1].name, "isOpen");
  EXPECT_EQ(writes[1].value, 1.0f);
}

// A refusal is only the return value false. No signal is raised, so a caller that counts reports
// must count the refusal itself, as the controller does.
TEST_F(BridgeTest, StartsAreRefusedWithoutAReportUnlessTheStateAllowsThem) {
  Make();
  // A fresh bridge is Opened: it may close but not open.
  EXPECT_FALSE(bridge->StartOpenAnimation());
  bridge->SetToClosedState();
  EXPECT_FALSE(bridge->StartCloseAnimation());
  EXPECT_TRUE(events.empty());
}

// In both cases the start still returns true, and the report arrives inside the call with the
// state already at its end. No frame is run, so nothing here depends on the animator playing.
TEST_F(BridgeTest, AnAnimatorThatCannotAnimateMakesTheBridgeReportAtOnce) {
  struct Case {
    const char* name;
    bool openParameter;
    bool animatorEnabled;
  };
  for (const Case c : {Case{"no open parameter", false, true}, Case{"animator disabled", true, false}}) {
    SCOPED_TRACE(c.name);
    events.clear();
    Make(c.openParameter);
    bridge->SetToClosedState();
    // Disabled only after the jump, so the closed state is set while the animator still works and
    // the start alone meets the disabled one.
    animator->SetEnabled(c.animatorEnabled);
    EXPECT_TRUE(bridge->StartOpenAnimation());
    EXPECT_EQ(events, (Events{"open report"}));
    EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Opened);
    EXPECT_TRUE(bridge->StartCloseAnimation());
    EXPECT_EQ(events, (Events{"open report", "close report"}));
  }
}

TEST_F(BridgeTest, WithoutAnAnimatorTheJumpsDoNothing) {
  Make();
  // Only the bridge loses its reference. The animator lives on, so the test can check that it was
  // left in OpenIdle and that the bridge's state did not move without it.
  bridge->Animator.Reset();
  bridge->SetToClosedState();
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Opened);
  EXPECT_TRUE(InState("OpenIdle"));
}

// Finishing leaves Open before it has played to its end, so the report tied to that end never
// comes, while the bridge is Opened at once.
TEST_F(BridgeTest, FinishJumpsToTheIdleStateAndReportsNothing) {
  Make();
  bridge->SetToClosedState();
  bridge->StartOpenAnimation();
  Frames(1);
  ASSERT_TRUE(InState("Open"));
  bridge->FinishAnimation();
  EXPECT_TRUE(InState("OpenIdle"));
  EXPECT_EQ(bridge->AnimationState(), WindowAnimationState::Opened);
  Frames(8);
  EXPECT_TRUE(events.empty());
}

// The controller ends by counting reports and a finished bridge sends none, so its state stays
// Opening and the callback has not run after eight more frames. Code that finishes such a
// controller cannot rely on the callback.
TEST_F(BridgeTest, FinishingAControllerOfBridgesLeavesItOpeningUntilReportsArrive) {
  Make();
  engine::GameObject* holder = engine::GameObject::Create("holder");
  holder->SetActive(false);
  auto* controller = holder->AddComponent<WindowAnimationController>();
  controller->OpenAnimationFramesDelay = 0;
  controller->AnimationSegments.emplace_back(bridge);
  holder->SetActive(true);
  Listen(controller);

  controller->StartOpenAnimation(Note("callback"));
  Frames(1);
  events.clear();
  controller->FinishAnimation();
  EXPECT_TRUE(InState("OpenIdle"));
  EXPECT_EQ(controller->GetWindowAnimationState(), WindowAnimationState::Opening);
  Frames(8);
  EXPECT_TRUE(events.empty());
}

// Needs no player or fixture, since the lookup is static and works on a plain list. The comparison
// is case-sensitive, and a null list counts as containing nothing.
TEST(BridgeParameters, ContainsParameterMatchesNamesExactly) {
  std::deque<engine::AnimatorControllerParameter> params(2);
  params[0].name = "isOpen";
  params[1].name = "skipAnim";
  EXPECT_TRUE(WindowAnimationBridge::ContainsParameter(&params, "isOpen"));
  EXPECT_FALSE(WindowAnimationBridge::ContainsParameter(&params, "isopen"));
  EXPECT_FALSE(WindowAnimationBridge::ContainsParameter(&params, ""));
  EXPECT_FALSE(WindowAnimationBridge::ContainsParameter(nullptr, "isOpen"));
}

}  // namespace
