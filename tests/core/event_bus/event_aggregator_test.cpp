/*
 * Pins down which handlers a trigger calls and in what order, above all when handlers change the
 * bus while it is calling them. High runs before Normal, and the newest entry first within a
 * priority. A walk covers the entries its list held when it began; entries unregistered meanwhile
 * are only marked, and leave the list when the outermost walk ends. Most tests register named
 * handlers through BusFixture and compare its log with the expected order, while the last ones set
 * the propagation records through a subclass.
 */
#include "core/event_bus/event_aggregator.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using zindle::EventAggregator;
using zindle::EventHandler;
using zindle::HandlerPriority;
using zindle::IEvent;
using zindle::IEventAggregator;

struct EventShot : IEvent {
  int power = 0;
};
// Derives from EventShot and adds nothing, so only its runtime type can tell the two apart.
struct EventGoal : EventShot {};
struct EventOther : IEvent {};

// A value record: every handler gets its own copy.
struct NotificationEvent : IEvent {
  static constexpr bool IsValueEvent = true;
  int count = 0;
};

// Handlers named by slot; the log shows who ran, in order.
struct BusFixture : ::testing::Test {
  EventAggregator bus;
  std::vector<std::string> log;
  // Only the address matters: together with a slot it forms a handler's identity. The value is not
  // read.
  const int owner = 0;

  // The type_identity_t keeps extra out of template deduction, so a plain lambda can be passed.
  // The name is logged before extra runs, so whatever a nested trigger logs comes after the
  // handler that raised it. Name and extra are copied because the handler outlives this call.
  template <class T = EventShot>
  EventHandler<T> Named(engine::SlotId slot, std::string name, std::type_identity_t<std::function<void(T&)>> extra = {}) {
    return {&owner, slot, [this, name, extra](T& e) {
              log.push_back(name);
              if (extra) extra(e);
            }};
  }
  // A handler with an identity but no function to call, enough for Unregister() to find its match.
  template <class T = EventShot>
  static EventHandler<T> Key(const int* who, engine::SlotId slot) {
    return EventHandler<T>::Key(who, slot);
  }
  // Counts what the list holds, including entries marked during a walk and not yet purged. A list
  // that was not made counts as 0.
  template <class T = EventShot>
  std::size_t Entries(HandlerPriority p) const {
    const auto* list = bus.GetHandlers<T>(p);
    return list == nullptr ? 0 : list->Items.size();
  }
  void Fire() {
    EventShot e;
    bus.Trigger(e);
  }
  // Hands over the log and empties it, so the next check sees only later calls.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

using Log = std::vector<std::string>;

TEST_F(BusFixture, HighRunsFirstThenNormalNewestFirst) {
  bus.Register(Named(1, "A"));
  bus.Register(Named(2, "B"));
  bus.Register(Named(3, "C"));
  bus.Register(Named(4, "H"), HandlerPriority::High);
  Fire();
  EXPECT_EQ(log, (Log{"H", "C", "B", "A"}));
}

TEST_F(BusFixture, TwiceRegisteredRunsTwiceAndUnregisterRemovesTheOlder) {
  // One identity, two registrations told apart by their names.
  bus.Register(Named(1, "older"));
  bus.Register(Named(1, "newer"));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"newer", "older"}));
  // The key matches both entries; the older one goes and "newer" stays.
  bus.Unregister(Key(&owner, 1));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"newer"}));
}

TEST_F(BusFixture, UnregisterRemovesOneEntryInEachPriority) {
  bus.Register(Named(1, "high"), HandlerPriority::High);
  bus.Register(Named(1, "normal"));
  bus.Register(Named(1, "normal-again"));
  // One call takes "high" from the High list and the older "normal" from the Normal list, leaving
  // the third entry.
  bus.Unregister(Key(&owner, 1));
  Fire();
  EXPECT_EQ(log, (Log{"normal-again"}));
}

