/*
 * Checks currency amounts, and pockets that keep a real value and a separate display value. An
 * amount finds its definition by id in the list that ListGlobally publishes, so an id resolves
 * only after that call. A pocket is created by its definition from a stored record. Add and
 * Subtract change the real value at once and return an entry, which the caller uses later to move
 * or animate the display. Separate signals report real, display and animation changes, and the
 * pocket fixture collects them in vectors.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_pocket.h"
#include "platform/serialization/json.h"
#include "tests/economy/currency/currency_test_support.h"

namespace currency_test {
namespace {

using zindle::ABaseCurrencyDefinition;
using zindle::CurrencyAmountDouble;
using zindle::CurrencyAmountInt;
using zindle::CurrencyDefinitions;
using zindle::CurrencyPocketDouble;
using zindle::CurrencyPocketDoubleSO;

using AmountTest = CurrencyTest;

// Holds the amount through its interface, so the member's type does not reveal the concrete class
// and the JSON has to carry a type tag. Describe hands each member to the visitor under its JSON
// key.
struct AmountHolder {
  std::unique_ptr<zindle::ICurrencyAmount> a;
  template <class V>
  void Describe(V& v) {
    v("a", a);
  }
};
// The same arrangement for reading: the tag in the text decides which record class is created
// behind the base pointer.
struct RecordHolder {
  std::shared_ptr<zindle::ACurrencyPocketSO> r;
  template <class V>
  void Describe(V& v) {
    v("r", r);
  }
};

TEST_F(AmountTest, AnAmountBuiltFromAnIdHoldsTheDefinitionOnlyWhenTheKindMatches) {
  ListGlobally({coins, gems});
  const CurrencyAmountDouble fifty("coins", 50);
  EXPECT_EQ(fifty.CurrencyDefinition, coins);
  EXPECT_EQ(fifty.Value, 50);
  EXPECT_EQ(fifty.UniqueID(), "coins");

  // "gems" is in the list, but its definition is not the double kind, so the pointer stays null
  // just as for an unknown id.
  const CurrencyAmountDouble wrongKind("gems", 3);
  EXPECT_EQ(wrongKind.CurrencyDefinition, nullptr);
  EXPECT_EQ(wrongKind.PocketID(), "_undefDbl") << "an amount without definition matches no pocket";
  EXPECT_EQ(CurrencyAmountInt().UniqueID(), "_undefInt");
  EXPECT_EQ(CurrencyAmountDouble().UniqueID(), "_undefDbl");
}

TEST_F(AmountTest, WithoutAGlobalListNoIdResolves) {
  EXPECT_EQ(CurrencyAmountDouble("coins", 1).CurrencyDefinition, nullptr);
  EXPECT_EQ(CurrencyDefinitions::GetDefinition<zindle::CurrencyDefinitionDouble>("coins"), nullptr);
}

TEST_F(AmountTest, MultiplyAndCompare) {
  ListGlobally({coins, gems});
  const CurrencyAmountDouble five(coins, 5);
  const auto doubled = 2.0 * five;
  EXPECT_EQ(doubled.CurrencyDefinition, coins);
  EXPECT_EQ(doubled.Value, 10);
  EXPECT_EQ((-1.5 * five).Value, -7.5);

  const CurrencyAmountDouble seven(coins, 7);
  EXPECT_EQ(five.CompareTo(seven), -1);
  EXPECT_EQ(seven.CompareTo(five), 1);
  EXPECT_EQ(five.CompareTo(CurrencyAmountDouble(coins, 5)), 0);
  auto* other = Define<zindle::CurrencyDefinitionDouble>("stars", 0.0);
  // Zero means either equal values or currencies that cannot be compared, so a caller that must
  // tell these apart has to look at the definitions too.
  EXPECT_EQ(five.CompareTo(CurrencyAmountDouble(other, 100)), 0) << "different currencies never compare";
  EXPECT_EQ(five.CompareTo(CurrencyAmountDouble()), 0);
}

TEST_F(AmountTest, DefinitionLookupTakesTheFirstOfDuplicateIdsAndSpritesByTheFiveSizes) {
  auto* second = Define<zindle::CurrencyDefinitionDouble>("coins2", 0.0);
  // Overwriting the id creates the duplicate; list order then decides which definition is found.
  second->UniqueID = "coins";
  auto* list = ListGlobally({coins, second});
  EXPECT_EQ(list->GetCurrencyDefinition("coins"), coins);
  EXPECT_EQ(list->GetCurrencyDefinition("nope"), nullptr);

  EXPECT_EQ(coins->GetSprite(ABaseCurrencyDefinition::SpriteSize::Outline), "coins_outline");
  try {
    // The five sizes count from 0, so 5 is the first value past the end.
    coins->GetSprite(static_cast<ABaseCurrencyDefinition::SpriteSize>(5));
    FAIL() << "expected an out-of-range error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("size"), std::string::npos);
  }
}

TEST_F(AmountTest, JsonRoundTripKeepsAnIdThatDoesNotResolve) {
  ListGlobally({coins});
  CurrencyAmountDouble read;
  // The type tag is accepted here but not required, as the untagged text further down shows.
  // Writing the amount through its own concrete type leaves the tag out.
  engine::json::PopulateText(R"({"$type":"CADbl","UID":"coins","V":12.5})", read, {});
  EXPECT_EQ(read.CurrencyDefinition, coins);
  EXPECT_EQ(read.Value, 12.5);
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(read)), R"({"UID":"coins","V":12.5})");

  // A currency this build does not know is written back under its own id, not "_undefDbl".
  CurrencyAmountDouble unknown;
  engine::json::PopulateText(R"({"UID":"rubies","V":3.0})", unknown, {});
  EXPECT_EQ(unknown.CurrencyDefinition, nullptr);
  EXPECT_EQ(unknown.UniqueID(), "rubies");
  EXPECT_EQ(unknown.PocketID(), "_undefDbl");
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(unknown)), R"({"UID":"rubies","V":3.0})");

  // Through a general member the tag is written.
  std::unique_ptr<zindle::ICurrencyAmount> general = std::make_unique<CurrencyAmountDouble>(coins, 2.0);
  AmountHolder holder{std::move(general)};
  EXPECT_EQ(engine::json::Dump(engine::json::ToJson(holder)), R"({"a":{"$type":"CADbl","UID":"coins","V":2.0}})");
}

// ---- pockets ----

class PocketTest : public CurrencyTest {
 protected:
  // Builds a pocket the way the game data does, from a record through the definition, then starts
  // recording its signals. The definition returns a base pointer, and the cast gives null if the
  // pocket is not the double kind.
  std::shared_ptr<CurrencyPocketDouble> MakePocket(double value) {
    auto record = std::make_shared<CurrencyPocketDoubleSO>("coins", value);
    auto p = std::dynamic_pointer_cast<CurrencyPocketDouble>(coins->InitCurrencyPocket(record, nullptr));
    // Brings the display value level with the real one. It runs before the handlers are connected,
    // so the vectors start empty whatever this call raises.
    p->SyncDisplayValue();
    p->SignalOnCurrencyChange().Connect(this, 1, [this](auto*, auto c) { real.push_back(c); });
    p->SignalOnCurrencyDisplayValueChange().Connect(this, 2, [this](auto*, auto c) { display.push_back(c); });
    p->SignalOnCurrencyAnimateChange().Connect(this, 3, [this](auto*, auto c) { animated.push_back(c); });
    return p;
  }
  using Change = zindle::CurrencyChangeOf<double>;
  // Changes in the order they were raised, each as the value before and the value after.
  std::vector<Change> real, display;
  std::vector<zindle::CurrencyAnimatedChange<double>> animated;
};

TEST_F(PocketTest, RealValueMovesAloneUntilTheEntryIsApplied) {
  auto p = MakePocket(100);
  // The entry stands for the step of +50, not for a target of 150. That is why applying it a
  // second time takes the display to 200, past the real value.
  auto entry = p->Add(50);
  EXPECT_TRUE(entry.IsValid());
  EXPECT_EQ(p->Value(), 150);
  EXPECT_EQ(p->Record()->Value, 150) << "the record mirrors the real value";
  EXPECT_EQ(p->DisplayValue(), 100);
  EXPECT_EQ(real, (std::vector<Change>{{100, 150}}));
  EXPECT_TRUE(display.empty());

  entry.ApplyToDisplayValue();
  EXPECT_EQ(p->DisplayValue(), 150);
  entry.ApplyToDisplayValue();
  EXPECT_EQ(p->DisplayValue(), 200) << "applying twice moves twice";
  EXPECT_EQ(display, (std::vector<Change>{{100, 150}, {150, 200}}));
}

TEST_F(PocketTest, NoBoundsAndEveryCallRaises) {
  auto p = MakePocket(20);
  // Nothing stops at zero: 20 - 30 gives -10, and the change is reported in full.
  auto e = p->Subtract(30);
  EXPECT_EQ(e.CurrencyChange(), (Change{20, -10}));
  auto zero = p->Add(0);
  EXPECT_TRUE(zero.IsValid());
  EXPECT_EQ(real.back(), (Change{-10, -10}));
  // This is the first touch of the display value here, as Subtract and Add left it alone, so
  // exactly one event is expected.
  p->SetDisplayValue(p->DisplayValue());
  EXPECT_EQ(display.size(), 1u) << "an unchanged display value still raises";
}

TEST_F(PocketTest, InvalidEntriesAndEntriesOfDisposedPocketsDoNothing) {
  auto p = MakePocket(10);
  // An invalid entry has no pocket behind it, so both calls must return quietly.
  auto invalid = zindle::CurrencyPocketChangeEntryDouble::GetInvalid();
  invalid.ApplyToDisplayValue();
  invalid.Animate(glm::vec3(1, 2, 3), 0.5f);
  EXPECT_TRUE(display.empty());
  EXPECT_TRUE(animated.empty());

  auto entry = p->Add(5);
  entry.Animate(glm::vec3(1, 2, 3), 0.5f);
  // Stops the test if nothing was recorded, since the next lines index the first element.
  ASSERT_EQ(animated.size(), 1u);
  EXPECT_EQ(animated[0].Change, (Change{10, 15}));
  EXPECT_EQ(animated[0].Delay, 0.5f);
  EXPECT_EQ(p->DisplayValue(), 10) << "animating moves no value by itself";

  p->Dispose();
  entry.ApplyToDisplayValue();
  EXPECT_TRUE(display.empty()) << "a disposed pocket raises nothing";
  // The entry does not keep the pocket alive, so it must cope with one that was disposed and also
  // with one that no longer exists.
  p.reset();
  entry.ApplyToDisplayValue();  // the pocket is gone: nothing, and no crash
}

TEST_F(PocketTest, RecordsOverrideOnlyWithTheirOwnKind) {
  CurrencyPocketDoubleSO d("coins", 1.5);
  zindle::CurrencyPocketIntSO i("coins", 7);
  // The record's kind decides, not its id: the int record shares the id "coins" and is refused
  // with the value untouched, while a double record under another id is accepted.
  EXPECT_FALSE(d.OverrideWith(i));
  EXPECT_EQ(d.Value, 1.5);
  CurrencyPocketDoubleSO other("other", 9.0);
  EXPECT_TRUE(d.OverrideWith(other));
  EXPECT_EQ(d.Value, 9.0);
  EXPECT_EQ(d.CurrencyID, "coins") << "the id is not copied";

  engine::json::ReadOptions options;
  RecordHolder holder;
  engine::json::PopulateText(R"({"r":{"$type":"_CDbl","id":"coins","V":250.5}})", holder, options);
  auto pocket = coins->InitCurrencyPocket(holder.r, nullptr);
  ASSERT_NE(pocket, nullptr);
  EXPECT_EQ(static_cast<CurrencyPocketDouble*>(pocket.get())->Value(), 250.5);
  // A definition given a record of the wrong kind returns null rather than throwing.
  // CanInitializeFrom answers the same question without building a pocket, and takes a null record
  // as a no.
  EXPECT_EQ(gems->InitCurrencyPocket(holder.r, nullptr), nullptr);
  EXPECT_FALSE(gems->CanInitializeFrom(holder.r.get()));
  EXPECT_FALSE(coins->CanInitializeFrom(nullptr));
}

}  // namespace
}  // namespace currency_test
