#include <memory>
#include <vector>

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency/currency_pocket_so.h"
#include "platform/serialization/json.h"
#include "tests/support/currency_test_support.h"

namespace currency_test {
namespace {

using zindle::CurrencyPocketDouble;
using zindle::CurrencyPocketDoubleSO;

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
  auto e = p->Subtract(30);
  EXPECT_EQ(e.CurrencyChange(), (Change{20, -10}));
  auto zero = p->Add(0);
  EXPECT_TRUE(zero.IsValid());
  EXPECT_EQ(real.back(), (Change{-10, -10}));
  p->SetDisplayValue(p->DisplayValue());
  EXPECT_EQ(display.size(), 1u) << "an unchanged display value still raises";
}

TEST_F(PocketTest, InvalidEntriesAndEntriesOfDisposedPocketsDoNothing) {
  auto p = MakePocket(10);
  auto invalid = zindle::CurrencyPocketChangeEntryDouble::GetInvalid();
  invalid.ApplyToDisplayValue();
  invalid.Animate(glm::vec3(1, 2, 3), 0.5f);
  EXPECT_TRUE(display.empty());
  EXPECT_TRUE(animated.empty());

  auto entry = p->Add(5);
  entry.Animate(glm::vec3(1, 2, 3), 0.5f);
  ASSERT_EQ(animated.size(), 1u);
  EXPECT_EQ(animated[0].Change, (Change{10, 15}));
  EXPECT_EQ(animated[0].Delay, 0.5f);
  EXPECT_EQ(p->DisplayValue(), 10) << "animating moves no value by itself";

  p->Dispose();
  entry.ApplyToDisplayValue();
  EXPECT_TRUE(display.empty()) << "a disposed pocket raises nothing";
  p.reset();
  entry.ApplyToDisplayValue();  // the pocket is gone: nothing, and no crash
}

TEST_F(PocketTest, RecordsOverrideOnlyWithTheirOwnKind) {
  CurrencyPocketDoubleSO d("coins", 1.5);
  zindle::CurrencyPocketIntSO i("coins", 7);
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
  EXPECT_EQ(gems->InitCurrencyPocket(holder.r, nullptr), nullptr);
  EXPECT_FALSE(gems->CanInitializeFrom(holder.r.get()));
  EXPECT_FALSE(coins->CanInitializeFrom(nullptr));
}

}  // namespace
}  // namespace currency_test
