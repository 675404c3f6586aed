/*
 * Pins down a decimal number type that keeps a 64-bit integer together with a count of decimals.
 * The tests build values from text through Dec and compare the written result, because ToString
 * also shows the trailing zeros that equality ignores.
 */
#include "platform/sdk/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using engine::Decimal;

// Throws on text that does not parse, so a mistyped literal fails the test instead of yielding an
// empty value.
Decimal Dec(const char* text) {
  std::optional<Decimal> d = Decimal::Parse(text);
  if (!d) throw std::invalid_argument(text);
  return *d;
}

TEST(DecimalTest, ReadsTheInvariantFormAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    std::optional<std::string> written;
  };
  // Trailing zeros survive, as in 1.50. The last entry has digits that would fit in 64 bits, but
  // 19 decimals are too many.
  const Case cases[] = {
      {"4.99", "4.99"},   {"600", "600"},   {"-0.01", "-0.01"}, {"+1.50", "1.50"}, {".5", "0.5"},
      {"5.", "5"},        {"0", "0"},       {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
      {"1,5", std::nullopt}, {"1e3", std::nullopt}, {" 1", std::nullopt}, {"1.2.3", std::nullopt},
      {"0x10", std::nullopt}, {"9223372036854775807", "9223372036854775807"},
      {"9223372036854775808", std::nullopt}, {"-9223372036854775808", "-9223372036854775808"},
      {"0.1234567890123456789", std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Decimal> d = Decimal::Parse(c.text);
    ASSERT_EQ(d.has_value(), c.written.has_value()) << c.text;
    if (d) {
      EXPECT_EQ(d->ToString(), *c.written) << c.text;
    }
  }
}

TEST(DecimalTest, ComparesByValueAndAddsExactly) {
  EXPECT_EQ(Dec("4.90"), Dec("4.9"));
  EXPECT_LT(Dec("4.989"), Dec("4.99"));
  EXPECT_GT(Dec("-0.01"), Dec("-0.1"));
  EXPECT_EQ((Dec("0.1") + Dec("0.2")).ToString(), "0.3");
  EXPECT_EQ((Dec("20") - Dec("0.01")).ToString(), "19.99");
  // Multiplying by a whole number keeps the two decimals, hence 499.00 and not 499.
  EXPECT_EQ((Dec("4.99") * 100).ToString(), "499.00");
  EXPECT_EQ((-Dec("4.99")).ToString(), "-4.99");
}

TEST(DecimalTest, RoundsHalvesToEvenOrAwayFromZeroAsAsked) {
  struct Case {
    const char* value;
    int digits;
    const char* even;
    const char* away;
  };
  const Case cases[] = {
      {"2.5", 0, "2", "3"},     {"3.5", 0, "4", "4"},     {"-2.5", 0, "-2", "-3"}, {"2.51", 0, "3", "3"},
      {"1.005", 2, "1.00", "1.01"}, {"1.015", 2, "1.02", "1.02"}, {"1.2", 4, "1.2", "1.2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dec(c.value).RoundHalfEven(c.digits).ToString(), c.even) << c.value;
    EXPECT_EQ(Dec(c.value).RoundHalfAwayFromZero(c.digits).ToString(), c.away) << c.value;
  }
  EXPECT_EQ(Dec("1.2").Rescaled(3).ToString(), "1.200");
  EXPECT_EQ(Dec("1.2345").Rescaled(2).ToString(), "1.23");
}

// The tie is judged on the exact quotient, and the sign does not affect it: 0.125 goes to 0.12 and
// -0.375 to -0.38, each time to the even last digit.
TEST(DecimalTest, DividesWithOneRoundingHalvesToEven) {
  EXPECT_EQ(Dec("99").DividedBy(5, 0).ToString(), "20");      // 19.8
  EXPECT_EQ(Dec("125").DividedBy(50, 0).ToString(), "2");     // 2.5 -> even
  EXPECT_EQ(Dec("175").DividedBy(50, 0).ToString(), "4");     // 3.5 -> even
  EXPECT_EQ(Dec("1").DividedBy(3, 4).ToString(), "0.3333");
  EXPECT_EQ(Dec("-1").DividedBy(-8, 2).ToString(), "0.12");   // 0.125 -> even
  EXPECT_EQ(Dec("-3").DividedBy(8, 2).ToString(), "-0.38");   // -0.375 -> even
  EXPECT_THROW((void)Dec("1").DividedBy(0, 0), std::domain_error);
}

TEST(DecimalTest, ResultsBeyondSixtyFourBitsThrowInsteadOfWrapping) {
  const Decimal big = Dec("9223372036854775807");
  EXPECT_THROW((void)(big + Dec("1")), std::overflow_error);
  EXPECT_THROW((void)(big * 2), std::overflow_error);
  // The digits already fill the 64-bit range with two decimals, so a third, which multiplies them
  // by ten, cannot be stored. The smallest value in the next check has no positive counterpart.
  EXPECT_THROW((void)Dec("92233720368547758.07").Rescaled(3), std::overflow_error);
  EXPECT_THROW((void)-Dec("-9223372036854775808"), std::overflow_error);
  EXPECT_THROW(Decimal(1, 19), std::invalid_argument);
}

}  // namespace