TEST_F(BusFixture, UnregisteringUnknownHandlerOrTypeDoesNothing) {
  bus.Unregister(Key<EventOther>(&owner, 1));
  bus.Register(Named(1, "A"));
  bus.Unregister(Key(&owner, 2));
  Fire();
  EXPECT_EQ(log, (Log{"A"}));
}

TEST_F(BusFixture, RunOnceRunsOnFirstTriggerOnly) {
  // The last argument makes the registration a single-call one.
  bus.Register(Named(1, "once"), HandlerPriority::Normal, true);
  Fire();
  Fire();
  EXPECT_EQ(log, (Log{"once"}));
  EXPECT_EQ(Entries(HandlerPriority::Normal), 0u);
}

TEST_F(BusFixture, RunOnceLeavesAnEqualLastingRegistrationInPlace) {
  // The single-call entry removes itself, not the older lasting entry equal to it.
  bus.Register(Named(1, "lasting"));
  bus.Register(Named(1, "once"), HandlerPriority::Normal, true);
  bus.Register(Named(1, "high"), HandlerPriority::High);
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"high", "once", "lasting"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"high", "lasting"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"high", "lasting"}));
}

TEST_F(BusFixture, RunOnceTriggeringItsOwnTypeIsNotCalledAgain) {
  int depth = 0;
  bus.Register(Named(1, "once",
                     [&](EventShot&) {
                       // The entry is already spent when its handler runs, so the nested trigger
                       // finds nothing to call and depth stops at 1. The limit of 5 only keeps a
                       // failure from recursing without end.
                       if (++depth < 5) Fire();
                     }),
               HandlerPriority::Normal, true);
  Fire();
  EXPECT_EQ(log, (Log{"once"}));
  EXPECT_EQ(depth, 1);
}

TEST_F(BusFixture, OlderHandlerUnregisteredMidWalkStillRunsThisTimeOnly) {
  bus.Register(Named(1, "A"));
  // B is newer and runs first. A was registered when the walk began, so marking it now does not
  // keep it from this walk, only from later ones.
  bus.Register(Named(2, "B", [&](EventShot&) { bus.Unregister(Key(&owner, 1)); }));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"B", "A"}));
  EXPECT_EQ(Entries(HandlerPriority::Normal), 1u) << "purged when the walk ended";
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"B"}));
}

TEST_F(BusFixture, RegisteredIntoTheWalkingListRunsFromTheNextTrigger) {
  bool added = false;
  bus.Register(Named(1, "adder", [&](EventShot&) {
    // The flag keeps the second trigger from adding another "late", which would blur the order
    // checked below.
    if (!added) bus.Register(Named(2, "late"));
    added = true;
  }));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"adder"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"late", "adder"}));
}

TEST_F(BusFixture, RegisteredDuringAWalkRunsInANestedTriggerAndThenKeepsItsOrder) {
  int round = 0;
  bus.Register(Named(1, "A", [&](EventShot&) {
    // Only the first call registers and raises. The nested walk begins with three entries and runs
    // C, B, A, where this A returns here; the outer walk began with A alone and so ends without
    // calling B or C.
    if (round++ > 0) return;
    bus.Register(Named(2, "B"));
    bus.Register(Named(3, "C"));
    Fire();
  }));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"A", "C", "B", "A"})) << "the nested trigger began after both registrations";
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"C", "B", "A"}));
}

TEST_F(BusFixture, RegisteredAndUnregisteredInOneWalkNeverRuns) {
  bool first = true;
  bus.Register(Named(1, "A", [&](EventShot&) {
    if (!std::exchange(first, false)) return;
    bus.Register(Named(2, "B"));
    // B is added and marked within the same walk: too new for this one, and purged before the
    // next. One entry is left.
    bus.Unregister(Key(&owner, 2));
  }));
  Fire();
  Fire();
  EXPECT_EQ(log, (Log{"A", "A"}));
  EXPECT_EQ(Entries(HandlerPriority::Normal), 1u);
}

