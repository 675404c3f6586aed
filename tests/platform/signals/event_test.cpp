/*
 * Checks the order in which an event calls its subscribers and what happens when they add, remove,
 * clear, re-invoke or throw while it is running. The fixture's subscribers append a name and the
 * invoked value to one log, so the log shows both who ran and in which invocation. Additions made
 * during a run wait for the next one, while removals take effect at once for subscribers not yet
 * reached. The last tests remove by object and member, and by a predicate on the target.
 */
#include "platform/signals/event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Delegate;
using engine::Event;
using engine::SlotId;

// Subscribers that write their name into one shared log.
struct EventFixture : ::testing::Test {
  Event<int> event;
  std::vector<std::string> log;
  const int owner = 0;

  // Identity is the fixture's owner plus the slot; the name is only captured. Two loggers with one
  // slot therefore compare equal even when their names differ. Logger(1, "a") invoked with 5 logs
  // "a5".
  Delegate<void(int)> Logger(SlotId slot, std::string name) {
    return {&owner, slot, [this, name](int v) { log.push_back(name + std::to_string(v)); }};
  }
};

TEST_F(EventFixture, CallsInSubscriptionOrderAndTwiceWhenSubscribedTwice) {
  event.Add(Logger(1, "a"));
  event.Add(Logger(2, "b"));
  event.Add(Logger(1, "a"));
  event.Invoke(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a5", "b5", "a5"}));
  EXPECT_EQ(event.Count(), 3);
}

TEST_F(EventFixture, RemoveTakesTheLatestMatchingSubscription) {
  // Two subscriptions with one identity but told apart by what they log.
  event.Add(Logger(1, "first"));
  event.Add(Logger(2, "other"));
  event.Add(Logger(1, "latest"));
  EXPECT_TRUE(event.Remove(Delegate<void(int)>::Key(&owner, 1)));
  event.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first0", "other0"}));
  // The first removal took "latest", so the same key now finds "first". After that only slot 2 is
  // left, and a third attempt has to report false.
  EXPECT_TRUE(event.Remove(Delegate<void(int)>::Key(&owner, 1)));
  EXPECT_FALSE(event.Remove(Delegate<void(int)>::Key(&owner, 1))) << "nothing left to remove";
  EXPECT_EQ(event.Count(), 1);
}

TEST_F(EventFixture, EmptyDelegateIsIgnored) {
  event.Add(Delegate<void(int)>());
  EXPECT_EQ(event.Count(), 0);
  event.Invoke(1);
}

TEST_F(EventFixture, SubscriberAddedDuringInvocationWaitsForTheNext) {
  event.Add({&owner, 1, [this](int v) {
               log.push_back("adder" + std::to_string(v));
               // The guard on v keeps the second invocation from adding another logger, so "late2"
               // shows up exactly once.
               if (v == 1) event.Add(Logger(2, "late"));
             }});
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"adder1"}));
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"adder1", "adder2", "late2"}));
}

TEST_F(EventFixture, SubscriberRemovedDuringInvocationIsSkippedIfNotYetCalled) {
  event.Add(Logger(1, "a"));
  event.Add({&owner, 2, [this](int v) {
               log.push_back("remover" + std::to_string(v));
               event.Remove(Delegate<void(int)>::Key(&owner, 1));  // already called
               // Slot 3 comes later in the order, so its logger must stay silent in this run.
               // Removing slot 1 cannot undo its "a1" entry. Of three subscriptions only the
               // remover is left.
               event.Remove(Delegate<void(int)>::Key(&owner, 3));  // not yet called
             }});
  event.Add(Logger(3, "c"));
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "remover1"}));
  EXPECT_EQ(event.Count(), 1);
  EXPECT_FALSE(event.IsInvoking());
}

