// Which callbacks run, when, and what they may safely do.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tests/platform/tween/tween_fixture.h"

using engine::Tween;
using engine::TweenEvent;
using engine::Tweens;
using tween_test::Log;
using tween_test::Probe;

namespace {

// Hangs handlers on single tweens, steps the clock and checks which of them run, in what order and
// with what effect. Log collects event names while Probe shows the value and the number of writes.
// Later tests act from inside a handler, by killing, restarting, replacing or resetting, and check
// that the update under way copes. Handlers capture locals by reference, so the handles they use
// must be declared before them.
class TweenCallbacks : public tween_test::TweenTest {};

using Events = std::vector<std::string>;

TEST_F(TweenCallbacks, RunInTheirOrderOverAWholeLife) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetDelay(0.5f).SetLoops(2);
  log.Attach(t);
  Frame(0.25f);
  EXPECT_EQ(log.events, Events({"play"}));
  // The delay ends exactly here, so the tween starts and writes once with no play time spent. Each
  // later one-second frame then closes one loop.
  Frame(0.25f);
  EXPECT_EQ(log.events, Events({"play", "start", "update"}));
  Frame(1.0f);
  Frame(1.0f);
  EXPECT_EQ(log.events,
            Events({"play", "start", "update", "update", "step", "update", "step", "complete", "kill"}));
}

TEST_F(TweenCallbacks, StartRunsOnceAndPlayAgainAfterEachResume) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f).SetAutoKill(false);
  log.Attach(t);
  Frame(0.25f);
  t.Pause();
  Frame(0.25f);
  EXPECT_FLOAT_EQ(p.value, 2.5f);
  t.Play();
  Frame(0.25f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  t.Restart();
  Frame(0.25f);
  EXPECT_EQ(log.Count("start"), 1);
  // One for the first run, one for Play after the pause and one for Restart, although the tween
  // was not paused before that.
  EXPECT_EQ(log.Count("play"), 3);
}

TEST_F(TweenCallbacks, UpdateRunsAfterTheValueWasWritten) {
  Probe p;
  std::vector<float> seen;
  p.To(10.0f, 1.0f).OnUpdate([&] { seen.push_back(p.value); });
  Frames(4, 0.25f);
  EXPECT_EQ(seen, std::vector<float>({2.5f, 5.0f, 7.5f, 10.0f}));
}

TEST_F(TweenCallbacks, KillingItselfInsideACallbackStopsTheRest) {
  Probe p;
  Log log;
  Tween t = p.To(10.0f, 1.0f);
  log.Attach(t);
  // This replaces the logging handler set by Attach, so it has to record "update" itself. The
  // first frame already reaches 5, hence no step or complete follows.
  t.OnUpdate([&] {
    log.events.push_back("update");
    if (p.value >= 5.0f) t.Kill();
  });
  Frames(4, 0.5f);
  EXPECT_EQ(log.events, Events({"play", "start", "update", "kill"}));
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  EXPECT_EQ(p.writes, 1);
}

TEST_F(TweenCallbacks, KillingAnotherTweenInsideACallbackStopsItAtOnce) {
  Probe a, b;
  Tween tb;
  // The handler needs tb before that tween exists, so it captures the variable, which is filled on
  // the next line. The tween on a is made first and updated first.
  Tween ta = a.To(1.0f, 1.0f).OnStart([&] { tb.Kill(); });
  tb = b.To(1.0f, 1.0f);
  Frame(0.5f);
  EXPECT_EQ(b.writes, 0) << "killed before its turn in the same update";
  EXPECT_FALSE(tb.IsActive());
  EXPECT_TRUE(ta.IsActive());
}

TEST_F(TweenCallbacks, ATweenMadeInsideACallbackStartsWithTheNextUpdate) {
  Probe a, b;
  a.To(1.0f, 0.5f).OnComplete([&] { b.To(10.0f, 1.0f); });
  Frame(0.5f);
  EXPECT_EQ(b.writes, 0);
  // The finished tween is gone and the new one counts already, though it gets no time from the
  // frame that created it.
  EXPECT_EQ(Tweens::TotalActive(), 1);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(b.value, 5.0f);
}

