/*
 * Checks how a currency code leads to a culture and how that culture writes an amount. The tests
 * look up the culture first and pass it to the formatter, which takes symbol, separators and
 * number of decimals from it.
 */
#include "platform/sdk/culture_data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Decimal;

// Dereferences the parsed value without a check, so it must be given text that Decimal::Parse
// accepts.
Decimal Amount(const char* text) { return *Decimal::Parse(text); }

TEST(CultureDataTest, FindsTheFirstSpecificCultureOfACurrencyWhateverItsCase) {
  const engine::CultureInfo* usd = engine::FindCultureForCurrency("usd");
  ASSERT_NE(usd, nullptr);
  EXPECT_EQ(usd->name, "en-US");
  // Two cultures use the euro; the table's first one counts.
  ASSERT_NE(engine::FindCultureForCurrency("EUR"), nullptr);
  EXPECT_EQ(engine::FindCultureForCurrency("EUR")->name, "de-DE");
  // The invariant culture (no name) and neutral ones are never chosen.
  EXPECT_EQ(engine::FindCultureForCurrency("XDR"), nullptr);
  EXPECT_EQ(engine::FindCultureForCurrency(""), nullptr);
  EXPECT_EQ(engine::FindCultureForCurrency("XYZ"), nullptr);
  // Neutral cultures carry no currency code at all, so a search by code has nothing to match in
  // them.
  for (const engine::CultureInfo& c : engine::AllCultures()) {
    if (c.isNeutral) {
      EXPECT_TRUE(c.isoCurrencySymbol.empty()) << c.name;
    }
  }
}

TEST(CultureDataTest, WritesTheCurrencyFormatOfEachMarket) {
  struct Case {
    const char* iso;
    const char* amount;
    std::string written;
  };
  // Halves round away from zero: 0.005 becomes $0.01, where rounding to even would give $0.00. The
  // largest amount gains two decimals on paper, although that many digits would no longer fit in
  // 64 bits.
  const Case cases[] = {
      {"USD", "4.99", "$4.99"},
      {"USD", "1234567.5", "$1,234,567.50"},
      {"GBP", "0.5", "\u00A30.50"},
      {"EUR", "19.99", "19,99 \u20AC"},
      {"EUR", "1999.99", "1.999,99 \u20AC"},
      {"BRL", "4.99", "R$ 4,99"},
      // No currency decimals: 2,399.99 is shown rounded.
      {"JPY", "2399.99", "\uFFE52,400"},
      {"JPY", "600", "\uFFE5600"},
      {"USD", "0.005", "$0.01"},
      // Written whatever its size.
      {"USD", "9223372036854775807", "$9,223,372,036,854,775,807.00"},
  };
  for (const Case& c : cases) {
    const engine::CultureInfo* culture = engine::FindCultureForCurrency(c.iso);
    ASSERT_NE(culture, nullptr) << c.iso;
    EXPECT_EQ(engine::FormatCurrency(Amount(c.amount), *culture), c.written) << c.iso << " " << c.amount;
  }
  EXPECT_EQ(engine::FormatInvariant(Amount("19.99")), "19.99");
}

}  // namespace
