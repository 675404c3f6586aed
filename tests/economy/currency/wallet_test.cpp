/*
 * Tests a wallet directly, without a manager or a file. A wallet finds the pocket for an id and a
 * number kind, changes it, raises its own signal around the pocket's, and then marks the save
 * object dirty. The fixture writes the wallet's signals and the dirty flags into one shared log,
 * so that a test can check their order as well as their number. Silent calls return an entry and
 * leave the display alone, while the plain calls apply it at once. Other tests cover wrong kinds,
 * lists of amounts, refused amounts and the records made when a wallet is built.
 */
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "core/saving/a_json_save_object_dirty.h"
#include "core/saving/dirty_flag.h"
#include "economy/currency/wallet.h"
#include "tests/support/currency_test_support.h"

namespace currency_test {
namespace {

using zindle::BaseWalletData;
using zindle::CurrencyAmountDouble;
using zindle::CurrencyAmountInt;
using zindle::CurrencyValue;
using zindle::DirtyFlag;
using zindle::Wallet;

// A save object that records each flag raised, in one log with the signals.
class RecordingSO : public zindle::AJsonSaveObjectDirty {
 public:
  // Stays null until the fixture sets it; flags raised before then are passed on but not logged.
  std::vector<std::string>* log = nullptr;
  void WriteDefaults() override {}
  void SetDirty(DirtyFlag flag) override {
    if (log) log->push_back("dirty " + std::to_string(static_cast<int>(flag)));
    AJsonSaveObjectDirty::SetDirty(flag);
  }
};

// Turns a signal's value into a log line. A bare number is the balance before a change and reads
// "prev 100"; a pair is the finished change and reads "change 100->125". Doubles are cut to whole
// numbers, so fractions do not show in the log.
std::string Text(const CurrencyValue& v) {
  if (auto* d = std::get_if<double>(&v)) return "prev " + std::to_string(static_cast<int>(*d));
  if (auto* i = std::get_if<int>(&v)) return "prev " + std::to_string(*i);
  if (auto* c = std::get_if<zindle::CurrencyChangeOf<double>>(&v)) {
    return "change " + std::to_string(static_cast<int>(c->PreviousValue)) + "->" + std::to_string(static_cast<int>(c->CurrentValue));
  }
  auto& c = std::get<zindle::CurrencyChangeOf<int>>(v);
  return "change " + std::to_string(c.PreviousValue) + "->" + std::to_string(c.CurrentValue);
}

class WalletTest : public CurrencyTest {
 protected:
  void SetUp() override {
    CurrencyTest::SetUp();
    ListGlobally({coins, gems});
    save.log = &log;
  }
  // The wallet gets pointers to the fixture's data and save object, which live until the test ends
  // and so outlast the wallet. The log listener is connected after construction, so signals raised
  // while building would not be seen; dirty flags would.
  std::unique_ptr<Wallet> Make() {
    auto w = std::make_unique<Wallet>("Global", &data, &save, std::vector<zindle::ABaseCurrencyDefinition*>{coins, gems});
    w->SignalOnCurrencyChange().Connect(this, 1, [this](zindle::ACurrencyPocket*, CurrencyValue v) { log.push_back("wallet " + Text(v)); });
    return w;
  }
  BaseWalletData data;
  RecordingSO save;
  std::vector<std::string> log;
};

TEST_F(WalletTest, ASilentCreditRaisesInOrderThenMarksDirtyAndLeavesTheDisplay) {
  auto w = Make();
  auto* pocket = w->GetDoubleCurrencyPocket("coins");
  ASSERT_NE(pocket, nullptr);
  pocket->SignalOnCurrencyChange().Connect(this, 2, [this](auto*, auto) { log.push_back("pocket listener"); });

  auto entry = w->AddCurrencySilent("coins", 25.0, DirtyFlag::OnApplicationPause);
  EXPECT_EQ(entry.CurrencyChange(), (zindle::CurrencyChangeOf<double>{100, 125}));
  // The wallet speaks twice: with the old balance before the pocket's own listeners run, and with
  // the full change after them. Marking dirty comes last, so an immediate save already finds the
  // new balance and listeners have been told.
  EXPECT_EQ(log, (std::vector<std::string>{"wallet prev 100", "pocket listener", "wallet change 100->125", "dirty 2"}));
  EXPECT_EQ(pocket->Value(), 125);
  EXPECT_EQ(pocket->DisplayValue(), 100);
}

TEST_F(WalletTest, TheWrongKindOrAnUnknownIdChangesNothing) {
  auto w = Make();
  // The literal 25 picks the int overload, which finds no int pocket called "coins". With 25.0 the
  // call would succeed.
  EXPECT_FALSE(w->AddCurrencySilent("coins", 25, DirtyFlag::Immediate).IsValid()) << "the int form on a double currency";
  EXPECT_FALSE(w->AddCurrencySilent("nope", 1.0, DirtyFlag::Immediate).IsValid());
  EXPECT_FALSE(w->SpendCurrencySilent(CurrencyAmountDouble("gems", 1.0), DirtyFlag::Immediate).IsValid());
  EXPECT_TRUE(log.empty()) << "nothing raised, nothing marked dirty";
  EXPECT_EQ(w->GetDoubleCurrencyPocket("coins")->Value(), 100);
}

TEST_F(WalletTest, PlainFormsApplyTheChangeToTheDisplay) {
  auto w = Make();
  auto* p = w->GetDoubleCurrencyPocket("coins");
  w->SpendCurrency(CurrencyAmountDouble(coins, 150), DirtyFlag::NoChange);
  EXPECT_EQ(p->Value(), -50) << "spending below zero is allowed";
  EXPECT_EQ(p->DisplayValue(), -50);

  // Going back from -50 to 100 is a change of 150, which also brings the display from -50 to 100.
  w->SetCurrencySilent(coins, 100.0, DirtyFlag::NoChange).ApplyToDisplayValue();
  // The display is set apart from the balance on purpose. Setting the balance from 100 to 500 adds
  // 400, so the display goes from 80 to 480 and does not jump to 500.
  p->SetDisplayValue(80);
  w->SetCurrency(coins, 500.0, DirtyFlag::NoChange);
  EXPECT_EQ(p->Value(), 500);
  EXPECT_EQ(p->DisplayValue(), 480) << "the display moves by the difference";

  // The same currency may appear more than once in a list, and the amounts add up: 5 + 2 + 3 = 10.
  w->AddCurrency(std::vector<CurrencyAmountInt>{CurrencyAmountInt(gems, 2), CurrencyAmountInt(gems, 3)}, DirtyFlag::NoChange);
  EXPECT_EQ(w->GetIntCurrencyPocket("gems")->Value(), 10);
  EXPECT_EQ(w->GetIntCurrencyPocket("gems")->DisplayValue(), 10);

  w->AddToCurrencyDisplayValue(coins, 20.0);
  EXPECT_EQ(p->DisplayValue(), 500);
  EXPECT_EQ(p->Value(), 500) << "display operations leave the real value";
}

TEST_F(WalletTest, FundsTests) {
  auto w = Make();
  // A null list is a price of nothing and can be paid. The cast picks the list overload, since a
  // bare nullptr names no type.
  EXPECT_TRUE(w->HasEnoughCurrency(static_cast<const std::vector<CurrencyAmountDouble>*>(nullptr)));
  const std::vector<CurrencyAmountDouble> unknown{CurrencyAmountDouble("nope", 1.0)};
  EXPECT_FALSE(w->HasEnoughCurrency(&unknown));
  EXPECT_TRUE(w->HasEnoughCurrency(CurrencyAmountDouble(coins, 100)));
  EXPECT_FALSE(w->HasEnoughCurrency(CurrencyAmountDouble(coins, 100.5)));
  EXPECT_FALSE(w->HasEnoughCurrency("coins", 1)) << "the int test on a double currency";
  EXPECT_TRUE(w->HasEnoughCurrency("gems", 5));
}

TEST_F(WalletTest, UntypedAndListForms) {
  auto w = Make();
  // Holding the amount by its interface selects the untyped overload, which returns a variant.
  // Binding the temporary to a const reference keeps it alive to the end of the test.
  const zindle::ICurrencyAmount& general = CurrencyAmountDouble(coins, 1.0);
  auto entry = w->AddCurrencySilent(general, DirtyFlag::NoChange);
  EXPECT_TRUE(std::holds_alternative<zindle::CurrencyPocketChangeEntryDouble>(entry));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(w->AddCurrencySilent(
      static_cast<const zindle::ICurrencyAmount&>(CurrencyAmountInt("coins", 1)), DirtyFlag::NoChange)))
      << "an int amount of a double currency has no definition and finds no pocket";
  struct Foreign : zindle::ICurrencyAmount {
    std::string GetID() const override { return "coins"; }
  };
  // The id "coins" leads to a real pocket, but the amount has a type that pocket cannot use. This
  // throws, unlike an unknown id, which gives an empty result.
  EXPECT_THROW(w->AddCurrencySilent(Foreign{}, DirtyFlag::NoChange), zindle::InvalidCastError)
      << "an amount of another kind than its pocket";

