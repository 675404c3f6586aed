/*
 * Checks the delegate's equality rules, the address it reports as its target, and how it calls,
 * copies and releases its callable. Identity comes from an object plus a member, from a free
 * function, or from an owner address plus a slot number; the code behind an owner and slot plays
 * no part in it. The small structs supply targets for the equality table and for the later tests.
 * The call tests read their results back through counters, captured variables and shared pointer
 * use counts.
 */
#include "platform/signals/delegate.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Delegate;
using IntHandler = Delegate<void(int)>;

struct Counter {
  int total = 0;
  int other = 0;
  void Add(int v) { total += v; }
  void AddOther(int v) { other += v; }
  int Peek(int v) const { return total + v; }
};

struct Left {
  virtual ~Left() = default;
  virtual void OnLeft(int) {}
  int leftPad = 0;
};

struct Right {
  virtual ~Right() = default;
  virtual void OnRight(int v) { seen = v; }
  int seen = 0;
};

// Right is the second base, so with the usual object layout a Right pointer to a Both holds a
// different address from the Both itself. The factor of ten shows whether a call landed in this
// override or in Right::OnRight.
struct Both : Left, Right {
  void OnRight(int v) override { seen = v * 10; }
};

int g_freeTotal = 0;
void FreeAdd(int v) { g_freeTotal += v; }
void FreeSub(int v) { g_freeTotal -= v; }

struct EqualityCase {
  const char* name;
  IntHandler a;
  IntHandler b;
  bool equal;
};

TEST(DelegateEquality, SameOperationOnSameObjectIsEqual) {
  Counter c1, c2;
  Both both;
  // Only the addresses of the owners matter. Both hold 0, yet they are two live objects and so
  // give two identities.
  const int ownerA = 0, ownerB = 0;
  auto lambda = [](int) {};
  // Braced lists, function pointers, a lambda and nullptr convert to IntHandler here, so the table
  // exercises those conversions along with the comparison.
  const std::vector<EqualityCase> cases = {
      {"same object, same member", {&c1, &Counter::Add}, {&c1, &Counter::Add}, true},
      {"same object, other member", {&c1, &Counter::Add}, {&c1, &Counter::AddOther}, false},
      {"other object, same member", {&c1, &Counter::Add}, {&c2, &Counter::Add}, false},
      {"compile-time bound equals run-time bound", IntHandler::Bind<&Counter::Add>(&c1), {&c1, &Counter::Add}, true},
      {"object through derived and base pointer", {&both, &Right::OnRight}, {static_cast<Right*>(&both), &Right::OnRight}, true},
      {"two bases of one object", {&both, &Left::OnLeft}, {&both, &Right::OnRight}, false},
      {"same free function", &FreeAdd, &FreeAdd, true},
      {"other free function", &FreeAdd, &FreeSub, false},
      {"copies of one captureless lambda", lambda, lambda, true},
      {"same owner and slot, other code", {&ownerA, 1, [](int) {}}, {&ownerA, 1, [](int) {}}, true},
      {"same owner, other slot", {&ownerA, 1, [](int) {}}, {&ownerA, 2, [](int) {}}, false},
      {"other owner, same slot", {&ownerA, 1, [](int) {}}, {&ownerB, 1, [](int) {}}, false},
      {"member against keyed on the same object", {&c1, &Counter::Add}, {&c1, 0, [](int) {}}, false},
      {"empty against empty", {}, nullptr, true},
      {"empty against a function", {}, &FreeAdd, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    // Equality has to be symmetric, so the operands are compared the other way round as well.
    EXPECT_EQ(c.b == c.a, c.equal) << c.name << " (reversed)";
  }
}

TEST(DelegateEquality, KeyMatchesKeyedCallableOnly) {
  const int owner = 0;
  IntHandler keyed(&owner, 7, [](int) {});
  // A key carries the owner and slot but no callable, which lets a caller look up a keyed delegate
  // without having the original lambda at hand.
  EXPECT_TRUE(IntHandler::Key(&owner, 7) == keyed);
  EXPECT_FALSE(IntHandler::Key(&owner, 8) == keyed);
  EXPECT_FALSE(static_cast<bool>(IntHandler::Key(&owner, 7))) << "a key has no code to call";
}

TEST(DelegateEquality, CopiesAndMovesKeepIdentity) {
  Counter c;
  const int owner = 0;
  auto big = std::make_shared<std::array<int, 32>>();
  // The 16 ints held by value make this a bulky callable, so identity is checked across a copy and
  // a move of more than a pointer or two.
  IntHandler keyed(&owner, 3, [big, pad = std::array<int, 16>{}](int) { (void)pad; });
  IntHandler copy = keyed;
  EXPECT_TRUE(copy == keyed);
  IntHandler moved = std::move(copy);
  EXPECT_TRUE(moved == keyed);
  EXPECT_TRUE(copy == nullptr) << "a moved-from delegate is empty";
  IntHandler member(&c, &Counter::Add);
  IntHandler assigned;
  assigned = member;
  EXPECT_TRUE(assigned == member);
}

TEST(DelegateTarget, NamesTheFullObject) {
  Both both;
  Counter c;
  const int owner = 0;
  // The delegate is bound through the Right part, yet the target has to be the address of the
  // whole Both. Otherwise one object would look like two, depending on the base it was reached by.
  EXPECT_EQ(IntHandler(static_cast<Right*>(&both), &Right::OnRight).Target(), static_cast<const void*>(&both));
  EXPECT_EQ(IntHandler(&c, &Counter::Add).Target(), static_cast<const void*>(&c));
  EXPECT_EQ(IntHandler(&owner, 1, [](int) {}).Target(), static_cast<const void*>(&owner));
  EXPECT_EQ(IntHandler(&FreeAdd).Target(), nullptr);
}

TEST(DelegateCall, ReachesEachKindOfTarget) {
  Counter c;
  IntHandler(&c, &Counter::Add)(3);
  IntHandler::Bind<&Counter::Add>(&c)(4);
  EXPECT_EQ(c.total, 7);

  // The total is global and outlives a single test, so it is reset before the exact value is
  // checked.
  g_freeTotal = 0;
  IntHandler{&FreeAdd}(5);
  EXPECT_EQ(g_freeTotal, 5);

  int captured = 0;
  IntHandler(&c, 1, [&captured](int v) { captured = v; })(9);
  EXPECT_EQ(captured, 9);

  const Counter& cc = c;
  // total is 7 after the two calls above, so Peek(1) returns 7 + 1 = 8.
  Delegate<int(int)> peek(&cc, &Counter::Peek);
  EXPECT_EQ(peek(1), 8) << "const member on a const object, with a result";
}

TEST(DelegateCall, VirtualMemberDispatchesToTheOverride) {
  Both both;
  Right* asRight = &both;
  IntHandler(asRight, &Right::OnRight)(2);
  EXPECT_EQ(both.seen, 20);
}

TEST(DelegateCall, MutableCallableKeepsItsStatePerCopy) {
  const int owner = 0;
  std::vector<int> seen;
  // The count lives inside the callable, so a copy takes the current value and then goes its own
  // way. Two calls log 1 and 2, the copy starts from 2 and logs 3, and the original, still at 2,
  // logs 3 too. The log itself is shared by reference.
  Delegate<void()> counter(&owner, 1, [n = 0, &seen]() mutable { seen.push_back(++n); });
  counter();
  counter();
  Delegate<void()> copy = counter;
  copy();
  counter();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3}));
}

