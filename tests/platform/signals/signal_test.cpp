/*
 * Checks that a signal connects, emits and disconnects by owner, with either a member function or
 * a slot number telling an owner's connections apart. Slots write to a log or a list, so the order
 * and the number of calls can be compared after each Emit. DisconnectAll works on the owner alone,
 * including when it is called from a running slot. The dispatch tests also emit and throw from
 * inside a slot and then use the same signal again.
 */
#include "platform/signals/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Signal;

struct Log {
  std::vector<std::string> lines;
};

struct Base {
  virtual ~Base() = default;
  int pad = 0;
};

struct Screen {
  virtual ~Screen() = default;
  Log* log = nullptr;
  virtual void OnChanged(const std::string& id) { log->lines.push_back("screen:" + id); }
  void OnOther(const std::string& id) { log->lines.push_back("other:" + id); }
};

// The owner reaches the signal through a base that does not sit at its own address.
struct Panel : Base, Screen {};

TEST(SignalConnections, MemberSlotConnectsAndDisconnectsByOwnerAndMember) {
  Signal<const std::string&> changed;
  Log log;
  Screen a, b;
  // Screen's slots write through this pointer, which is null by default, so it has to be set
  // before the first Emit.
  a.log = b.log = &log;
  changed.Connect(&a, &Screen::OnChanged);
  changed.Connect(&a, &Screen::OnOther);
  changed.Connect(&b, &Screen::OnChanged);
  EXPECT_TRUE(changed.IsConnected(&a, &Screen::OnOther));
  EXPECT_TRUE(changed.Disconnect(&a, &Screen::OnChanged));
  EXPECT_FALSE(changed.Disconnect(&a, &Screen::OnChanged)) << "already gone";
  changed.Emit("Main");
  // a's OnChanged is gone, so its OnOther runs first and b's OnChanged follows, in the order they
  // were connected.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"other:Main", "screen:Main"}));
}

TEST(SignalConnections, CallableSlotsAreToldApartBySlotNumber) {
  Signal<int> signal;
  std::vector<int> seen;
  const int owner = 0;
  signal.Connect(&owner, 1, [&](int v) { seen.push_back(v); });
  // The sign tells the two slots apart: emitting 4 gives 4 from slot 1 and -4 from slot 2.
  signal.Connect(&owner, 2, [&](int v) { seen.push_back(-v); });
  EXPECT_TRUE(signal.Disconnect(&owner, 1));
  signal.Emit(4);
  EXPECT_EQ(seen, (std::vector<int>{-4}));
}

TEST(SignalConnections, ConnectingTwiceCallsTwiceAndDisconnectRemovesOne) {
  Signal<> signal;
  int calls = 0;
  const int owner = 0;
  signal.Connect(&owner, 5, [&] { ++calls; });
  signal.Connect(&owner, 5, [&] { ++calls; });
  signal.Emit();
  EXPECT_EQ(calls, 2);
  signal.Disconnect(&owner, 5);
  signal.Emit();
  // Two calls came from the first Emit and one from the second, since Disconnect dropped just one
  // of the two equal connections.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(signal.Count(), 1);
}

TEST(SignalConnections, DisconnectAllRemovesEveryConnectionOfTheOwnerOnly) {
  Signal<const std::string&> signal;
  Log log;
  Panel panel;
  Screen other;
  panel.log = other.log = &log;
  signal.Connect(&panel, &Screen::OnChanged);
  signal.Connect(&panel, 3, [&](const std::string& id) { log.lines.push_back("lambda:" + id); });
  // Connected without a slot number, so the owner is what DisconnectAll finds it by.
  signal.Connect(&panel, [&](const std::string& id) { log.lines.push_back("unnamed:" + id); });
  signal.Connect(&other, &Screen::OnChanged);

  // Disconnected through the other base: the same object all the same.
  const Base* asBase = &panel;
  // Counts the member, the numbered and the unnamed connection of panel. The connection of other
  // stays and logs the single line.
  EXPECT_EQ(signal.DisconnectAll(asBase), 3);
  signal.Emit("x");
  EXPECT_EQ(log.lines, (std::vector<std::string>{"screen:x"}));
}

TEST(SignalDispatch, OwnerDisconnectingDuringEmitStopsItsLaterSlots) {
  Signal<int> signal;
  std::vector<std::string> log;
  const int owner = 0, quitter = 0;
  signal.Connect(&quitter, 1, [&](int) {
    log.push_back("quitter");
    signal.DisconnectAll(&owner);
    // The slot drops its own connection while it is running. The second Emit then has nothing to
    // call, so "quitter" is logged once.
    signal.DisconnectAll(&quitter);
  });
  signal.Connect(&owner, 1, [&](int) { log.push_back("owner"); });
  signal.Emit(0);
  signal.Emit(0);
  EXPECT_EQ(log, (std::vector<std::string>{"quitter"}));
  EXPECT_EQ(signal.Count(), 0);
}

TEST(SignalDispatch, NestedEmitAndThrowLeaveTheSignalUsable) {
  Signal<int> signal;
  std::vector<int> seen;
  const int owner = 0;
  signal.Connect(&owner, 1, [&](int v) {
    seen.push_back(v);
    // Emit(1) records 1 and then 2 from the nested call. Emit(3) records its value before
    // throwing, which is why 3 is in the final list, and Emit(4) shows that the signal still
    // dispatches after the exception.
    if (v == 1) signal.Emit(2);
    if (v == 3) throw std::runtime_error("slot failed");
  });
  signal.Emit(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_THROW(signal.Emit(3), std::runtime_error);
  signal.Emit(4);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
