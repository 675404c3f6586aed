// Term lists: whole shuffled cycles without repeats, preferring the terms translated into the
// current language.

#include "gameplay/terms/term_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/random.h"
#include "platform/localization/localizer.h"

namespace {

using zindle::TermList;
using Terms = std::vector<std::string>;

// English has Goal/1, Goal/2 and Goal/5; Spanish has Goal/3 only; Goal/4 has no text anywhere.
constexpr const char* kTables = R"({
  "languages": ["English", "Spanish"],
  "terms": {
    "Goal/1": {"English": "Great!"},
    "Goal/2": {"English": "Superb!"},
    "Goal/3": {"Spanish": "¡Golazo!"},
    "Goal/4": {"English": ""},
    "Goal/5": {"English": "Wow!"}
  }
})";

// The starting list mixes the cases that matter: two English terms, one that exists only in
// Spanish, and one with no text in either language. The fixed seed makes the shuffles repeatable.
class TermListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Random::InitState(20240611u);
    engine::Localizer::Shared().LoadFromString(kTables);
    list_.Terms = {"Goal/1", "Goal/2", "Goal/3", "Goal/4"};
  }
  void TearDown() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }

  static void Language(const char* language) { ASSERT_TRUE(engine::Localizer::Shared().SetCurrentLanguage(language)); }

  // Draws terms in the order they are handed out. It records a failure and stops at the first
  // empty answer, so the result may be shorter than asked for.
  Terms Take(int count) {
    Terms taken;
    for (int i = 0; i < count; ++i) {
      auto term = list_.GetRandomTerm();
      if (!term) {
        ADD_FAILURE() << "no term at call " << i;
        break;
      }
      taken.push_back(*term);
    }
    return taken;
  }

  static Terms Sorted(Terms terms) {
    std::sort(terms.begin(), terms.end());
    return terms;
  }

  TermList list_{"GoalMessages"};
};

TEST_F(TermListTest, AllTranslatedTermsComeOncePerCycleAndEachCycleIsShuffledAnew) {
  list_.Terms = {"Goal/1", "Goal/2", "Goal/5"};
  Language("English");

  // The queue is filled on demand, so nothing is waiting before the first call.
  EXPECT_EQ(list_.DebugQueueCount(), 0);
  std::set<Terms> orders;
  for (int cycle = 0; cycle < 12; ++cycle) {
    const Terms order = Take(3);
    EXPECT_EQ(Sorted(order), (Terms{"Goal/1", "Goal/2", "Goal/5"})) << "cycle " << cycle;
    orders.insert(order);
  }
  // Three terms have only six orders, so repeats among twelve cycles are certain; the test asks
  // only for more than one order.
  EXPECT_GT(orders.size(), 1u);

  // The fourth call of a cycle of three starts the next one.
  list_.InitRandomOrder();
  Take(3);
  EXPECT_EQ(list_.DebugQueueCount(), 0);
  Take(1);
  // The queue was empty, so this call shuffled three new terms and handed one out, leaving 2.
  EXPECT_EQ(list_.DebugQueueCount(), 2);
}

TEST_F(TermListTest, UntranslatedAndUnknownTermsAreLeftOutWhileAnyTermIsTranslated) {
  Language("Spanish");
  list_.Terms.push_back("Goal/NotInTheTables");
  // Only Goal/3 has a Spanish text, so each cycle is one term long and the same term comes five
  // times.
  EXPECT_EQ(Take(5), Terms(5, "Goal/3"));

  Language("English");
  // Rebuilds the order at once for the new language, without waiting for the current cycle to run
  // out.
  list_.InitRandomOrder();
  EXPECT_EQ(list_.DebugQueueCount(), 2);
  EXPECT_EQ(Sorted(Take(2)), (Terms{"Goal/1", "Goal/2"}));
}

TEST_F(TermListTest, WithNoTermTranslatedEveryTermIsUsed) {
  list_.Terms = {"Goal/1", "Goal/2", "Goal/4"};
  Language("Spanish");
  // None of the three has a Spanish text, so the filter would leave nothing and the full list is
  // used, even Goal/4, which has no text at all.
  EXPECT_EQ(Sorted(Take(3)), (Terms{"Goal/1", "Goal/2", "Goal/4"}));
  EXPECT_EQ(Sorted(Take(3)), (Terms{"Goal/1", "Goal/2", "Goal/4"}));
}

TEST_F(TermListTest, AChangeOfLanguageCountsFromTheNextCycle) {
  Language("English");
  const Terms firstOfCycle = Take(1);
  Language("Spanish");
  // The second English term was already queued when the language changed, and it is still handed
  // out.
  const Terms rest = Take(1);
  EXPECT_EQ(Sorted({firstOfCycle[0], rest[0]}), (Terms{"Goal/1", "Goal/2"}));
  EXPECT_EQ(Take(2), (Terms{"Goal/3", "Goal/3"}));
}

TEST_F(TermListTest, AListWithoutTermsHandsOutNothing) {
  list_.Terms.clear();
  EXPECT_FALSE(list_.GetRandomTerm().has_value());
  // Asked twice, since a failed refill must leave the list able to answer the next call the same
  // way.
  EXPECT_FALSE(list_.GetRandomTerm().has_value());
  EXPECT_EQ(list_.DebugQueueCount(), 0);
}

}  // namespace