  const std::vector<CurrencyAmountDouble> none;
  // An empty list gives null and not an empty list of entries, so callers have to check before
  // they read the result.
  EXPECT_EQ(w->AddCurrencySilent(&none, nullptr, DirtyFlag::NoChange), nullptr);
  const std::vector<CurrencyAmountDouble> two{CurrencyAmountDouble(coins, 1), CurrencyAmountDouble("nope", 1)};
  // The result has one entry per amount, in the same order. The unknown id leaves an invalid entry
  // in its place and does not undo or stop the credit to coins.
  auto list = w->AddCurrencySilent(&two, nullptr, DirtyFlag::NoChange);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_TRUE(std::get<zindle::CurrencyPocketChangeEntryDouble>((*list)[0]).IsValid());
  EXPECT_FALSE(std::get<zindle::CurrencyPocketChangeEntryDouble>((*list)[1]).IsValid());
}

TEST_F(WalletTest, ConstructionAppendsNewRecordsAndRejectsMismatchesAndDuplicates) {
  auto w = Make();
  ASSERT_TRUE(data.CurrencyPocketSOs().has_value());
  ASSERT_EQ(data.CurrencyPocketSOs()->size(), 2u);
  EXPECT_EQ((*data.CurrencyPocketSOs())[0]->CurrencyID, "coins");
  EXPECT_EQ((*data.CurrencyPocketSOs())[1]->CurrencyID, "gems");
  EXPECT_TRUE(log.empty()) << "building marks nothing dirty";

  BaseWalletData mismatched;
  // An int record under the id of a double currency. The wallet itself rejects this in its
  // constructor and converts nothing.
  mismatched.AddCurrencyPocketSO(std::make_shared<zindle::CurrencyPocketIntSO>("coins", 3));
  try {
    Wallet bad("Global", &mismatched, &save, {coins});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Currency type mismatch for 'coins'. Definition is CurrencyDefinitionDouble, SO is CurrencyPocketIntSO");
  }
  BaseWalletData empty;
  // The same definition given twice would need two pockets under one id.
  EXPECT_THROW(Wallet("Global", &empty, &save, {coins, coins}), std::invalid_argument);
  try {
    // The check goes by id alone: the stored record is an int and this one a double, and it is
    // still a duplicate.
    mismatched.AddCurrencyPocketSO(std::make_shared<zindle::CurrencyPocketDoubleSO>("coins", 1.0));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[WalletSO] already contains definition for currency 'coins'");
  }
}

TEST_F(WalletTest, OverrideCurrencyPocketsKeepsTheTargetRecordObjects) {
  zindle::RecordList target{std::make_shared<zindle::CurrencyPocketDoubleSO>("coins", 1.0)};
  // Remembers the address, because pockets go on using the record object they were built with.
  // Replacing the object would cut them off from the saved data.
  auto* first = target[0].get();
  const zindle::RecordList incoming{std::make_shared<zindle::CurrencyPocketDoubleSO>("coins", 5.0),
                                    std::make_shared<zindle::CurrencyPocketIntSO>("gems", 2)};
  BaseWalletData::OverrideCurrencyPockets(target, incoming);
  // Coins match by id and are overwritten in place, from 1.0 to 5.0. Gems have no match and are
  // appended.
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target[0].get(), first);
  EXPECT_EQ(static_cast<zindle::CurrencyPocketDoubleSO*>(first)->Value, 5.0);
  EXPECT_EQ(target[1]->CurrencyID, "gems");
}

TEST_F(WalletTest, ARefusedAmountRaisesNothingMarksNothingAndKeepsTheBalance) {
  auto w = Make();
  auto* p = w->GetDoubleCurrencyPocket("coins");
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The calls below take the silent, plain, spend, set and int routes in turn, each with an amount
  // the pocket refuses. Immediate is used so that a wrongly marked save would show up in the log.
  EXPECT_FALSE(w->AddCurrencySilent(CurrencyAmountDouble(coins, kNaN), DirtyFlag::Immediate).IsValid());
  w->AddCurrency(coins, std::numeric_limits<double>::infinity(), DirtyFlag::Immediate);
  w->SpendCurrency(CurrencyAmountDouble(coins, -20), DirtyFlag::Immediate);
  w->SetCurrency("coins", -1.0, DirtyFlag::Immediate);
  w->AddCurrency(CurrencyAmountInt(gems, -2), DirtyFlag::Immediate);
  EXPECT_TRUE(log.empty()) << "no signal and no save for a refused change";
  EXPECT_EQ(p->Value(), 100);
  EXPECT_EQ(p->DisplayValue(), 100);
  EXPECT_EQ(w->GetIntCurrencyPocket("gems")->Value(), 5);
}

}  // namespace
}  // namespace currency_test