TEST_F(BusFixture, RegisteredIntoNormalFromHighRunsInTheSameTrigger) {
  // The Normal list does not exist before the High handler makes it.
  bool added = false;
  bus.Register(Named(1, "high", [&](EventShot&) {
                 // Each priority has its own list and the Normal walk has not begun yet, so the
                 // new entry counts as present when it does.
                 if (!added) bus.Register(Named(2, "normal"));
                 added = true;
               }),
               HandlerPriority::High);
  Fire();
  EXPECT_EQ(log, (Log{"high", "normal"}));
}

TEST_F(BusFixture, ListAddedByAHandlerOnARepeatedTriggerRunsInTheSameTrigger) {
  // The first triggers make the bus remember the only list; the third one's handler adds a second.
  int fired = 0;
  bus.Register(Named(1, "high", [&](EventShot&) {
                 // On the third call the bus has to notice the new Normal list although two
                 // triggers have already run with the High list alone.
                 if (++fired == 3) bus.Register(Named(2, "normal"));
               }),
               HandlerPriority::High);
  Fire();
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"high", "high"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"high", "normal"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"high", "normal"}));
}

TEST_F(BusFixture, UnregisterTwiceMidWalkMarksTheOldestTwice) {
  bus.Register(Named(1, "dup-old"));
  bus.Register(Named(1, "dup-new"));
  bus.Register(Named(2, "remover", [&](EventShot&) {
    // A marked entry stays in the list until the walk ends, so the second call finds "dup-old"
    // again and not "dup-new". Two calls during a walk therefore remove one entry.
    bus.Unregister(Key(&owner, 1));
    bus.Unregister(Key(&owner, 1));
  }));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"remover", "dup-new", "dup-old"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"remover", "dup-new"})) << "the newer entry stays registered";
}

TEST_F(BusFixture, HandlersOfABaseTypeDoNotHearDerivedEventsNorTheOtherWay) {
  bus.Register<EventShot>(Named<EventShot>(1, "shot"));
  bus.Register<EventGoal>(Named<EventGoal>(2, "goal"));
  EventGoal goal;
  bus.Trigger(goal);
  EXPECT_EQ(TakeLog(), (Log{"goal"}));
  // Raised through a base reference, the runtime type still decides.
  EventShot& asShot = goal;
  // The static type is EventShot, but the bus looks handlers up by the runtime type, so "shot"
  // stays silent.
  bus.Trigger(asShot);
  EXPECT_EQ(TakeLog(), (Log{"goal"}));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"shot"}));
}

TEST_F(BusFixture, ClassEventIsSharedAndValueEventIsCopiedPerHandler) {
  std::vector<int> seen;
  // Both handlers raise the value after noting it. The newer one sees 10 and the older 11, and the
  // caller's event ends at 12, since all three share one object.
  bus.Register<EventShot>({&owner, 1, [&](EventShot& e) { seen.push_back(e.power++); }});
  bus.Register<EventShot>({&owner, 2, [&](EventShot& e) { seen.push_back(e.power++); }});
  EventShot shot;
  shot.power = 10;
  bus.Trigger(shot);
  EXPECT_EQ(seen, (std::vector<int>{10, 11}));
  EXPECT_EQ(shot.power, 12);

  seen.clear();
  bus.Register<NotificationEvent>({&owner, 1, [&](NotificationEvent& e) { seen.push_back(e.count++); }});
  bus.Register<NotificationEvent>({&owner, 2, [&](NotificationEvent& e) { seen.push_back(e.count++); }});
  NotificationEvent note;
  note.count = 3;
  bus.Trigger(note);
  // Each handler raised its own copy, so both saw 3 and the caller's event is unchanged.
  EXPECT_EQ(seen, (std::vector<int>{3, 3}));
  EXPECT_EQ(note.count, 3);
}