TEST_F(EventFixture, ClearDuringInvocationStopsTheRest) {
  event.Add({&owner, 1, [this](int) {
               log.push_back("clearer");
               // This clears the list that is being walked, including the subscriber that is
               // running. The second Invoke below confirms that nothing came back afterwards.
               event.Clear();
             }});
  event.Add(Logger(2, "b"));
  event.Invoke(0);
  EXPECT_EQ(log, (std::vector<std::string>{"clearer"}));
  EXPECT_EQ(event.Count(), 0);
  event.Invoke(0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventFixture, NestedInvocationSeesTheSameRulesAndPurgesAtTheOuterEnd) {
  // The outer run logs outer1, drops slot 3 and starts an inner run with 2. That one logs outer2
  // and b2, and does not nest further because v is no longer 1. The outer run then goes on with
  // b1. Slot 3 is skipped in both runs, and Count already leaves it out while the outer run is
  // still going.
  event.Add({&owner, 1, [this](int v) {
               log.push_back("outer" + std::to_string(v));
               if (v == 1) {
                 event.Remove(Delegate<void(int)>::Key(&owner, 3));
                 event.Invoke(2);
                 EXPECT_EQ(event.Count(), 2) << "the removed subscription no longer counts";
               }
             }});
  event.Add(Logger(2, "b"));
  event.Add(Logger(3, "c"));
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer1", "outer2", "b2", "b1"}));
  EXPECT_EQ(event.Count(), 2);
}

TEST_F(EventFixture, ThrowingSubscriberReachesTheCallerAndLeavesTheEventConsistent) {
  bool shouldThrow = true;
  event.Add({&owner, 1, [this](int) {
               log.push_back("remover");
               event.Remove(Delegate<void(int)>::Key(&owner, 9));
             }});
  // shouldThrow is captured by reference, so the same subscription can throw in the first run and
  // pass in the second.
  event.Add({&owner, 2, [&](int) {
               log.push_back("thrower");
               if (shouldThrow) throw std::runtime_error("boom");
             }});
  event.Add(Logger(3, "after"));
  event.Add(Logger(9, "removed"));
  EXPECT_THROW(event.Invoke(0), std::runtime_error);
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "thrower"}));
  EXPECT_FALSE(event.IsInvoking());
  // Four subscriptions were added and slot 9 was removed before the throw, which leaves 3.
  EXPECT_EQ(event.Count(), 3) << "the removal made before the throw holds";

  shouldThrow = false;
  log.clear();
  // The remover asks for slot 9 again, which is now a plain miss. "after1" shows that the
  // subscriber cut off by the exception is still subscribed and reachable.
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "thrower", "after1"}));
}

TEST_F(EventFixture, RunningCallableSurvivesManySubscriptionsAddedFromInsideIt) {
  // The running subscriber (small enough to be kept inside its delegate) reads its own captures
  // after the event has grown a lot.
  event.Add({&owner, 1, [this, tag = 7](int v) {
               if (v != 1) return;
               // The 500 additions take slots 100 to 599, clear of the running slot 1. tag is read
               // only after the loop, so storage that moved under the running callable could spoil
               // the 7.
               for (int i = 0; i < 500; ++i) event.Add(Logger(100 + static_cast<SlotId>(i), "x"));
               log.push_back("grower" + std::to_string(tag));
             }});
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"grower7"}));
  EXPECT_EQ(event.Count(), 501);
}

TEST(EventMembers, MemberSubscriberIsRemovedByObjectAndMember) {
  struct Listener {
    int calls = 0;
    void OnFire() { ++calls; }
    void OnOther() {}
  };
  Event<> event;
  Listener a, b;
  event.Add({&a, &Listener::OnFire});
  event.Add({&b, &Listener::OnFire});
  // The object matches but the member does not, so nothing is removed. Both parts are needed to
  // name a subscription.
  EXPECT_FALSE(event.Remove({&a, &Listener::OnOther}));
  EXPECT_TRUE(event.Remove({&a, &Listener::OnFire}));
  event.Invoke();
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.calls, 1);
}

TEST(EventMembers, RemoveIfRemovesEveryMatch) {
  Event<> event;
  int calls = 0;
  const int ownerA = 0, ownerB = 0;
  event.Add({&ownerA, 1, [&] { ++calls; }});
  event.Add({&ownerB, 1, [&] { calls += 10; }});
  event.Add({&ownerA, 2, [&] { ++calls; }});
  const void* target = &ownerA;
  // Both ownerA subscriptions go in one call, whatever their slots. The one left adds 10, so a
  // total of 10 shows that neither of the others ran.
  EXPECT_EQ(event.RemoveIf([&](const Delegate<void()>& d) { return d.Target() == target; }), 2);
  event.Invoke();
  EXPECT_EQ(calls, 10);
}

}  // namespace
