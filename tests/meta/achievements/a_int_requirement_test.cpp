/*
 * Tests how an integer requirement compares its progress, the source value less the start value,
 * with a target under each rule. The source is the shared counter, set back to 0 around each test.
 * The tests also cover that a met requirement stays met and how a rule value outside the known
 * ones is handled.
 */
#include "meta/achievements/a_int_requirement.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/log.h"
#include "tests/meta/achievements/achievement_test_support.h"

namespace {

using zindle::achievements::NumberActivationRule;
using achievement_test::Counter;
using achievement_test::CounterRequirement;

class IntRequirementTest : public ::testing::Test {
 protected:
  void SetUp() override { Counter() = 0; }
  void TearDown() override { Counter() = 0; }
};

struct RuleCase {
  NumberActivationRule rule;
  int counter;
  bool unlocks;
};

TEST_F(IntRequirementTest, ComparesTheProgressSinceTheStartWithTheTarget) {
  // Start 10, target 5: the counter's progress is counter - 10.
  const RuleCase cases[] = {
      {NumberActivationRule::GreaterOrEqualsTo, 14, false}, {NumberActivationRule::GreaterOrEqualsTo, 15, true},
      {NumberActivationRule::GreaterThan, 15, false},       {NumberActivationRule::GreaterThan, 16, true},
      {NumberActivationRule::EqualsTo, 14, false},          {NumberActivationRule::EqualsTo, 15, true},
      {NumberActivationRule::EqualsTo, 16, false},          {NumberActivationRule::LessOrEqualsTo, 15, true},
      {NumberActivationRule::LessOrEqualsTo, 16, false},    {NumberActivationRule::LessThan, 14, true},
      {NumberActivationRule::LessThan, 15, false},
  };
  for (const RuleCase& c : cases) {
    // Each case needs a new requirement, because one that was met would answer true for the cases
    // after it.
    CounterRequirement requirement;
    requirement.StartVal = 10;
    requirement.ActivationVal = 5;
    requirement.ActivationRule = c.rule;
    Counter() = c.counter;
    EXPECT_EQ(requirement.CheckUnlocked(true), c.unlocks) << static_cast<int>(c.rule) << " at " << c.counter;
    // Unlocked gives the stored answer of the check just made.
    EXPECT_EQ(requirement.Unlocked(), c.unlocks);
  }
}

// At 4 the counter no longer equals the target of 3, so the second true comes from the remembered
// answer.
TEST_F(IntRequirementTest, StaysMetOnceItHeld) {
  CounterRequirement requirement;
  requirement.ActivationRule = NumberActivationRule::EqualsTo;
  requirement.ActivationVal = 3;
  Counter() = 3;
  ASSERT_TRUE(requirement.CheckUnlocked(true));
  Counter() = 4;
  EXPECT_TRUE(requirement.CheckUnlocked(true));
}

// The same kind of bad value has two outcomes: set in code it throws at the check, read from a
// definition it is logged and replaced by the default rule.
TEST_F(IntRequirementTest, AnUnknownRuleIsAnErrorInCodeAndReadsAsTheDefaultFromADefinition) {
  CounterRequirement requirement;
  requirement.ActivationRule = static_cast<NumberActivationRule>(7);
  EXPECT_THROW(requirement.CheckUnlocked(true), std::out_of_range);

  achievement_test::RegisterTypes();
  engine::ScopedLogCapture log;
  CounterRequirement read = engine::json::DeserializeText<CounterRequirement>(
      R"({"StartVal":2,"ActivationRule":9,"ActivationVal":1})");
  EXPECT_EQ(read.ActivationRule, NumberActivationRule::GreaterOrEqualsTo);
  EXPECT_EQ(read.StartVal, 2);
  EXPECT_TRUE(log.Contains("[AIntRequirement]"));
  // The progress is 3 - 2 = 1, which reaches the target of 1 under the default rule.
  Counter() = 3;
  EXPECT_TRUE(read.CheckUnlocked(true));
}

}  // namespace