TEST_F(TweenCallbacks, CompletionHandlersCanBeAddedAndRemoved) {
  Probe p;
  Events events;
  Tween t = p.To(1.0f, 1.0f);
  const int first = t.AddCallback(TweenEvent::Complete, [&] { events.push_back("first"); });
  t.AddCallback(TweenEvent::Complete, [&] { events.push_back("second"); });
  const int third = t.AddCallback(TweenEvent::Complete, [&] { events.push_back("third"); });
  t.RemoveCallback(TweenEvent::Complete, first);
  t.RemoveCallback(TweenEvent::Complete, third);
  t.RemoveCallback(TweenEvent::Complete, 12345);  // unknown handles are ignored
  Frame(1.0f);
  EXPECT_EQ(events, Events({"second"}));
}

TEST_F(TweenCallbacks, SettingACallbackReplacesEveryOneOfThatKind) {
  Probe p;
  Events events;
  Tween t = p.To(1.0f, 1.0f);
  t.AddCallback(TweenEvent::Complete, [&] { events.push_back("added"); });
  t.OnComplete([&] { events.push_back("set"); });
  Frame(1.0f);
  EXPECT_EQ(events, Events({"set"}));
}

TEST_F(TweenCallbacks, AHandlerRemovedByAnEarlierOneDoesNotRun) {
  Probe p;
  Events events;
  Tween t = p.To(1.0f, 1.0f);
  // Declared ahead because the first handler needs this number, which is known only once the
  // second one is registered.
  int second = 0;
  t.AddCallback(TweenEvent::Complete, [&] {
    events.push_back("first");
    t.RemoveCallback(TweenEvent::Complete, second);
    t.AddCallback(TweenEvent::Complete, [&] { events.push_back("late"); });
  });
  second = t.AddCallback(TweenEvent::Complete, [&] { events.push_back("second"); });
  Frame(1.0f);
  EXPECT_EQ(events, Events({"first"})) << "removed ones are skipped, added ones wait for the next time";
}

TEST_F(TweenCallbacks, ACallbackMayReplaceItselfWhileRunning) {
  Probe p;
  int calls = 0;
  auto big = std::make_shared<std::vector<int>>(1000, 7);  // keeps the callback off the small buffer
  Tween t = p.To(1.0f, 1.0f).SetLoops(3);
  t.OnStepComplete([&, big] {
    calls += (*big)[0];
    // Replaces the handler that is running, so that one must stay alive until it returns. Three
    // loops in one frame give 7 from it and 1 twice from its successor.
    t.OnStepComplete([&] { calls += 1; });
  });
  Frame(3.0f);
  EXPECT_EQ(calls, 7 + 1 + 1);
}

TEST_F(TweenCallbacks, RestartingInsideOnCompleteKeepsTheTween) {
  Probe p;
  int completions = 0;
  Tween t = p.To(10.0f, 1.0f);
  t.OnComplete([&] {
    // Restarts the first time only, or the tween would never end. The restart also has to cancel
    // the auto-kill due after this handler.
    if (++completions == 1) t.Restart();
  });
  Frame(1.0f);
  EXPECT_TRUE(t.IsActive());
  Frame(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5.0f);
  Frame(0.5f);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenCallbacks, DroppingTheHandleInsideItsOwnCallbackIsSafe) {
  Probe p;
  auto holder = std::make_unique<Tween>();
  *holder = p.To(1.0f, 1.0f).OnComplete([&] { holder.reset(); });
  // The handler destroys the very handle this call was made on, so Complete must not rely on it
  // afterwards.
  holder->Complete();
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenCallbacks, ResetInsideACallbackDuringAnUpdateIsSafe) {
  Probe a, b;
  // Empties the manager while it is walking its tweens; b comes later in the same pass and must
  // not be reached.
  a.To(1.0f, 1.0f).OnUpdate([] { engine::TweenManager::Reset(); });
  Tween tb = b.To(1.0f, 1.0f);
  Frame(0.5f);
  EXPECT_EQ(b.writes, 0);
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(Tweens::TotalActive(), 0);
  Frame(0.5f);
  EXPECT_EQ(a.writes, 1);
}

TEST_F(TweenCallbacks, ATweenThatHoldsItsOwnHandleIsFreedOnceKilled) {
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> watch = token;
  {
    Probe p;
    Tween t = p.To(1.0f, 1.0f);
    t.OnComplete([t, token] { (void)t; });  // a cycle through the handle
    // From here only the handler's copy keeps the token alive, so its expiry shows that the
    // handler was freed.
    token.reset();
    t.Kill();
  }
  // An empty update gives the manager a pass in which to let go of killed tweens.
  Frame(0.0f);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
