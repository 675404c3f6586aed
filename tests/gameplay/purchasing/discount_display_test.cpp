// The discount view: the price before the discount in exact decimals, the currency formats with the
// code form as the fallback, and the labels it writes.

#include "gameplay/purchasing/discount_display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/ui/font.h"
#include "tests/support/fake_purchasing.h"

namespace {

using engine::Decimal;
using zindle::DiscountDisplay;

// The parse result is dereferenced unchecked, so the text must be a valid decimal. Passing text
// instead of a double keeps prices such as 4.99 exact.
Decimal Price(const char* text) { return *Decimal::Parse(text); }

TEST(DiscountDisplayTest, ThePriceBeforeTheDiscountIsRoundedHalfEvenLessACentNeverBelowThePrice) {
  struct Case {
    const char* price;
    int percent;
    const char* before;
  };
  // Each result is price x 100 / (100 - percent), rounded to a whole number, less 0.01. For 0.99
  // at 95 that is 0.99 x 20 = 19.8, then 20, then 19.99. For 0.00 the formula would give -0.01, so
  // the price itself is returned.
  const Case cases[] = {
      {"0.99", 95, "19.99"}, {"1.25", 50, "1.99"},  {"4.49", 75, "17.99"}, {"19.99", 0, "19.99"},
      {"4.99", 75, "19.99"}, {"0.99", 75, "3.99"},  {"4.99", 0, "4.99"},   {"600", 75, "2399.99"},
      // 1.75 x 2 = 3.5 goes to 4, 1.25 x 2 = 2.5 to 2: halves to the even neighbour.
      {"1.75", 50, "3.99"},  {"0.00", 50, "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiscountDisplay::PreDiscountPrice(Price(c.price), c.percent), Price(c.before))
        << c.price << " at " << c.percent;
  }
}

TEST(DiscountDisplayTest, APercentThatTheFormulaCannotTakeIsLoggedAndReadAsNone) {
  // 100 would make the divisor 100 - percent zero, 250 would make it negative, and -5 is no
  // discount at all. Read as 0 percent, 4.99 rounds to 5 and comes back as 4.99.
  for (int percent : {100, 250, -5}) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(DiscountDisplay::PreDiscountPrice(Price("4.99"), percent), Price("4.99")) << percent;
    EXPECT_TRUE(log.Contains("[DiscountDisplay]")) << percent;
  }
}

class DiscountViewTest : public purchasing_test::PurchasingTest {};

TEST_F(DiscountViewTest, PricesTakeTheMarketsFormatOrTheCodeFormWhenTheSymbolCannotBeDrawn) {
  EXPECT_EQ(DiscountDisplay::FormatPrice(Price("4.99"), "USD", nullptr), "$4.99");
  EXPECT_EQ(DiscountDisplay::FormatPrice(Price("4.99"), "XYZ", nullptr), "4.99 XYZ");
  // An empty currency code still takes the code form, so the separating space remains at the end.
  EXPECT_EQ(DiscountDisplay::FormatPrice(Price("0"), "", nullptr), "0 ");

  engine::Text& latin = *engine::GameObject::Create("label")->AddComponent<engine::Text>();
  latin.SetFont(engine::Font::Latin1());
  EXPECT_EQ(DiscountDisplay::FormatPrice(Price("4.99"), "GBP", &latin), "\u00A34.99");
  // The euro sign, U+20AC, lies outside Latin-1 while the pound sign, U+00A3, lies inside it, so
  // the same label draws one and falls back for the other.
  EXPECT_EQ(DiscountDisplay::FormatPrice(Price("4.99"), "EUR", &latin), "4.99 EUR");
  EXPECT_EQ(DiscountDisplay::FormatPrice(Price("600"), "JPY", &latin), "600 JPY");
}

TEST_F(DiscountViewTest, ShowsThePercentAndBothPricesInOneForm) {
  auto* go = engine::GameObject::Create("discount");
  auto* view = go->AddComponent<DiscountDisplay>();
  auto* percent = engine::GameObject::Create("percent")->AddComponent<engine::Text>();
  auto* before = engine::GameObject::Create("before")->AddComponent<engine::Text>();
  auto* now = engine::GameObject::Create("now")->AddComponent<engine::Text>();
  view->DiscountPercentageDisplay = percent;
  view->PriceDisplayPreDiscount = before;
  view->PriceDisplayActualDiscounted = now;

  service->initialized = true;
  service->Add("noads", "4.99", "EUR");
  view->ShowProduct(service->GetProduct("noads"), 95);
  EXPECT_EQ(percent->text(), "-95%");
  EXPECT_EQ(now->text(), "4,99 \u20AC");
  // 4.99 at 95 percent is 4.99 x 20 = 99.8, rounded to 100, less a cent. Both labels use the euro
  // format with a decimal comma and the sign at the end.
  EXPECT_EQ(before->text(), "99,99 \u20AC");

  // The discounted label's font decides for both labels.
  now->SetFont(engine::Font::Latin1());
  view->ShowProduct(service->GetProduct("noads"), 75);
  EXPECT_EQ(now->text(), "4.99 EUR");
  // 4.99 x 4 = 19.96 rounds to 20 and gives 19.99. This label's own font was not changed, yet it
  // switches to the code form together with the other one.
  EXPECT_EQ(before->text(), "19.99 EUR");

  // Without a product only the percent is written.
  view->ShowProduct(nullptr, 50);
  EXPECT_EQ(percent->text(), "-50%");
  EXPECT_EQ(before->text(), "19.99 EUR");
}

}  // namespace
