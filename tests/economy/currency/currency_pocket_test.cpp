/*
 * Tests a single currency pocket and the saved record beneath it. A pocket keeps two numbers, the
 * real value, which it mirrors into the record, and the display value shown to the player. A
 * change moves the real value and returns an entry, and applying that entry later moves the
 * display by the same difference. The fixture collects the three signals of a pocket so that tests
 * can compare what was raised. The later tests set out which balances are refused, both in a
 * running pocket and when a record is read from JSON.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency/currency_pocket_so.h"
#include "platform/engine/log.h"
#include "platform/serialization/json.h"
#include "tests/support/currency_test_support.h"

namespace currency_test {
namespace {

using zindle::CurrencyPocketDouble;
using zindle::CurrencyPocketDoubleSO;

// Gives the JSON reader an object with one record pointer in it. The "$type" in the text decides
// which kind of record is created behind that pointer.
struct RecordHolder {
  std::shared_ptr<zindle::ACurrencyPocketSO> r;
  template <class V>
  void Describe(V& v) {
    v("r", r);
  }
};


class PocketTest : public CurrencyTest {
 protected:
  std::shared_ptr<CurrencyPocketDouble> MakePocket(double value) {
    auto record = std::make_shared<CurrencyPocketDoubleSO>("coins", value);
    auto p = std::dynamic_pointer_cast<CurrencyPocketDouble>(coins->InitCurrencyPocket(record, nullptr));
    // Brings the display value up to the record's value before any listener is connected, so the
    // lists start empty and real and display begin equal.
    p->SyncDisplayValue();
    p->SignalOnCurrencyChange().Connect(this, 1, [this](auto*, auto c) { real.push_back(c); });
    p->SignalOnCurrencyDisplayValueChange().Connect(this, 2, [this](auto*, auto c) { display.push_back(c); });
    p->SignalOnCurrencyAnimateChange().Connect(this, 3, [this](auto*, auto c) { animated.push_back(c); });
    return p;
  }
  using Change = zindle::CurrencyChangeOf<double>;
  std::vector<Change> real, display;
  std::vector<zindle::CurrencyAnimatedChange<double>> animated;
};

TEST_F(PocketTest, RealValueMovesAloneUntilTheEntryIsApplied) {
  auto p = MakePocket(100);
  // The entry remembers a difference of 50 and not a target. The real value goes from 100 to 150
  // now, and the display follows when the entry is applied: 100 to 150, then 150 to 200 the second
  // time.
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
  // Subtracting more than the pocket holds is not refused: 20 - 30 = -10.
  auto e = p->Subtract(30);
  EXPECT_EQ(e.CurrencyChange(), (Change{20, -10}));
  auto zero = p->Add(0);
  EXPECT_TRUE(zero.IsValid());
  // Adding 0 is a valid change from -10 to -10, and listeners hear of it although the number stays
  // the same.
  EXPECT_EQ(real.back(), (Change{-10, -10}));
  p->SetDisplayValue(p->DisplayValue());
  EXPECT_EQ(display.size(), 1u) << "an unchanged display value still raises";
}

TEST_F(PocketTest, InvalidEntriesAndEntriesOfDisposedPocketsDoNothing) {
  auto p = MakePocket(10);
  auto invalid = zindle::CurrencyPocketChangeEntryDouble::GetInvalid();
  invalid.ApplyToDisplayValue();
  // An invalid entry has no pocket behind it, and both calls must accept that without raising a
  // signal.
  invalid.Animate(glm::vec3(1, 2, 3), 0.5f);
  EXPECT_TRUE(display.empty());
  EXPECT_TRUE(animated.empty());

  auto entry = p->Add(5);
  entry.Animate(glm::vec3(1, 2, 3), 0.5f);
  ASSERT_EQ(animated.size(), 1u);
  EXPECT_EQ(animated[0].Change, (Change{10, 15}));
  EXPECT_EQ(animated[0].Delay, 0.5f);
  EXPECT_EQ(p->DisplayValue(), 10) << "animating moves no value by itself";

  // Two stages are tested: first the pocket is disposed while the object still exists, then the
  // last reference is dropped and the entry outlives it.
  p->Dispose();
  entry.ApplyToDisplayValue();
  EXPECT_TRUE(display.empty()) << "a disposed pocket raises nothing";
  p.reset();
  entry.ApplyToDisplayValue();  // the pocket is gone: nothing, and no crash
}

TEST_F(PocketTest, RecordsOverrideOnlyWithTheirOwnKind) {
  CurrencyPocketDoubleSO d("coins", 1.5);
  zindle::CurrencyPocketIntSO i("coins", 7);
  // An int record cannot overwrite a double record even though the ids match. The next case is the
  // reverse: the kinds match, the ids differ, and the value is taken.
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
  // The holder has a double record, which the int currency turns away with a null pocket instead
  // of converting it.
  EXPECT_EQ(gems->InitCurrencyPocket(holder.r, nullptr), nullptr);
  EXPECT_FALSE(gems->CanInitializeFrom(holder.r.get()));
  EXPECT_FALSE(coins->CanInitializeFrom(nullptr));
}

// ---- what a balance may be ----

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Adding this to itself gives infinity. It shows that the resulting balance is checked, and not
// just the amount passed in.
constexpr double kMax = std::numeric_limits<double>::max();

// One row of the table below: the starting balance and a change that must be refused.
struct RefusedChange {
  const char* name;
  double start;
  // A plain function pointer is enough because the lambdas capture nothing; the constants they use
  // live at namespace scope.
  zindle::CurrencyPocketChangeEntryDouble (*change)(CurrencyPocketDouble&);
};

TEST_F(PocketTest, AChangeThatIsNotAFiniteNumberOfZeroOrMoreIsRefusedAndTheBalanceKept) {
  const RefusedChange cases[] = {
      {"Add(NaN)", 100, [](CurrencyPocketDouble& p) { return p.Add(kNaN); }},
      {"Add(Infinity)", 100, [](CurrencyPocketDouble& p) { return p.Add(kInf); }},
      {"Add(-1)", 100, [](CurrencyPocketDouble& p) { return p.Add(-1); }},
      {"Add beyond the double range", kMax, [](CurrencyPocketDouble& p) { return p.Add(kMax); }},
      {"Subtract(NaN)", 100, [](CurrencyPocketDouble& p) { return p.Subtract(kNaN); }},
      {"Subtract(-Infinity)", 100, [](CurrencyPocketDouble& p) { return p.Subtract(-kInf); }},
      {"Subtract(-1)", 100, [](CurrencyPocketDouble& p) { return p.Subtract(-1); }},
      {"Set(NaN)", 100, [](CurrencyPocketDouble& p) { return p.Set(kNaN); }},
      {"Set(-1)", 100, [](CurrencyPocketDouble& p) { return p.Set(-1); }},
      {"SetValue(Infinity)", 100, [](CurrencyPocketDouble& p) { return p.SetValue(kInf); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    real.clear();
    auto p = MakePocket(c.start);
    // A new capture for each case, started after the pocket is made, keeps the count of one
    // warning tied to the change under test.
    engine::ScopedLogCapture log;
    const auto entry = c.change(*p);
    EXPECT_FALSE(entry.IsValid());
    EXPECT_EQ(p->Value(), c.start);
    EXPECT_EQ(p->Record()->Value, c.start) << "the saved record keeps the balance";
    EXPECT_TRUE(real.empty()) << "a refused change raises nothing";
    EXPECT_EQ(log.Count(engine::LogType::Warning, "[CurrencyPocketDouble]"), 1);
  }
}

TEST_F(PocketTest, AnIntBalanceThatWouldOverflowIsRefused) {
  // One below the largest int, so adding 2 would pass the limit by one while adding 1 lands
  // exactly on it.
  auto record = std::make_shared<zindle::CurrencyPocketIntSO>("gems", std::numeric_limits<int>::max() - 1);
  auto p = std::dynamic_pointer_cast<zindle::CurrencyPocketInt>(gems->InitCurrencyPocket(record, nullptr));
  ASSERT_NE(p, nullptr);
  engine::ScopedLogCapture log;
  EXPECT_FALSE(p->Add(2).IsValid());
  EXPECT_FALSE(p->Add(-1).IsValid());
  EXPECT_EQ(p->Value(), std::numeric_limits<int>::max() - 1);
  // One warning for the overflow and one for the negative amount.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[CurrencyPocketInt]"), 2);
  EXPECT_TRUE(p->Add(1).IsValid()) << "up to the largest int is fine";
  EXPECT_EQ(p->Value(), std::numeric_limits<int>::max());
}

TEST_F(PocketTest, ACounterRefusesAValueThatIsNotANumber) {
  auto p = MakePocket(10);
  engine::ScopedLogCapture log;
  p->SetDisplayValue(kNaN);
  // The display value of 10 is finite, but adding infinity to it is not, so this is refused like
  // the NaN above.
  p->AddDisplayValue(kInf);
  EXPECT_EQ(p->DisplayValue(), 10);
  EXPECT_TRUE(display.empty());
  // Display changes follow looser rules than balances: 10 - 4 = 6 goes through and raises its
  // signal.
  p->SubtractDisplayValue(4);
  EXPECT_EQ(p->DisplayValue(), 6) << "a counter may still move down, as a spent chunk does";
}

TEST_F(PocketTest, ASavedBalanceThatIsNotAFiniteNumberOfZeroOrMoreIsABadMember) {
  struct Case {
    const char* text;
    bool good;
  };
  // Zero is the lowest balance accepted, for either kind. NaN and the infinities are written as
  // strings because JSON has no number for them.
  const Case cases[] = {
      {R"({"$type":"_CDbl","id":"coins","V":0.0})", true},
      {R"({"$type":"_CDbl","id":"coins","V":1250.5})", true},
      {R"({"$type":"_CDbl","id":"coins","V":"NaN"})", false},
      {R"({"$type":"_CDbl","id":"coins","V":"Infinity"})", false},
      {R"({"$type":"_CDbl","id":"coins","V":"-Infinity"})", false},
      {R"({"$type":"_CDbl","id":"coins","V":-0.5})", false},
      {R"({"$type":"_CInt","id":"gems","V":3})", true},
      {R"({"$type":"_CInt","id":"gems","V":-3})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RecordHolder holder;
    const std::string text = std::string(R"({"r":)") + c.text + "}";
    if (c.good) {
      EXPECT_NO_THROW(engine::json::PopulateText(text, holder, engine::json::ReadOptions{}));
      EXPECT_NE(holder.r, nullptr);
      continue;
    }
    try {
      engine::json::PopulateText(text, holder, engine::json::ReadOptions{});
      ADD_FAILURE() << "read as a balance";
    } catch (const engine::json::JsonError& e) {
      EXPECT_EQ(e.Path(), "r.V") << "the error names the member, as for a value of the wrong type";
      // rfind with position 0 tests for a prefix. The prefix stops before the kind, so it fits the
      // double and the int record alike.
      EXPECT_EQ(std::string(e.what()).rfind("[CurrencyPocket", 0), 0u) << e.what();
    }
    // The pointer is assigned after the record has been read in full, so an error in V leaves the
    // holder empty.
    EXPECT_EQ(holder.r, nullptr) << "nothing half read is kept";
  }
}

}  // namespace
}  // namespace currency_test
