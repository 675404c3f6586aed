/*
 * Checks that a currency amount links an id to its definition, scales and compares by value, and
 * survives a trip through JSON. The id is looked up in the list that ListGlobally publishes, and
 * the definition is kept only if its kind suits the amount. Without a definition the amount still
 * exists, but its PocketID becomes a fixed undefined id.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_definitions.h"
#include "platform/serialization/json.h"
#include "tests/support/currency_test_support.h"

namespace currency_test {
namespace {

using zindle::ABaseCurrencyDefinition;
using zindle::CurrencyAmountDouble;
using zindle::CurrencyAmountInt;
using zindle::CurrencyDefinitions;

using AmountTest = CurrencyTest;

// Owning the amount through the interface forces the serializer to record which concrete class it
// is. The visitor receives the member together with its key "a".
struct AmountHolder {
  std::unique_ptr<zindle::ICurrencyAmount> a;
  template <class V>
  void Describe(V& v) {
    v("a", a);
  }
};

TEST_F(AmountTest, AnAmountBuiltFromAnIdHoldsTheDefinitionOnlyWhenTheKindMatches) {
  ListGlobally({coins, gems});
  const CurrencyAmountDouble fifty("coins", 50);
  EXPECT_EQ(fifty.CurrencyDefinition, coins);
  EXPECT_EQ(fifty.Value, 50);
  EXPECT_EQ(fifty.UniqueID(), "coins");

  // The id exists in the list, yet a double amount cannot take a definition of another kind.
  const CurrencyAmountDouble wrongKind("gems", 3);
  EXPECT_EQ(wrongKind.CurrencyDefinition, nullptr);
  EXPECT_EQ(wrongKind.PocketID(), "_undefDbl") << "an amount without definition matches no pocket";
  EXPECT_EQ(CurrencyAmountInt().UniqueID(), "_undefInt");
  EXPECT_EQ(CurrencyAmountDouble().UniqueID(), "_undefDbl");
}

TEST_F(AmountTest, WithoutAGlobalListNoIdResolves) {
  EXPECT_EQ(CurrencyAmountDouble("coins", 1).CurrencyDefinition, nullptr);
  // The static lookup also returns null when no list has been published, so callers need a null
  // check.
  EXPECT_EQ(CurrencyDefinitions::GetDefinition<zindle::CurrencyDefinitionDouble>("coins"), nullptr);
}

TEST_F(AmountTest, MultiplyAndCompare) {
  ListGlobally({coins, gems});
  const CurrencyAmountDouble five(coins, 5);
  const auto doubled = 2.0 * five;
  EXPECT_EQ(doubled.CurrencyDefinition, coins);
  EXPECT_EQ(doubled.Value, 10);
  // A negative factor is allowed and the sign carries through: -1.5 x 5 = -7.5.
  EXPECT_EQ((-1.5 * five).Value, -7.5);

  const CurrencyAmountDouble seven(coins, 7);
  EXPECT_EQ(five.CompareTo(seven), -1);
  EXPECT_EQ(seven.CompareTo(five), 1);
  EXPECT_EQ(five.CompareTo(CurrencyAmountDouble(coins, 5)), 0);
  // "stars" is defined but not listed; passing the definition itself needs no lookup. Its 100
  // against 5 coins still gives 0, so 0 alone does not prove equal amounts.
  auto* other = Define<zindle::CurrencyDefinitionDouble>("stars", 0.0);
  EXPECT_EQ(five.CompareTo(CurrencyAmountDouble(other, 100)), 0) << "different currencies never compare";
  EXPECT_EQ(five.CompareTo(CurrencyAmountDouble()), 0);
}

TEST_F(AmountTest, DefinitionLookupTakesTheFirstOfDuplicateIdsAndSpritesByTheFiveSizes) {
  auto* second = Define<zindle::CurrencyDefinitionDouble>("coins2", 0.0);
  // Gives two listed definitions the same id. The lookup returns whichever comes first in the
  // list, so reordering it would change the answer.
  second->UniqueID = "coins";
  auto* list = ListGlobally({coins, second});
  EXPECT_EQ(list->GetCurrencyDefinition("coins"), coins);
  EXPECT_EQ(list->GetCurrencyDefinition("nope"), nullptr);

  EXPECT_EQ(coins->GetSprite(ABaseCurrencyDefinition::SpriteSize::Outline), "coins_outline");
  try {
    // Valid sizes run from 0 to 4, so the cast makes the nearest value that must be refused.
    coins->GetSprite(static_cast<ABaseCurrencyDefinition::SpriteSize>(5));
    FAIL() << "expected an out-of-range error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("size"), std::string::npos);
  }
}

TEST_F(AmountTest, JsonRoundTripKeepsAnIdThatDoesNotResolve) {
  ListGlobally({coins});
  CurrencyAmountDouble read;
  // Reading resolves the id straight away, so the list has to be published before the text is
  // read.
  engine::json::PopulateText(R"({"$type":"CADbl","UID":"coins","V":12.5})", read, {});
  EXPECT_EQ(read.CurrencyDefinition, coins);
  EXPECT_EQ(read.Value, 12.5);
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(read)), R"({"UID":"coins","V":12.5})");

  // A currency this build does not know is written back under its own id, not "_undefDbl".
  CurrencyAmountDouble unknown;
  engine::json::PopulateText(R"({"UID":"rubies","V":3.0})", unknown, {});
  EXPECT_EQ(unknown.CurrencyDefinition, nullptr);
  // The id text is kept apart from the null definition, which lets it be written back unchanged
  // while PocketID still matches no pocket.
  EXPECT_EQ(unknown.UniqueID(), "rubies");
  EXPECT_EQ(unknown.PocketID(), "_undefDbl");
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(unknown)), R"({"UID":"rubies","V":3.0})");

  // Through a general member the tag is written.
  std::unique_ptr<zindle::ICurrencyAmount> general = std::make_unique<CurrencyAmountDouble>(coins, 2.0);
  // The holder takes ownership, leaving the general pointer empty.
  AmountHolder holder{std::move(general)};
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(holder)), R"({"a":{"$type":"CADbl","UID":"coins","V":2.0}})");
}

}  // namespace
}  // namespace currency_test
