/*
 * Drives a single item of the dynamic overlay through its states and measures how long each step
 * takes. Two things keep an item on screen: a window's request and running fly-ins, the latter
 * counted through promises. Its full path is Hidden, Showing, Visible, HideTimeOut, Hiding and
 * Hidden again, with half a second for each animation and a delay before hiding of 0.1 s after a
 * request ends or 2 s after the last fly-in. The tests change one of the two inputs, move time on
 * with Seconds or Until, and compare state, pose, delay and raised events.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/interface/overlay/overlay_test_support.h"

namespace overlay_test {
namespace {

class OverlayItemStateTest : public OverlayTest {
 protected:
  // The overlay has to exist before it can hand out an item. The item comes out Hidden and not yet
  // requested, which is where the tests begin.
  void SetUp() override {
    OverlayTest::SetUp();
    MakeOverlay();
    item = dyn->GetActivatedItem(coins);
    ASSERT_NE(item, nullptr);
  }

  // Every state assignment the item raises, in order.
  void Watch() {
    // The state is read from the item while the event is being raised, so the list shows the new
    // state only because the item stores it first.
    item->OnStateChangedEvent.Add(engine::Event<Item*>::Handler(this, 1, [this](Item* i) { raised.push_back(i->CurrentState()); }));
  }

  Item* item = nullptr;
  // Stays empty until Watch is called; tests that care about one step alone call it just before
  // that step.
  std::vector<State> raised;
};

// The values index the table of names in the test below, so the order here and there has to match.
enum class Start { Hidden, Showing, Visible, VisibleAfterFlyIn, HideTimeOut, Hiding };
// Also used as an index into a table of names, in the same order.
enum class Change { Request, Unrequest, EndFlyIns };

// One line of the transition table: a starting situation, one change, and what has to be true
// straight afterwards and later.
struct Row {
  Start start;
  Change change;
  State next;
  // Read immediately after the change, before any time passes.
  bool delayRunning;
  // Whether a show or hide sequence runs right after, and whether it is the one from before.
  bool sequence;
  // Compared only when a sequence is expected to run; otherwise its value does not matter.
  bool sameSequence;
  // Seconds until the item starts hiding (a delay was started), or the state it settles in.
  std::optional<double> hidesAfter;
  // Looked at 1.2 s after the change. Left empty, the check is skipped, as it is for rows that
  // measure the delay instead.
  std::optional<State> settles;
};

TEST_F(OverlayItemStateTest, EachStateAnswersBeingWantedOrNotAsTheTableSays) {
  // The times follow from the start. Showing is entered 0.2 s into a 0.5 s show, so un-requesting
  // there leaves 0.3 s of show plus the 0.1 s delay, hence 0.4. From Visible only the 0.1 s delay
  // remains, and after a fly-in it is 2 s.
  const std::vector<Row> rows = {
      {Start::Hidden, Change::Request, State::Showing, false, true, false, {}, State::Visible},
      {Start::Hidden, Change::Unrequest, State::Hidden, false, false, false, {}, State::Hidden},
      {Start::Showing, Change::Request, State::Showing, false, true, true, {}, State::Visible},
      // Finishes its show, then waits its delay and goes.
      {Start::Showing, Change::Unrequest, State::Showing, false, true, true, 0.4, {}},
      {Start::Visible, Change::Request, State::Visible, false, false, false, {}, State::Visible},
      {Start::Visible, Change::Unrequest, State::HideTimeOut, true, false, false, 0.1, {}},
      {Start::VisibleAfterFlyIn, Change::EndFlyIns, State::HideTimeOut, true, false, false, 2.0, {}},
      {Start::HideTimeOut, Change::Request, State::Visible, false, false, false, {}, State::Visible},
      {Start::HideTimeOut, Change::Unrequest, State::HideTimeOut, true, false, false, {}, State::Hidden},
      {Start::Hiding, Change::Request, State::Showing, false, true, false, {}, State::Visible},
      {Start::Hiding, Change::Unrequest, State::Hiding, false, true, true, {}, State::Hidden},
  };
  const char* starts[] = {"Hidden", "Showing", "Visible", "VisibleAfterFlyIn", "HideTimeOut", "Hiding"};
  const char* changes[] = {"Request", "Unrequest", "EndFlyIns"};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(starts[static_cast<int>(row.start)]) + " + " + changes[static_cast<int>(row.change)]);
    // A fresh item each time; the one before may be pooled or still shown.
    item = dyn->GetActivatedItem(coins);
    // A row may leave the item on screen. It is then un-requested and followed until Hidden, which
    // returns it to the pool, so it has to be fetched again before use.
    if (item->CurrentState() != State::Hidden) {
      item->SetIsRequested(false);
      Until(item, State::Hidden);
      item = dyn->GetActivatedItem(coins);
    }
    ASSERT_EQ(NameOf(item->CurrentState()), NameOf(State::Hidden));
    switch (row.start) {
      case Start::Hidden:
        break;
      case Start::Showing:
        item->SetIsRequested(true);
        Seconds(0.2);
        break;
      case Start::Visible:
      case Start::HideTimeOut:
      case Start::Hiding:
        item->SetIsRequested(true);
        Until(item, State::Visible);
        // HideTimeOut and Hiding are both reached by un-requesting a visible item; only Hiding
        // then waits out the delay as well.
        if (row.start != Start::Visible) item->SetIsRequested(false);
        if (row.start == Start::Hiding) {
          Until(item, State::Hiding);
          Seconds(0.2);
        }
        break;
      case Start::VisibleAfterFlyIn:
        // No window requests the item here, so the fly-in alone keeps it visible and ending it has
        // to start the long delay.
        item->SetIsAnimated(true);
        Until(item, State::Visible);
        break;
    }
    // Taken before the change, so it can be told afterwards whether the running sequence was kept
    // or replaced by a new one.
    const engine::TweenSequence before = item->CurrentSequence();
    const double startedAt = Now();
    switch (row.change) {
      case Change::Request:
        item->SetIsRequested(true);
        break;
      case Change::Unrequest:
        item->SetIsRequested(false);
        break;
      case Change::EndFlyIns:
        item->SetIsAnimated(false);
        break;
    }
    EXPECT_EQ(NameOf(item->CurrentState()), NameOf(row.next));
    EXPECT_EQ(item->IsHideDelayRunning(), row.delayRunning);
    EXPECT_EQ(item->CurrentSequence().IsActive(), row.sequence);
    if (row.sequence) {
      EXPECT_EQ(item->CurrentSequence() == before, row.sameSequence);
    }
    if (row.hidesAfter) {
      Until(item, State::Hiding);
      EXPECT_NEAR(Now() - startedAt, *row.hidesAfter, 0.03);
    }
    if (row.settles) {
      // Long enough for the slowest of these rows: a 0.1 s delay and a 0.5 s hide take 0.6 s.
      Seconds(1.2);
      EXPECT_EQ(NameOf(item->CurrentState()), NameOf(*row.settles));
    }
  }
}

TEST_F(OverlayItemStateTest, ShowsAndHidesByFadingAndSlidingOverHalfASecond) {
  ASSERT_FLOAT_EQ(Alpha(item), 0.0f);
  ASSERT_FLOAT_EQ(OffsetY(item), -10.0f);
  item->SetIsRequested(true);
  // Just under half of the show. The bounds are loose, so they require movement from both ends
  // without fixing the easing curve.
  Seconds(0.24);
  EXPECT_GT(Alpha(item), 0.3f);
  EXPECT_LT(Alpha(item), 1.0f);
  EXPECT_GT(OffsetY(item), -7.0f);
  EXPECT_LT(OffsetY(item), 0.0f);
  // 0.24 s have passed, so 0.26 s remain of the half second.
  EXPECT_NEAR(Until(item, State::Visible), 0.26, 0.03);
  EXPECT_FLOAT_EQ(Alpha(item), 1.0f);
  EXPECT_FLOAT_EQ(OffsetY(item), 0.0f);
  EXPECT_FLOAT_EQ(item->AnimatedTransform->anchoredPosition().x, kAnimatedX) << "only y moves";

  item->SetIsRequested(false);
  // Waits out the delay first, so the next measurement covers the hide animation alone.
  Until(item, State::Hiding);
  EXPECT_NEAR(Until(item, State::Hidden), 0.5, 0.03);
  EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
  EXPECT_FLOAT_EQ(OffsetY(item), -10.0f);
}

TEST_F(OverlayItemStateTest, RaisesEveryStateAssignmentAlsoARepeatedOne) {
  Watch();
  item->SetIsRequested(true);
  Until(item, State::Visible);
  // The item is already Visible. This repeated assignment is the second of the two Visible entries
  // expected below.
  item->SetCurrentState(State::Visible);
  item->SetIsRequested(false);
  Until(item, State::Hidden);
  const std::vector<State> expected = {State::Showing, State::Visible, State::Visible,
                                       State::HideTimeOut, State::Hiding, State::Hidden};
  EXPECT_EQ(raised, expected);
}

TEST_F(OverlayItemStateTest, RequestDuringTheHideDelayKeepsTheItemWithoutAnimation) {
  item->SetIsRequested(true);
  Until(item, State::Visible);
  item->SetIsRequested(false);
  // Partway through the 0.1 s delay, so the item is still waiting when the new request arrives.
  Seconds(0.06);
  ASSERT_EQ(NameOf(item->CurrentState()), NameOf(State::HideTimeOut));
  Watch();
  item->SetIsRequested(true);
  EXPECT_EQ(raised, std::vector<State>{State::Visible});
  EXPECT_FALSE(item->CurrentSequence().IsActive());
  EXPECT_FALSE(item->IsHideDelayRunning());
  // Far longer than the rest of the delay and a whole hide together, so a delay that was not
  // stopped would have shown itself.
  Seconds(1.0);
  EXPECT_EQ(raised, std::vector<State>{State::Visible}) << "the stopped delay must not hide it later";
  EXPECT_FLOAT_EQ(Alpha(item), 1.0f);
}

TEST_F(OverlayItemStateTest, RequestDuringTheHideFinishesItAndShowsFromTheHiddenPose) {
  item->SetIsRequested(true);
  Until(item, State::Visible);
  item->SetIsRequested(false);
  Until(item, State::Hiding);
  // Leaves the hide partly done, with some opacity left, so the jump to the hidden pose below can
  // be seen.
  Seconds(0.2);
  ASSERT_GT(Alpha(item), 0.1f);
  Watch();
  // The running hide is brought to its end, which puts alpha at 0 and y at -10, and a new show
  // starts from there. Reporting Hidden on the way would have sent the item to the pool.
  item->SetIsRequested(true);
  EXPECT_EQ(raised, std::vector<State>{State::Showing}) << "the finished hide must not report Hidden";
  EXPECT_FLOAT_EQ(Alpha(item), 0.0f);
  EXPECT_FLOAT_EQ(OffsetY(item), -10.0f);
  EXPECT_EQ(dyn->ActiveItems.size(), 1u) << "the item was not pooled";
  // The full half second again: the show does not get shorter for a hide that was cut off.
  EXPECT_NEAR(Until(item, State::Visible), 0.5, 0.03);
  EXPECT_FLOAT_EQ(Alpha(item), 1.0f);
}

TEST_F(OverlayItemStateTest, FlyInsKeepTheItemUntilTheLastOneSettles) {
  using Promise = Item::AnimationPromise;
  // Both promises start out pending, so the test itself decides when each fly-in ends.
  Promise first = Promise::Create();
  Promise second = Promise::Create();
  std::vector<int> counts;
  item->SetAnimationPromise(first);
  counts.push_back(item->CurrentAnimations());
  item->SetAnimationPromise(second);
  counts.push_back(item->CurrentAnimations());
  Until(item, State::Visible);
  // The count drops within the Resolve call, from 2 to 1; no frame has to pass.
  first.Resolve(coins);
  counts.push_back(item->CurrentAnimations());
  Seconds(0.5);
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Visible));
  EXPECT_TRUE(item->IsAnimated());
  const double lastEnded = Now();
  second.Resolve(coins);
  counts.push_back(item->CurrentAnimations());
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
  EXPECT_FALSE(item->IsAnimated());
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::HideTimeOut));
  Until(item, State::Hiding);
  // Measured from the second fly-in. The first one ended about half a second earlier and started
  // no delay.
  EXPECT_NEAR(Now() - lastEnded, 2.0, 0.03);
}

TEST_F(OverlayItemStateTest, AFlyInEndingWhileRequestedLeavesItVisibleAndTheShortDelayForLater) {
  using Promise = Item::AnimationPromise;
  Promise flight = Promise::Create();
  item->SetIsRequested(true);
  item->SetAnimationPromise(flight);
  Until(item, State::Visible);
  flight.Resolve(coins);
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Visible));
  EXPECT_FALSE(item->IsHideDelayRunning());
  // Longer than the 2 s delay plus a hide, so an item that ignored the request would be gone by
  // now.
  Seconds(3.0);
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Visible));
  const double unrequested = Now();
  item->SetIsRequested(false);
  Until(item, State::Hiding);
  // The fly-in that ended earlier leaves no long delay behind: losing the request costs 0.1 s, not
  // 2 s.
  EXPECT_NEAR(Now() - unrequested, 0.1, 0.03);
}

TEST_F(OverlayItemStateTest, AFlyInEndingDuringTheShowDoesNotHideAnItemRequestedMeanwhile) {
  // A fly-in with nothing to fly settles at once, while the item is still showing.
  item->SetAnimationPromise(Item::AnimationPromise::Resolved(coins));
  // The fly-in was counted and uncounted within the one call, so the item is no longer animated
  // although it has yet to be shown.
  ASSERT_EQ(item->CurrentAnimations(), 0);
  Until(item, State::Visible);
  Seconds(0.5);
  item->SetIsRequested(true);
  // Outlasts a 2 s delay left from the fly-in together with the hide, so the request must have
  // cancelled it.
  Seconds(3.0);
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::Visible));
  EXPECT_FLOAT_EQ(Alpha(item), 1.0f);
  EXPECT_EQ(dyn->ActiveItems.size(), 1u);
}

TEST_F(OverlayItemStateTest, AnEmptyPromiseCountsAsAFlyInThatHasEnded) {
  // Nobody can settle a default-made promise, so waiting for it would keep the item forever. It is
  // counted as ended within this same call.
  item->SetAnimationPromise(Item::AnimationPromise());
  EXPECT_EQ(item->CurrentAnimations(), 0);
  EXPECT_FALSE(item->IsAnimated());
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::HideTimeOut));
  EXPECT_TRUE(item->IsHideDelayRunning());
}

TEST_F(OverlayItemStateTest, APromiseSettlingAfterTheItemIsGoneIsHarmless) {
  auto flight = Item::AnimationPromise::Create();
  item->SetAnimationPromise(flight);
  ASSERT_TRUE(item->IsAnimated());
  int othersRun = 0;
  // Registered after the item's own callback, so it shows that a gone item does not stop the
  // callbacks behind it.
  flight.Then([&othersRun](const auto&) { ++othersRun; });
  // Turns false once the item is destroyed, which confirms that the promise really outlives it.
  const engine::Ref<Item> gone(item);
  engine::DestroyImmediate(item->GetGameObject());
  ASSERT_FALSE(gone);
  logs.Clear();

  flight.Resolve(coins);
  Frames(5);

  EXPECT_TRUE(flight.IsResolved());
  EXPECT_EQ(othersRun, 1) << "the promise's other callbacks still run";
  EXPECT_EQ(logs.Entries().size(), 0u) << "no fault is reported";
  // The settling belongs to the gone item: the item the overlay hands out next owes it nothing.
  Item* next = dyn->GetActivatedItem(coins);
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->IsAnimated());
  EXPECT_FALSE(next->IsHideDelayRunning());
}

TEST_F(OverlayItemStateTest, AnItemSwitchedOffDuringItsDelayWaitsItAgainWhenBack) {
  item->SetIsRequested(true);
  Until(item, State::Visible);
  item->SetIsRequested(false);
  // Less than half of the 0.1 s delay has passed when the object is switched off.
  Seconds(0.04);
  item->GetGameObject()->SetActive(false);
  EXPECT_FALSE(item->IsHideDelayRunning()) << "the delay stops with the object";
  // Much longer than the delay. The state stays at HideTimeOut because nothing counts while the
  // object is off.
  Seconds(1.0);
  EXPECT_EQ(NameOf(item->CurrentState()), NameOf(State::HideTimeOut));
  item->GetGameObject()->SetActive(true);
  EXPECT_TRUE(item->IsHideDelayRunning());
  const double back = Now();
  Until(item, State::Hiding);
  // The whole 0.1 s again, not the 0.06 s that were left when the object was switched off.
  EXPECT_NEAR(Now() - back, 0.1, 0.03);
  Until(item, State::Hidden);
}

}  // namespace
}  // namespace overlay_test
