// The earn-currency definition counts whole rises of its pocket's real value.

#include <gtest/gtest.h>

#include <memory>

#include "meta/quests/quest.h"
#include "meta/quests/quest_def_earn_currency.h"
#include "platform/engine/resources.h"
#include "tests/support/currency_test_support.h"

namespace {

using namespace zindle;

// Checks the rounding rule alone through EarnedAmount, then the same rule with a live quest that
// follows a currency manager's pocket. The quest must be initialised before the pocket changes,
// and it stops following once terminated.
class QuestDefEarnCurrencyTest : public currency_test::CurrencyTest {};

TEST_F(QuestDefEarnCurrencyTest, OnlyTheWholePartOfARiseCounts) {
  // A rise of 2.7 gives 2, a rise of 0.5 gives 0 and a fall gives 0, never a negative count. A
  // rise too large for an int is held at its maximum.
  EXPECT_EQ(QuestDefEarnCurrency::EarnedAmount(10.0, 12.7), 2);
  EXPECT_EQ(QuestDefEarnCurrency::EarnedAmount(10.0, 10.5), 0);
  EXPECT_EQ(QuestDefEarnCurrency::EarnedAmount(12.7, 10.0), 0);
  EXPECT_EQ(QuestDefEarnCurrency::EarnedAmount(0.0, 1e300), std::numeric_limits<int>::max());
}

TEST_F(QuestDefEarnCurrencyTest, EarningAddsTheRiseAndSpendingAddsNothing) {
  auto* manager = MakeManager({coins, gems});
  auto* definition = engine::Resources::RegisterAsset("EarnCoins", std::make_unique<QuestDefEarnCurrency>());
  // A requirement of 100, kept unscaled by AllowMod false, leaves the quest incomplete throughout,
  // so completion cannot be what stops the count at the end.
  definition->RequiredCount = 100;
  definition->AllowMod = false;
  definition->CurrencyToEarn = coins;
  auto quest = Quest::Create(definition);
  ASSERT_TRUE(quest->Initialize());
  manager->AddCurrencySilent(CurrencyAmountDouble(coins, 2.7), DirtyFlag::Manual);
  manager->SpendCurrencySilent(CurrencyAmountDouble(coins, 50.0), DirtyFlag::Manual);
  manager->AddCurrencySilent(CurrencyAmountDouble(coins, 10.0), DirtyFlag::Manual);
  // The rise of 2.7 adds 2, the spend of 50 adds nothing and takes nothing back, and the rise of
  // 10 adds 10.
  EXPECT_EQ(quest->CurrentCount(), 12);
  quest->Terminate();
  manager->AddCurrencySilent(CurrencyAmountDouble(coins, 10.0), DirtyFlag::Manual);
  EXPECT_EQ(quest->CurrentCount(), 12);
}

}  // namespace
