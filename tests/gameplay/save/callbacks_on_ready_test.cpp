// The do-when-ready queue: order, duplicates, release and failing callbacks.

#include "gameplay/save/callbacks_on_ready.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace {

using zindle::CallbacksOnReady;
using zindle::CallOrderPriority;

// Records each call of its members under its name.
struct Recorder {
  std::vector<std::string>* calls;
  std::string name;
  void A() { calls->push_back(name + ".A"); }
  void B() { calls->push_back(name + ".B"); }
  // Records before it throws, so a callback that ran and failed can be told from one that never
  // ran.
  void Throw() {
    calls->push_back(name + ".Throw");
    throw std::runtime_error("broken reader");
  }
};

// The same object and member give equal callbacks, while a difference in either makes another
// entry. The duplicate test depends on both.
CallbacksOnReady::Callback A(Recorder& r) { return CallbacksOnReady::Callback::Bind<&Recorder::A>(&r); }
CallbacksOnReady::Callback B(Recorder& r) { return CallbacksOnReady::Callback::Bind<&Recorder::B>(&r); }

TEST(CallbacksOnReadyTest, QueuedCallbacksRunByAscendingPriorityWhateverTheOrderOfQueuing) {
  std::vector<std::string> calls;
  Recorder late{&calls, "late"}, standard{&calls, "standard"}, veryEarly{&calls, "veryEarly"},
      veryLate{&calls, "veryLate"}, early{&calls, "early"};
  CallbacksOnReady queue;
  queue.DoWhenReady(A(veryLate), CallOrderPriority::VeryLate);
  queue.DoWhenReady(A(standard), CallOrderPriority::Standard);
  queue.DoWhenReady(A(late), CallOrderPriority::Late);
  queue.DoWhenReady(A(veryEarly), CallOrderPriority::VeryEarly);
  queue.DoWhenReady(A(early), CallOrderPriority::Early);
  EXPECT_TRUE(calls.empty());

  queue.SetReady(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"veryEarly.A", "early.A", "standard.A", "late.A", "veryLate.A"}));
  EXPECT_EQ(queue.Count(), 0u);
}

TEST(CallbacksOnReadyTest, TheSameCallbackAtOnePriorityRunsOnceAndDifferentOnesAllRun) {
  std::vector<std::string> calls;
  Recorder r{&calls, "r"}, other{&calls, "other"};
  CallbacksOnReady queue;
  // Of the four calls at Late the second is a duplicate, so three entries remain there and run in
  // the order of queuing: r.A, r.B, other.A. The VeryLate entry then runs r.A again.
  queue.DoWhenReady(A(r), CallOrderPriority::Late);
  queue.DoWhenReady(A(r), CallOrderPriority::Late);
  queue.DoWhenReady(B(r), CallOrderPriority::Late);
  queue.DoWhenReady(A(other), CallOrderPriority::Late);
  // Another priority is another entry.
  queue.DoWhenReady(A(r), CallOrderPriority::VeryLate);
  queue.SetReady(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.A", "r.B", "other.A", "r.A"}));
}

TEST(CallbacksOnReadyTest, OnceReleasedACallbackRunsInsideTheCall) {
  std::vector<std::string> calls;
  Recorder r{&calls, "r"};
  CallbacksOnReady queue;
  // Released with nothing queued. From here on a callback goes straight through and its priority
  // has no effect.
  queue.SetReady(true);
  queue.DoWhenReady(A(r), CallOrderPriority::VeryLate);
  EXPECT_EQ(calls, std::vector<std::string>{"r.A"});
  EXPECT_EQ(queue.Count(), 0u);
  // Nothing to run for an empty callback.
  EXPECT_NO_THROW(queue.DoWhenReady(nullptr, CallOrderPriority::Standard));
}

TEST(CallbacksOnReadyTest, ACallbackQueuedDuringTheReleaseRunsAtOnce) {
  std::vector<std::string> calls;
  Recorder late{&calls, "late"};
  CallbacksOnReady queue;
  int owner = 0;
  // The lambda has to capture the queue itself, so it goes through the callback's constructor and
  // not through Bind.
  queue.DoWhenReady(CallbacksOnReady::Callback(&owner, 1,
                                               [&] {
                                                 calls.push_back("first");
                                                 // The queue already counts as ready while the
                                                 // release is running, so this call runs late.A
                                                 // nested inside the current callback. If readiness
                                                 // were set after the walk, "first done" would come
                                                 // before "late.A".
                                                 queue.DoWhenReady(A(late), CallOrderPriority::VeryEarly);
                                                 calls.push_back("first done");
                                               }),
                    CallOrderPriority::Standard);
  queue.SetReady(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late.A", "first done"}));
}

TEST(CallbacksOnReadyTest, AFailingCallbackNeitherStopsTheOthersNorRunsAgainOnASecondRelease) {
  // Catches the error that the release logs for the failing callback, so that it can be counted
  // below.
  engine::ScopedLogCapture log;
  std::vector<std::string> calls;
  Recorder a{&calls, "a"}, bad{&calls, "bad"}, c{&calls, "c"};
  CallbacksOnReady queue;
  queue.DoWhenReady(A(a), CallOrderPriority::Early);
  queue.DoWhenReady(CallbacksOnReady::Callback::Bind<&Recorder::Throw>(&bad), CallOrderPriority::Standard);
  queue.DoWhenReady(A(c), CallOrderPriority::Late);
  EXPECT_NO_THROW(queue.SetReady(true));
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "bad.Throw", "c.A"}));
  EXPECT_EQ(log.Count(engine::LogType::Error, "broken reader"), 1);

  // A second release finds nothing to run: the entries went with the first one, the failed
  // callback's included.
  queue.SetReady(true);
  EXPECT_EQ(calls.size(), 3u);
}

TEST(CallbacksOnReadyTest, ClearingTakesTheQueueBackToNotReadyAndEmpty) {
  std::vector<std::string> calls;
  Recorder r{&calls, "r"};
  CallbacksOnReady queue;
  queue.DoWhenReady(A(r), CallOrderPriority::Standard);
  // Clearing drops the waiting callback without running it, so the release that follows calls
  // nothing.
  queue.Clear();
  EXPECT_FALSE(queue.IsReady());
  queue.SetReady(true);
  EXPECT_TRUE(calls.empty());

  // This time the queue is ready when it is cleared. The next callback must wait again, which the
  // count of 1 shows.
  queue.Clear();
  queue.DoWhenReady(A(r), CallOrderPriority::Standard);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(queue.Count(), 1u);
}

}  // namespace