TEST(DelegateCall, LargeCallableWorksAndIsReleased) {
  const int owner = 0;
  auto token = std::make_shared<int>(41);
  std::array<int, 64> payload{};
  payload[63] = 1;
  {
    // The result is 41 + 1 = 42. Index 63 is the last element, so a copy that lost the tail of the
    // payload would give a different sum.
    Delegate<int()> big(&owner, 1, [token, payload]() { return *token + payload[63]; });
    EXPECT_EQ(big(), 42);
    Delegate<int()> copy = big;
    Delegate<int()> moved = std::move(big);
    EXPECT_EQ(copy(), 42);
    EXPECT_EQ(moved(), 42);
    // One reference each belongs to the local token, copy and moved. The move handed big's
    // reference on instead of adding a fourth.
    EXPECT_EQ(token.use_count(), 3);
  }
  EXPECT_EQ(token.use_count(), 1) << "every copy released its callable";
}

TEST(DelegateCall, InlineCallableIsReleased) {
  const int owner = 0;
  auto token = std::make_shared<int>(1);
  {
    Delegate<int()> small(&owner, 1, [token]() { return *token; });
    Delegate<int()> copy = small;
    // The target already holds a callable here, so assignment must release the old one; a leaked
    // one would raise the count to 4.
    copy = small;
    EXPECT_EQ(token.use_count(), 3);
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST(DelegateCall, EmptyThrowsBadFunctionCall) {
  IntHandler empty;
  EXPECT_FALSE(static_cast<bool>(empty));
  EXPECT_THROW(empty(1), std::bad_function_call);
  // The null needs the type Counter* so that it goes to the constructor taking an object and a
  // member.
  Counter* none = nullptr;
  EXPECT_FALSE(static_cast<bool>(IntHandler(none, &Counter::Add))) << "a null object gives an empty delegate";
}

TEST(DelegateCall, ArgumentsAreForwardedWithoutExtraCopies) {
  struct Probe {
    int copies = 0;
    Probe() = default;
    Probe(const Probe& o) : copies(o.copies + 1) {}
  };
  const int owner = 0;
  // Starts at -1 so that a subscriber that did not run cannot be mistaken for one that saw zero
  // copies.
  int seenCopies = -1;
  Delegate<void(const Probe&)> byRef(&owner, 1, [&](const Probe& p) { seenCopies = p.copies; });
  Probe p;
  byRef(p);
  EXPECT_EQ(seenCopies, 0);
}

}  // namespace
