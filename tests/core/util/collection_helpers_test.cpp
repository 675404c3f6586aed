/*
 * Checks the small helpers for lists, dictionaries, queues and enums. The random ones share one
 * seeded generator, so a test fixes the seed first and can then tell from the next number whether
 * a helper drew anything. The other tests compare results, the identity of returned references,
 * capacities and the number of predicate calls. Missing containers are passed as null pointers or
 * an empty optional, and failures are checked for what they leave behind as well as for what they
 * throw.
 */
#include "core/util/collection_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/random.h"

namespace {

using zindle::DictionaryHelper;
using zindle::EnumHelper;
using zindle::ListExtensions;
using zindle::ListHelper;
using zindle::QueueExtensions;

// ---- RandomElement ----

TEST(RandomElement, EmptyOrMissingListGivesTheDefaultWithoutADraw) {
  // The reference is the first number after seeding with 5. The same seed is set again before the
  // helper calls, so a single hidden draw would shift the sequence and the last comparison would
  // see a later number.
  engine::Random::InitState(5);
  const int reference = engine::Random::Range(0, 1000);

  engine::Random::InitState(5);
  const std::vector<std::string> empty;
  const std::vector<int>* missing = nullptr;
  const std::vector<std::string*> noPointers;
  EXPECT_EQ(ListExtensions::RandomElement(empty), "");
  EXPECT_EQ(ListExtensions::RandomElement(missing), 0);
  EXPECT_EQ(ListExtensions::RandomElement(noPointers), nullptr);
  // Nothing was drawn from the shared generator.
  EXPECT_EQ(engine::Random::Range(0, 1000), reference);
}

// Four values over 2000 draws give about 500 each, and 400 is some five standard deviations below
// that. The seed is fixed, so the counts are the same on every run. Exactly four distinct values
// means that neither end of the list is left out.
TEST(RandomElement, ReachesEveryIndexAndNoOther) {
  engine::Random::InitState(11);
  const std::vector<int> list{10, 20, 30, 40};
  std::map<int, int> seen;
  for (int i = 0; i < 2000; ++i) ++seen[ListExtensions::RandomElement(list)];
  ASSERT_EQ(seen.size(), 4u);
  for (const auto& [value, count] : seen) {
    EXPECT_TRUE(std::find(list.begin(), list.end(), value) != list.end()) << value;
    EXPECT_GT(count, 400) << value;
  }
  // A list may also be passed by pointer, and with one element there is only one possible answer.
  const std::vector<int> one{9};
  EXPECT_EQ(ListExtensions::RandomElement(&one), 9);
}

// ---- RandomizeOrder ----

TEST(RandomizeOrder, IsReproducibleFromTheSharedSeed) {
  // Both lists start out equal, so equal results after the same seed show that the generator is
  // the only source of chance. The sorted copy then shows that nothing was lost or doubled by the
  // swaps.
  std::vector<int> a(10), b(10);
  for (int i = 0; i < 10; ++i) a[static_cast<std::size_t>(i)] = b[static_cast<std::size_t>(i)] = i;
  engine::Random::InitState(77);
  ListExtensions::RandomizeOrder(a);
  engine::Random::InitState(77);
  ListExtensions::RandomizeOrder(b);
  EXPECT_EQ(a, b);
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// With zero or one element there is nothing to swap, and the generator must stay where it was.
// Otherwise shuffling a short list would change every later random result of a seeded run.
TEST(RandomizeOrder, ShortListsDrawNothing) {
  engine::Random::InitState(3);
  const int reference = engine::Random::Range(0, 1000);
  engine::Random::InitState(3);
  std::vector<int> empty;
  std::deque<int> one{4};
  ListExtensions::RandomizeOrder(empty);
  ListExtensions::RandomizeOrder(one);
  EXPECT_EQ(one, std::deque<int>{4});
  EXPECT_EQ(engine::Random::Range(0, 1000), reference);
}

// Three elements have six orders, so 60000 shuffles give about 10000 of each, and the limits allow
// 5 percent either way. The biased variant named below would land near 8889 or 11111, well outside
// them.
TEST(RandomizeOrder, ForwardShuffleIsUniform) {
  engine::Random::InitState(4242);
  std::map<std::vector<int>, int> counts;
  for (int t = 0; t < 60000; ++t) {
    std::vector<int> v{0, 1, 2};
    ListExtensions::RandomizeOrder(v);
    ++counts[v];
  }
  // A draw over the whole list at every step would give 8/9 and 10/9 of the fair share; an upper
  // bound one short would give the cyclic orders only.
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

// ---- ClearOrCreate ----

TEST(ClearOrCreate, ExistingListIsClearedAndGivenTheCapacity) {
  std::vector<int> list{1, 2, 3};
  // The returned reference is the caller's own list, not a new one, so other references to it stay
  // valid.
  std::vector<int>& same = ListHelper::ClearOrCreate(list, 64);
  EXPECT_EQ(&same, &list);
  EXPECT_TRUE(list.empty());
  EXPECT_GE(list.capacity(), 64u);

  // Asking for less capacity than the list already has is allowed; only the emptiness is promised
  // here.
  list.assign(200, 1);
  ListHelper::ClearOrCreate(list, 0);
  EXPECT_TRUE(list.empty());
}

TEST(ClearOrCreate, MissingListIsCreatedWithTheCapacity) {
  std::optional<std::vector<std::string>> missing;
  // The list is created inside the optional, and the reference points into it. It lives no longer
  // than the optional's value does.
  std::vector<std::string>& made = ListHelper::ClearOrCreate(missing, 16);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(&made, &*missing);
  EXPECT_TRUE(made.empty());
  EXPECT_GE(made.capacity(), 16u);

  made.push_back("x");
  // The optional now holds a value, so this call takes the clearing path and returns the same
  // place, with "x" gone.
  std::vector<std::string>& again = ListHelper::ClearOrCreate(missing, 4);
  EXPECT_EQ(&again, &*missing);
  EXPECT_TRUE(again.empty());
}

// ---- Construct ----

struct Item {
  std::string id;
  int amount;
};

// The value selector multiplies by ten, so 5 becomes 50. A map that stored the item's own amount
// would not pass.
TEST(DictionaryConstruct, OneEntryPerItem) {
  const std::vector<Item> items{{"coins", 5}, {"gems", 2}, {"keys", 0}};
  const auto map = DictionaryHelper::Construct(items, [](const Item& i) { return i.id; },
                                               [](const Item& i) { return i.amount * 10; });
  ASSERT_EQ(map.size(), 3u);
  EXPECT_EQ(map.at("coins"), 50);
  EXPECT_EQ(map.at("gems"), 20);
  EXPECT_EQ(map.at("keys"), 0);
  // Pointers to data members serve as selectors too, and an empty input gives an empty map.
  EXPECT_TRUE(DictionaryHelper::Construct(std::vector<Item>{}, &Item::id, &Item::amount).empty());
}

// The second "coins" must be refused, neither replacing the 5 nor being skipped. The exception is
// caught by hand because its text is checked too: rfind with position 0 returns 0 only when the
// message starts with the prefix.
TEST(DictionaryConstruct, RepeatedKeyFails) {
  const std::vector<Item> items{{"coins", 5}, {"gems", 2}, {"coins", 7}};
  try {
    DictionaryHelper::Construct(items, &Item::id, &Item::amount);
    FAIL() << "a repeated key was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).rfind("[DictionaryHelper]", 0), 0u) << e.what();
  }
}

// ---- RemoveWhere ----

std::vector<int> Drain(std::queue<int> q) {
  // A std::queue cannot be iterated, so it is emptied from the front. The parameter is a copy,
  // which leaves the caller's queue whole.
  std::vector<int> out;
  for (; !q.empty(); q.pop()) out.push_back(q.front());
  return out;
}

// std::queue has no constructor from a list of values, so they go through a deque first.
std::queue<int> QueueOf(std::initializer_list<int> values) { return std::queue<int>(std::deque<int>(values)); }

struct RemoveCase {
  const char* name;
  std::vector<int> values;
  int divisor;  // removes the multiples of it
  std::vector<int> kept;
};

class RemoveWhere : public testing::TestWithParam<RemoveCase> {};

// The call count equals the number of elements, so a predicate with side effects sees each element
// once, also when everything or nothing is removed.
TEST_P(RemoveWhere, KeepsTheOthersInOrderAndTestsEachOnce) {
  const RemoveCase& c = GetParam();
  std::queue<int> q(std::deque<int>(c.values.begin(), c.values.end()));
  int calls = 0;
  QueueExtensions::RemoveWhere(q, [&](int v) {
    ++calls;
    return v % c.divisor == 0;
  });
  EXPECT_EQ(Drain(q), c.kept);
  EXPECT_EQ(calls, static_cast<int>(c.values.size()));
}

// HeadAndTail removes 3 and 9 from 3, 1, 2, 9, covering both ends in one pass. The names become
// part of the test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveWhere,
                         testing::Values(RemoveCase{"Evens", {1, 2, 3, 4}, 2, {1, 3}},
                                         RemoveCase{"None", {1, 3, 5}, 2, {1, 3, 5}},
                                         RemoveCase{"All", {2, 4, 6}, 2, {}},
                                         RemoveCase{"Empty", {}, 2, {}},
                                         RemoveCase{"HeadAndTail", {3, 1, 2, 9}, 3, {1, 2}}),
                         [](const testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

TEST(RemoveWhereMissing, MissingQueueIsIgnored) {
  std::queue<int>* missing = nullptr;
  bool called = false;
  // The lambda returns the value of the assignment, so it records the call and answers true in one
  // expression.
  QueueExtensions::RemoveWhere(missing, [&](int) { return called = true; });
  EXPECT_FALSE(called);
}

// 1 is kept, 2 is removed, 3 throws. 4 is even but stays, as the predicate never got to it. An
// implementation that rotates the elements through the queue has to finish the rotation, or 1
// would end up behind 5.
TEST(RemoveWhereFailure, ThrowingPredicateLosesNothingAndKeepsTheOrder) {
  std::queue<int> q = QueueOf({1, 2, 3, 4, 5});
  EXPECT_THROW(QueueExtensions::RemoveWhere(q,
                                            [](int v) {
                                              if (v == 3) throw std::runtime_error("bad element");
                                              return v % 2 == 0;
                                            }),
               std::runtime_error);
  // 2 was removed before the failure; 3 and everything after it are still there, in place.
  EXPECT_EQ(Drain(q), (std::vector<int>{1, 3, 4, 5}));
}

// unique_ptr cannot be copied, so this compiles only if the elements are moved, and the predicate
// has to take them by reference.
TEST(RemoveWhereMoveOnly, WorksWithElementsThatCannotBeCopied) {
  std::queue<std::unique_ptr<int>> q;
  for (int i = 1; i <= 4; ++i) q.push(std::make_unique<int>(i));
  QueueExtensions::RemoveWhere(q, [](const std::unique_ptr<int>& p) { return *p > 2; });
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(*q.front(), 1);
  q.pop();
  EXPECT_EQ(*q.front(), 2);
}

// ---- IsOneOf ----

enum class Shape { Circle, Square, Triangle, Star };

TEST(IsOneOf, MatchesAnyCandidate) {
  EXPECT_TRUE(EnumHelper::IsOneOf(Shape::Square, Shape::Circle, Shape::Square));
  EXPECT_TRUE(EnumHelper::IsOneOf(Shape::Circle, Shape::Circle, Shape::Square));
  EXPECT_FALSE(EnumHelper::IsOneOf(Shape::Star, Shape::Circle, Shape::Square));
  // Three candidates work as well as two, with the match here in the last place.
  EXPECT_TRUE(EnumHelper::IsOneOf(Shape::Triangle, Shape::Circle, Shape::Square, Shape::Triangle));
  EXPECT_FALSE(EnumHelper::IsOneOf(Shape::Star, Shape::Circle, Shape::Square, Shape::Triangle));
  EXPECT_TRUE(EnumHelper::IsOneOf(std::string("b"), std::string("a"), std::string("b")));
}

TEST(IsOneOf, TwoMissingReferencesAreEqual) {
  int x = 1;
  const int* none = nullptr;
  // The casts give the candidates the type of the value sought; a bare nullptr would have the type
  // std::nullptr_t. Null matches null, but a real address matches none of the nulls below.
  EXPECT_TRUE(EnumHelper::IsOneOf(none, static_cast<const int*>(&x), static_cast<const int*>(nullptr)));
  EXPECT_FALSE(EnumHelper::IsOneOf(static_cast<const int*>(&x), none, none, none));
}

}  // namespace
