// Sequences: where their members and callbacks land on the timeline, loops, nesting, ending.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "tests/platform/tween/tween_fixture.h"

using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::TweenSequence;
using engine::UpdateType;
using tween_test::Log;
using tween_test::Probe;

namespace {

// Builds sequences, feeds them time by hand and checks where their members and callbacks land. A
// timeline is put together while its clock is still at zero, because placing more on it is refused
// once it has run. From then on the members share the sequence's playhead, so one Frame call moves
// a, b and the rest together. Probe values show how far a member got, and a write count of zero
// shows that its turn has not come. Mid-points are compared with float tolerance, member ends
// exactly. A second fixture further down covers errors made while building.
class Sequences : public tween_test::TweenTest {};

using Events = std::vector<std::string>;

TEST_F(Sequences, AppendedTweensRunOneAfterAnother) {
  Probe a, b;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f)).Append(b.To(10.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  // A zero value alone would not show this, since b also starts at 0; the write count proves it
  // was left untouched.
  EXPECT_EQ(b.writes, 0);
  // The playhead goes from 0.5 to 1.5 and crosses the seam at 1.0, so a must be closed at its
  // exact end before b takes the remaining half second.
  Frame(1.0f);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  Frame(0.5f);
  EXPECT_EQ(b.value, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ALaterMemberReadsItsStartWhenItsTurnComes) {
  // Two legs on one value, like a camera that reaches a mark and then follows on.
  Probe v;
  TweenSequence s = Tweens::NewSequence();
  // Both legs are built while v is 0. Had the second read its start then, it would stand at 10
  // halfway through; reading it at 1.0, after the first leg wrote 10, gives 10 + 10 * 0.5 = 15.
  s.Append(v.To(10.0f, 1.0f)).Append(v.To(20.0f, 1.0f));
  Frame(1.5f);
  EXPECT_FLOAT_EQ(v.value, 15.0f);
  Frame(0.5f);
  EXPECT_EQ(v.value, 20.0f);
}

TEST_F(Sequences, JoinRunsWithTheLastPlacedTweenAndInsertAtItsTime) {
  Probe a, b, c, d;
  TweenSequence s = Tweens::NewSequence();
  // Resulting spans: a 0 to 1, b 1 to 2, c 1 to 3 because Join shares b's start, and d 0.5 to 1.5.
  // The duration is the latest end, 3, not the sum of the lengths. At 0.75 d is a quarter done, so
  // it reads 2.5.
  s.Append(a.To(10.0f, 1.0f))
      .Append(b.To(10.0f, 1.0f))
      .Join(c.To(10.0f, 2.0f))
      .Insert(0.5f, d.To(10.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
  Frame(0.75f);
  EXPECT_FLOAT_EQ(d.value, 2.5f);
  EXPECT_EQ(c.writes, 0);
  Frame(0.75f);  // 1.5
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  EXPECT_FLOAT_EQ(c.value, 2.5f);
  EXPECT_EQ(d.value, 10.0f);
  Frame(1.5f);
  EXPECT_EQ(c.value, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, IntervalsPushLaterMembersBack) {
  Probe a, b;
  TweenSequence s = Tweens::NewSequence();
  // Appending gives a 0 to 1, a gap to 1.5 and b to 2.5. The prepended second then shifts
  // everything already placed: a 1 to 2, gap to 2.5, b to 3.5.
  s.Append(a.To(10.0f, 1.0f)).AppendInterval(0.5f).Append(b.To(10.0f, 1.0f)).PrependInterval(1.0f);
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
  Frame(0.75f);
  EXPECT_EQ(a.writes, 0);
  Frame(0.5f);  // 1.25
  EXPECT_FLOAT_EQ(a.value, 2.5f);
  Frame(1.0f);  // 2.25: in the gap
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_EQ(b.writes, 0);
  Frame(0.5f);  // 2.75
  EXPECT_FLOAT_EQ(b.value, 2.5f);
}

TEST_F(Sequences, MemberDelaysAndLoopsTakeTheirPlaceOnTheTimeline) {
  Probe a, b;
  TweenSequence s = Tweens::NewSequence();
  // The delay and both loops count towards a's length, 0.5 + 2 * 1 = 2.5, so b runs from 2.5 to
  // 3.5. Two yoyo loops leave a back at 0 by the time b starts.
  s.Append(a.To(10.0f, 1.0f).SetDelay(0.5f).SetLoops(2, LoopType::Yoyo)).Append(b.To(10.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.Duration(), 3.5f);
  Frame(0.25f);
  EXPECT_EQ(a.writes, 0);
  Frame(1.5f);  // 1.75: second (reversed) loop of a at 0.25
  EXPECT_FLOAT_EQ(a.value, 7.5f);
  Frame(1.0f);  // 2.75
  EXPECT_EQ(a.value, 0.0f);
  EXPECT_FLOAT_EQ(b.value, 2.5f);
}

TEST_F(Sequences, CallbacksRunAtTheirTimes) {
  Probe a;
  TweenSequence s = Tweens::NewSequence();
  std::vector<float> at;
  // Notes the playhead at the moment of the call, which can differ from the time the callback was
  // placed at.
  auto mark = [&] { at.push_back(s.Elapsed()); };
  // Placed out of time order, at 0, 1 and 0.25, to show that the calls follow the timeline and not
  // the order of insertion.
  s.InsertCallback(0.0f, mark).Append(a.To(1.0f, 1.0f)).AppendCallback(mark).InsertCallback(0.25f, mark);
  Frame(0.125f);
  // The callback placed at 0 reads 0.125, as the elapsed time already stands at the end of the
  // frame when it runs. The steps are binary fractions, so the floats can be compared exactly.
  EXPECT_EQ(at, std::vector<float>({0.125f}));
  Frame(0.125f);
  EXPECT_EQ(at, std::vector<float>({0.125f, 0.25f}));
  Frame(0.5f);
  EXPECT_EQ(at.size(), 2u);
  Frame(0.25f);
  EXPECT_EQ(at, std::vector<float>({0.125f, 0.25f, 1.0f}));
}

TEST_F(Sequences, OneLongFrameRunsEverythingInTimeOrder) {
  Log log;
  Events order;
  float value = 0.0f;
  TweenSequence s = Tweens::NewSequence();
  // Both tweens write the same variable. The second one's start handler reports what it finds
  // there, so a 1 proves that the first had written its end before the second began.
  s.Append(Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
               .OnComplete([&] { order.push_back("first done"); }))
      .AppendCallback([&] { order.push_back("callback"); })
      .Append(Tweens::To([&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f)
                  .OnStart([&] { order.push_back("second starts at " + std::to_string(static_cast<int>(value))); })
                  .OnComplete([&] { order.push_back("second done"); }));
  s.OnComplete([&] { order.push_back("sequence done"); });
  // One update spans the whole two-second timeline. Members and callbacks must be interleaved by
  // time within it; running all members first would put the callback after "second done".
  Frame(10.0f);
  EXPECT_EQ(order, Events({"first done", "callback", "second starts at 1", "second done", "sequence done"}));
  EXPECT_EQ(value, 5.0f);
}

TEST_F(Sequences, SequenceCallbacksFollowTheTweenOrder) {
  Probe a;
  Log log;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(1.0f, 1.0f));
  // Callbacks set through this second handle fire for s, so both handles stand for one underlying
  // tween.
  Tween handle = s;
  log.Attach(handle);
  Frames(2, 0.5f);
  EXPECT_EQ(log.events, Events({"play", "start", "update", "update", "step", "complete", "kill"}));
}

TEST_F(Sequences, NestedSequencesKeepTheirOwnTimeline) {
  Probe x, a, b;
  TweenSequence inner = Tweens::NewSequence();
  inner.Append(a.To(10.0f, 1.0f)).Append(b.To(10.0f, 1.0f));
  TweenSequence outer = Tweens::NewSequence();
  // The inner sequence fills 1 to 3 on the outer timeline. At outer time 1.5 its own playhead is
  // at 0.5, and at 2.5 it is at 1.5, halfway through b.
  outer.Append(x.To(10.0f, 1.0f)).Append(inner);
  EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
  EXPECT_TRUE(inner.IsNested());
  Frame(1.5f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(b.writes, 0);
  Frame(1.0f);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  Frame(1.0f);
  EXPECT_EQ(b.value, 10.0f);
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(Sequences, RestartLoopsPlayTheMembersAndCallbacksAgain) {
  Probe a;
  int calls = 0;
  TweenSequence s = Tweens::NewSequence();
  // The callback at 0 is due at the start of both loops. The second frame passes the wrap at 1.0,
  // so it finishes a, starts it over, calls again and leaves a at 5.
  s.Append(a.To(10.0f, 1.0f)).InsertCallback(0.0f, [&] { ++calls; }).SetLoops(2);
  Frame(0.5f);
  Frame(1.0f);  // 1.5: second loop
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(calls, 2);
  Frame(0.5f);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoLoopsPlayTheMembersBackAndCallOnlyGoingForward) {
  Probe a;
  int calls = 0;
  TweenSequence s = Tweens::NewSequence();
  // The mark at 0.5 is crossed going forward at 0.5, backward at 1.5 and forward again at 2.5.
  // Only the forward crossings count, which gives two calls in three loops.
  s.Append(a.To(10.0f, 1.0f)).InsertCallback(0.5f, [&] { ++calls; });
  s.SetLoops(3, LoopType::Yoyo);
  Frame(1.25f);
  EXPECT_FLOAT_EQ(a.value, 7.5f);
  Frame(0.75f);
  EXPECT_EQ(a.value, 0.0f);
  EXPECT_EQ(calls, 1);
  // Total time is now exactly 2.5, so landing on the mark without passing it is enough for the
  // call.
  Frame(0.5f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(calls, 2);
  Frame(0.5f);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, ASequenceRunsOnItsOwnClock) {
  Probe a, b;
  TweenSequence s = Tweens::NewSequence();
  // Once nested, a follows the sequence's clock and scale: 0.125 * 2 = 0.25 s, so 2.5. Its own
  // scale of 5 would have taken it further than b.
  s.Append(a.To(10.0f, 1.0f).SetUpdate(UpdateType::Normal).SetTimeScale(5.0f)).Join(b.To(10.0f, 1.0f));
  s.SetUpdate(UpdateType::Fixed).SetTimeScale(2.0f);
  Frame(0.5f);
  EXPECT_EQ(a.writes, 0) << "members' own clocks no longer count";
  Frame(0.125f, UpdateType::Fixed);
  EXPECT_FLOAT_EQ(a.value, 2.5f);
  EXPECT_FLOAT_EQ(b.value, 2.5f);
}

TEST_F(Sequences, KillStopsEveryMember) {
  Probe a, b;
  Tween ta = a.To(10.0f, 1.0f);
  TweenSequence s = Tweens::NewSequence();
  s.Append(ta).Join(b.To(10.0f, 2.0f));
  Frame(0.5f);
  s.Kill();
  Frame(1.0f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_FLOAT_EQ(b.value, 2.5f);
  EXPECT_FALSE(ta.IsActive());
}

TEST_F(Sequences, CompleteBringsEveryMemberToItsEnd) {
  Probe a, b;
  int calls = 0;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f)).AppendCallback([&] { ++calls; }).Append(b.To(4.0f, 1.0f));
  Frame(0.5f);
  // The playhead jumps from 0.5 to 2. It still passes through the callback at 1.0 and through b,
  // which had not started yet.
  s.Complete();
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_EQ(b.value, 4.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, CompleteWithoutCallbacksSkipsMembersCallbacksToo) {
  Probe a;
  int calls = 0;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f).OnComplete([&] { ++calls; })).AppendCallback([&] { ++calls; });
  s.OnComplete([&] { ++calls; });
  // The counter is shared by the member's handler, the inserted callback and the sequence's own
  // handler, so zero shows that all three stayed quiet.
  s.Complete(false);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_EQ(calls, 0);
}

TEST_F(Sequences, NestedHandlesCannotBeDrivenFromOutside) {
  Probe a;
  Tween ta = a.To(10.0f, 1.0f);
  TweenSequence s = Tweens::NewSequence();
  s.Append(ta);
  // Commands through a member's handle are ignored without an error, because the sequence owns its
  // timing. If Goto had worked, a would have been written at 9.
  ta.Complete();
  ta.Kill();
  ta.Goto(0.9f);
  EXPECT_TRUE(ta.IsActive());
  EXPECT_EQ(a.writes, 0);
  EXPECT_EQ(Tweens::TotalActive(), 1) << "only the sequence is a top-level tween";
  Frame(0.5f);
  EXPECT_TRUE(ta.IsPlaying());
  EXPECT_FLOAT_EQ(a.value, 5.0f);
}

TEST_F(Sequences, GlobalLookUpsSeeTheSequenceNotItsMembers) {
  engine::Object owner;
  Probe a;
  TweenSequence s = Tweens::NewSequence();
  // The member's target and id do not carry up to the sequence. The look-ups find it only after s
  // is given a target itself.
  s.Append(a.To(10.0f, 1.0f).SetTarget(&owner).SetId(3));
  EXPECT_FALSE(Tweens::IsTweening(&owner));
  EXPECT_EQ(Tweens::Kill(3), 0);
  s.SetTarget(&owner);
  EXPECT_EQ(Tweens::Kill(&owner), 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, AMemberWhoseTargetDiesStopsButTheSequenceGoesOn) {
  auto owner = std::make_unique<engine::Object>();
  Probe a, b;
  bool done = false;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f).SetTarget(owner.get())).Join(b.To(10.0f, 1.0f));
  s.OnComplete([&] { done = true; });
  Frame(0.5f);
  owner.reset();
  // Without the dead target a would go on to 10 in the next frame, so an unchanged count shows
  // that it was dropped. The timeline keeps its length and still completes at 1.0.
  const int writes = a.writes;
  Frame(0.5f);
  EXPECT_EQ(a.writes, writes);
  EXPECT_EQ(b.value, 10.0f);
  EXPECT_TRUE(done);
}

TEST_F(Sequences, TheSequencesTargetDyingEndsItAll) {
  auto owner = std::make_unique<engine::Object>();
  Probe a;
  int calls = 0;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f)).AppendCallback([&] { ++calls; });
  s.SetTarget(owner.get()).OnKill([&] { ++calls; });
  Frame(0.5f);
  // The counter also hangs on OnKill, so the zero below means that this ending is silent: neither
  // the callback at 1.0 nor the kill handler runs.
  owner.reset();
  Frame(1.0f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, KillingTheSequenceFromItsOwnCallbackStopsWhatFollows) {
  Probe a, b;
  TweenSequence s = Tweens::NewSequence();
  // The kill at 1.0 happens inside a frame that reaches far past b, so it must take effect at once
  // and not after the update.
  s.Append(a.To(10.0f, 1.0f)).AppendCallback([&] { s.Kill(); }).Append(b.To(10.0f, 1.0f));
  Frame(5.0f);
  EXPECT_EQ(a.value, 10.0f);
  EXPECT_EQ(b.writes, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, BackwardPlayUnwindsMembersWithoutInsertedCallbacks) {
  Probe a, b;
  int calls = 0;
  Log log;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f)).AppendCallback([&] { ++calls; }).Append(b.To(10.0f, 1.0f));
  // Without this the completion below would end the sequence and leave nothing to play back.
  s.SetAutoKill(false);
  Tween handle = s;
  log.Attach(handle);
  s.Complete(false);
  EXPECT_EQ(b.value, 10.0f);
  s.PlayBackwards();
  Frame(0.5f);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
  EXPECT_EQ(a.value, 10.0f);
  // The playhead falls from 1.5 to 0.5 across the seam, so b must be put back to its start and a
  // taken up from its end. The callback at 1.0 stays silent.
  Frame(1.0f);
  EXPECT_EQ(b.value, 0.0f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
  Frame(1.0f);
  EXPECT_EQ(a.value, 0.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Count("rewind"), 1);
  s.PlayForward();
  // Going forward again crosses 1.0, so the callback runs for the first time.
  Frame(2.0f);
  EXPECT_EQ(b.value, 10.0f);
  EXPECT_EQ(calls, 1);
}

TEST_F(Sequences, RestartRewindsMembersToTheirStart) {
  Probe a, b;
  TweenSequence s = Tweens::NewSequence();
  s.Append(a.To(10.0f, 1.0f)).Append(b.To(10.0f, 1.0f));
  Frame(1.5f);
  // At 1.5 a is finished and b is half done. Both are written back right here, without waiting for
  // the next frame.
  s.Restart();
  EXPECT_EQ(a.value, 0.0f);
  EXPECT_EQ(b.value, 0.0f);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(a.value, 5.0f);
}

TEST_F(Sequences, DelayedCallCallsOnceAfterItsDelay) {
  int calls = 0;
  Tween t = Tweens::DelayedCall(1.0f, [&] { ++calls; });
  Frame(0.5f);
  EXPECT_EQ(calls, 0);
  Frame(0.5f);
  EXPECT_EQ(calls, 1);
  Frame(1.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(Sequences, DelayedCallOnRealTime) {
  int calls = 0;
  // The returned handle is dropped, yet the call still comes, so the tween does not depend on its
  // handle to stay alive.
  Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetUpdate(UpdateType::Unscaled);
  Frame(1.0f);
  EXPECT_EQ(calls, 0);
  Frame(0.5f, UpdateType::Unscaled);
  EXPECT_EQ(calls, 1);
}

TEST_F(Sequences, AnEmptySequenceEndsAtOnce) {
  bool done = false;
  Tweens::NewSequence().OnComplete([&] { done = true; });
  // A timeline of length zero is already at its end, so an update with no time in it completes it.
  Frame(0.0f);
  EXPECT_TRUE(done);
}

// Covers mistakes made while building: what is refused, with which error type and message, and
// what is quietly left out.
class SequenceBuildErrors : public tween_test::TweenTest {};

// Runs f and expects an E whose text begins with the prefix. E is named by the caller and F is
// deduced. An exception of another type is not caught here and fails the test by itself.
template <class E, class F>
void ExpectError(F f, const std::string& prefix) {
  try {
    f();
    // Reached only when f returned normally.
    ADD_FAILURE() << "no error for " << prefix;
  } catch (const E& e) {
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test and the rest of the message is free.
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
  }
}

TEST_F(SequenceBuildErrors, MisuseIsReported) {
  Probe a;
  TweenSequence s = Tweens::NewSequence();
  Tween t = a.To(1.0f, 1.0f);
  s.Append(t);
  ExpectError<std::invalid_argument>([&] { s.Append(t); }, "[TweenSequence] Append() - tween is already in a sequence");
  ExpectError<std::invalid_argument>([&] { s.Join(Tween()); }, "[TweenSequence] Join() - tween is null");
  ExpectError<std::invalid_argument>([&] { s.Insert(0.0f, s); }, "[TweenSequence] Insert() - a sequence cannot hold itself");
  ExpectError<std::invalid_argument>([&] { s.Append(a.To(1.0f, 1.0f).SetLoops(-1)); },
                                     "[TweenSequence] Append() - an endless tween cannot be nested");

  // This one stays top-level, and the frame after it starts both it and s, which sets up the two
  // checks that follow. std::invalid_argument derives from std::logic_error, so those checks would
  // accept either type.
  Tween running = a.To(1.0f, 1.0f);
  Frame(0.1f);
  ExpectError<std::logic_error>([&] { Tweens::NewSequence().Append(running); },
                                "[TweenSequence] Append() - tween has already started");
  ExpectError<std::logic_error>([&] { s.AppendInterval(1.0f); },
                                "[TweenSequence] AppendInterval() - the sequence has already started");
}

TEST_F(SequenceBuildErrors, ASequenceCannotHoldOneThatHoldsIt) {
  TweenSequence outer = Tweens::NewSequence();
  TweenSequence inner = Tweens::NewSequence();
  outer.Append(inner);
  // The refusal rests on inner already being nested, which also rules out a ring of sequences.
  ExpectError<std::logic_error>([&] { inner.Append(outer); },
                                "[TweenSequence] Append() - the sequence is already inside another sequence");
}

TEST_F(SequenceBuildErrors, KilledTweensAddNothing) {
  Probe a;
  Tween dead = a.To(1.0f, 5.0f);
  dead.Kill();
  TweenSequence s = Tweens::NewSequence();
  // A dead tween is skipped without an error, and its five seconds do not lengthen the timeline.
  s.Append(dead);
  EXPECT_EQ(s.Duration(), 0.0f);
}

}  // namespace