TEST_F(BusFixture, TemporaryEventCanBeRaised) {
  bus.Register(Named<EventOther>(1, "other"));
  bus.Trigger(EventOther{});
  EXPECT_EQ(log, (Log{"other"}));
}

TEST_F(BusFixture, ThrowingHandlerLeavesTheListIdleAndPurged) {
  bool fail = true;
  bus.Register(Named(1, "after-throw"));                    // oldest: not reached
  bus.Register(Named(2, "thrower", [&](EventShot&) {
    if (fail) throw std::runtime_error("handler failed");
  }));
  bus.Register(Named(3, "marked"));
  bus.Register(Named(4, "remover", [&](EventShot&) { bus.Unregister(Key(&owner, 3)); }));  // newest

  // The remover marks "marked", which still runs in this walk; then the thrower ends it before
  // "after-throw". The exception must also close the walk, or the list would count as busy for
  // good and later removals would only be marked.
  EXPECT_THROW(Fire(), std::runtime_error);
  EXPECT_EQ(TakeLog(), (Log{"remover", "marked", "thrower"}));
  const auto* list = bus.GetHandlers<EventShot>(HandlerPriority::Normal);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->IsTriggering());
  EXPECT_EQ(list->Items.size(), 3u) << "the entry marked before the throw is gone";

  // Unregistered after the throw: removed at once and never called.
  bus.Unregister(Key(&owner, 1));
  // With no walk running the entry is erased at once, taking the list from 3 to 2.
  EXPECT_EQ(list->Items.size(), 2u);
  fail = false;
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"remover", "thrower"}));
}

TEST_F(BusFixture, NestedTriggerOfTheSameTypeKeepsBothWalksInBounds) {
  int nested = 0;
  bus.Register(Named(1, "A"));
  bus.Register(Named(2, "B"));
  bus.Register(Named(3, "C", [&](EventShot&) {
    // Only the outermost C goes on; the C called by the nested walk returns here.
    if (nested++ > 0) return;
    // Unregister everything older during the nested walk, then raise again.
    bus.Unregister(Key(&owner, 1));
    bus.Unregister(Key(&owner, 2));
    Fire();
    // A and B are marked but still in place. Erasing them now would shift the list under the outer
    // walk, which still has to visit both.
    EXPECT_EQ(Entries(HandlerPriority::Normal), 3u) << "nothing is purged before the outer walk ends";
  }));
  Fire();
  // Outer walk: C, then (nested walk: C again, A and B skipped as gone), then A and B, which the
  // outer walk had not reached when they were unregistered.
  EXPECT_EQ(log, (Log{"C", "C", "B", "A"}));
  // Both marked entries went with the end of the outer walk, leaving C.
  EXPECT_EQ(Entries(HandlerPriority::Normal), 1u);
  log.clear();
  Fire();
  EXPECT_EQ(log, (Log{"C"}));
}

TEST_F(BusFixture, NestedWalkEndingDoesNotShrinkTheOuterWalk) {
  // The newest handler raises the event again, and a handler of the nested walk unregisters
  // entries the outer walk has yet to visit; the outer walk must still stay inside the list.
  int rounds = 0;
  for (engine::SlotId i = 1; i <= 4; ++i) bus.Register(Named(i, "h" + std::to_string(i)));
  bus.Register(Named(10, "raiser", [&](EventShot&) {
    if (rounds++ == 0) Fire();
  }));
  bus.Register(Named(11, "cleaner", [&](EventShot&) {
    // The cleaner is the newest, so in the outer walk it runs while rounds is 0 and does nothing.
    // The raiser then makes it 1 and fires, and the nested cleaner unregisters h1 to h4, which the
    // outer walk has not reached.
    if (rounds == 1) {
      for (engine::SlotId i = 1; i <= 4; ++i) bus.Unregister(Key(&owner, i));
    }
  }));
  Fire();
  // Six entries less the four marked ones: raiser and cleaner remain.
  EXPECT_EQ(Entries(HandlerPriority::Normal), 2u);
  log.clear();
  Fire();
  EXPECT_EQ(log, (Log{"cleaner", "raiser"}));
}

TEST_F(BusFixture, HandlerSurvivesManyRegistrationsMadeFromInsideItsOwnCall) {
  // Small enough to be kept inside its delegate; reads its own capture after the list grew.
  bus.Register<EventShot>({&owner, 1, [this, tag = 7](EventShot&) {
                             if (!log.empty()) return;
                             // 300 additions force the list to grow while this handler is running.
                             // The tag is read afterwards, so the handler's captures must not be
                             // moved or freed by that growth.
                             for (engine::SlotId i = 0; i < 300; ++i) bus.Register(Named(100 + i, "x"));
                             log.push_back("grower" + std::to_string(tag));
                           }});
  Fire();
  EXPECT_EQ(log, (Log{"grower7"}));
  // The grower plus 300 additions; none of them ran, because they were added after the walk began.
  EXPECT_EQ(Entries(HandlerPriority::Normal), 301u);
}

TEST_F(BusFixture, TriggerWithoutHandlersDoesNothingAndMakesNoRecord) {
  Fire();
  EventShot e;
  // Asking about a type without a record answers false and needs no list.
  EXPECT_FALSE(bus.IsStoppedImmediately(e));
  EXPECT_EQ(bus.GetHandlers<EventShot>(HandlerPriority::Normal), nullptr);
}

TEST_F(BusFixture, TypeTriggeredBeforeItHadHandlersIsHeardOnceItHasThem) {
  // If the bus remembers that this type had no handlers, the registration below has to undo that.
  Fire();
  bus.Register(Named(1, "late"));
  Fire();
  EXPECT_EQ(TakeLog(), (Log{"late"}));
  // Alternating types, each found again after the other was looked up.
  bus.Register(Named<EventOther>(2, "other"));
  bus.Trigger(EventOther{});
  Fire();
  bus.Trigger(EventOther{});
  EXPECT_EQ(TakeLog(), (Log{"other", "late", "other"}));
}

TEST_F(BusFixture, EmptyHandlerIsRefused) {
  // The handler is refused before a list is made for its type, as the null result below shows.
  EXPECT_THROW(bus.Register(EventHandler<EventShot>()), std::invalid_argument);
  EXPECT_EQ(bus.GetHandlers<EventShot>(HandlerPriority::Normal), nullptr);
}

TEST_F(BusFixture, MemberHandlersRegisterThroughTheInterface) {
  struct Quests {
    int goals = 0;
    void OnGoal(EventGoal&) { ++goals; }
  };
  Quests quests;
  IEventAggregator& listenSide = bus;
  listenSide.Register<EventGoal>({&quests, &Quests::OnGoal});
  bus.Trigger(EventGoal{});
  // A handler built anew from the same object and method equals the registered one, so the caller
  // need not keep the original. The second goal goes unheard and the count stays 1.
  listenSide.Unregister<EventGoal>({&quests, &Quests::OnGoal});
  bus.Trigger(EventGoal{});
  EXPECT_EQ(quests.goals, 1);
}

TEST_F(BusFixture, DisposedBusIgnoresUnregisterAndRefusesTheRest) {
  bus.Register(Named(1, "A"));
  bus.Dispose();
  EXPECT_TRUE(bus.IsDisposed());
  // Unregister() is quiet on a disposed bus, so an owner that outlives the bus can still drop its
  // handlers. Register() and Trigger() throw instead.
  bus.Unregister(Key(&owner, 1));
  EXPECT_THROW(bus.Register(Named(2, "B")), std::logic_error);
  EXPECT_THROW(Fire(), std::logic_error);
  EXPECT_TRUE(log.empty());
}

TEST_F(BusFixture, DisposeFromInsideAHandlerLetsTheRunningWalkFinish) {
  bus.Register(Named(1, "A"));
  // Disposal comes in the middle of the Normal walk. A is older and still runs, so the entries
  // must last until the walk is over; only the next trigger is refused.
  bus.Register(Named(2, "disposer", [&](EventShot&) { bus.Dispose(); }));
  bus.Register(Named(3, "H"), HandlerPriority::High);
  Fire();
  EXPECT_EQ(log, (Log{"H", "disposer", "A"}));
  EXPECT_THROW(Fire(), std::logic_error);
}

// A bus whose handlers can stop propagation, through the records the bus keeps.
class StoppableBus : public EventAggregator {
 public:
  // Sets the flag checked between priorities: the rest of the current list still runs, the next
  // list does not.
  void StopAfterThisPriority(const IEvent& evt) { PropagationRecord(typeid(evt))->Stopped = true; }
  // Sets the flag checked between handlers: the rest of the current list is skipped, but the next
  // priority still runs.
  void StopNow(const IEvent& evt) { PropagationRecord(typeid(evt))->StoppedImmediately = true; }
  // Clears both flags. The record is kept by event type and outlasts the trigger, so a stop set
  // once would also hold for the next event of that type.
  void Reset(const IEvent& evt) { *PropagationRecord(typeid(evt)) = {}; }
  using EventAggregator::Trigger;
  // Looks handlers up under the given type in place of the event's own runtime type.
  void TriggerAs(IEvent& evt, const std::type_info& type) { Trigger(evt, type); }
};

TEST(EventPropagation, StoppedImmediatelyEndsThePriorityAndStoppedEndsTheTrigger) {
  StoppableBus bus;
  std::vector<std::string> log;
  const int owner = 0;
  auto named = [&](engine::SlotId slot, std::string name, std::function<void(EventShot&)> extra = {}) {
    return EventHandler<EventShot>(&owner, slot, [&log, name, extra](EventShot& e) {
      log.push_back(name);
      if (extra) extra(e);
    });
  };
  bus.Register(named(1, "normal"));
  bus.Register(named(2, "high-old"), HandlerPriority::High);
  bus.Register(named(3, "high-new", [&](EventShot& e) { bus.StopNow(e); }), HandlerPriority::High);

  EventShot shot;
  bus.Trigger(shot);
  EXPECT_TRUE(bus.IsStoppedImmediately(shot));
  // "high-old" is skipped by the immediate stop, while "normal" in the next priority still runs.
  EXPECT_EQ(log, (std::vector<std::string>{"high-new", "normal"}));

  bus.Reset(shot);
  log.clear();
  // The handler that stops at once has to go, or it would set its flag again and hide the effect
  // of the other one.
  bus.Unregister(EventHandler<EventShot>::Key(&owner, 3));
  bus.Register(named(4, "stopper", [&](EventShot& e) { bus.StopAfterThisPriority(e); }), HandlerPriority::High);
  bus.Trigger(shot);
  // The reverse of the first half: "high-old" still runs and "normal" is not reached.
  EXPECT_EQ(log, (std::vector<std::string>{"stopper", "high-old"}));
}

TEST(EventPropagation, RaisingAsAnotherTypeReachesThatTypesHandlers) {
  StoppableBus bus;
  int shots = 0;
  const int owner = 0;
  bus.Register<EventShot>({&owner, 1, [&](EventShot& e) { shots += e.power; }});
  EventGoal goal;
  goal.power = 2;
  // A goal is also a shot, so the EventShot handler can take it and adds its power of 2.
  bus.TriggerAs(goal, typeid(EventShot));
  EXPECT_EQ(shots, 2);
  EventOther other;
  // EventOther is not an EventShot; the cast made for the handler fails and throws, so the handler
  // does not get an object of the wrong type.
  EXPECT_THROW(bus.TriggerAs(other, typeid(EventShot)), std::bad_cast);
}

}  // namespace
