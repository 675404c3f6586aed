/*
 * Pins down how numbers are written with a comma between groups of three digits. Two tables drive
 * parameterised tests, one for 64-bit integers and one for doubles, where rounding comes before
 * grouping. Single tests then cover the largest double, the overload chosen for other numeric
 * types, and calls made one after another.
 */
#include "core/util/format_helper.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using zindle::FormatHelper;

struct LongCase {
  std::int64_t value;
  const char* text;
};

class LargeNumberLong : public testing::TestWithParam<LongCase> {};

// Counting starts at the last digit, so the first group has one to three digits, as in
// "1,234,567". The sign is not counted as a digit: -123456 gives "-123,456" with no comma after
// the minus.
TEST_P(LargeNumberLong, GroupsThousandsFromTheRight) {
  EXPECT_EQ(FormatHelper::FormatLargeNumber(GetParam().value), GetParam().text);
}

// The values sit on both sides of each point where a comma appears, such as 999 and 1000, and go
// up to the ends of the 64-bit range.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeNumberLong,
    testing::Values(LongCase{0, "0"}, LongCase{7, "7"}, LongCase{999, "999"}, LongCase{1000, "1,000"},
                    LongCase{9999, "9,999"}, LongCase{10000, "10,000"}, LongCase{123456, "123,456"},
                    LongCase{100000, "100,000"}, LongCase{1000000, "1,000,000"}, LongCase{1234567, "1,234,567"},
                    LongCase{-1, "-1"}, LongCase{-999, "-999"}, LongCase{-1000, "-1,000"}, LongCase{-1234, "-1,234"},
                    LongCase{-123456, "-123,456"}, LongCase{-1234567, "-1,234,567"},
                    LongCase{std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                    // No positive counterpart in 64 bits: the magnitude must not be taken by negation.
                    LongCase{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}));

struct DoubleCase {
  double value;
  const char* text;
};

class LargeNumberDouble : public testing::TestWithParam<DoubleCase> {};

TEST_P(LargeNumberDouble, RoundsHalvesToEvenAndGroups) {
  EXPECT_EQ(FormatHelper::FormatLargeNumber(GetParam().value), GetParam().text);
}

// 0.49999999999999994 is the largest double below one half. Adding 0.5 and cutting off the
// fraction would turn it into 1, because that sum itself rounds up.
INSTANTIATE_TEST_SUITE_P(
    Cases, LargeNumberDouble,
    testing::Values(DoubleCase{-123.0, "-123"}, DoubleCase{1234.5, "1,234"}, DoubleCase{1235.5, "1,236"},
                    DoubleCase{0.5, "0"}, DoubleCase{1.5, "2"}, DoubleCase{2.5, "2"}, DoubleCase{3.5, "4"},
                    DoubleCase{-0.5, "0"}, DoubleCase{-1.5, "-2"}, DoubleCase{-2.5, "-2"}, DoubleCase{-3.5, "-4"},
                    DoubleCase{0.49999999999999994, "0"}, DoubleCase{2.5000001, "3"}, DoubleCase{-0.4, "0"},
                    DoubleCase{-0.0, "0"}, DoubleCase{999.5, "1,000"}, DoubleCase{999.4, "999"},
                    DoubleCase{1234567.0, "1,234,567"}, DoubleCase{1e15, "1,000,000,000,000,000"},
                    // Beyond the 64-bit integers: still every whole digit, no wrap, no exponent.
                    DoubleCase{1e19, "10,000,000,000,000,000,000"},
                    DoubleCase{-1e21, "-1,000,000,000,000,000,000,000"},
                    DoubleCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                    DoubleCase{std::numeric_limits<double>::infinity(), "Infinity"},
                    DoubleCase{-std::numeric_limits<double>::infinity(), "-Infinity"}));

TEST(LargeNumberDoubleRange, LargestDoubleWritesAllItsDigits) {
  const std::string text = FormatHelper::FormatLargeNumber(DBL_MAX);
  // 309 digits in 103 groups of three.
  EXPECT_EQ(text.size(), 309u + 102u);
  // With start position 0, rfind can match only at the beginning, so this is a prefix test.
  EXPECT_EQ(text.rfind("179,769,313,486,231,570,", 0), 0u);
  EXPECT_EQ(FormatHelper::FormatLargeNumber(-DBL_MAX), "-" + text);
}

TEST(LargeNumberOverloads, NarrowIntegersUseTheWholeNumberForm) {
  // A plain int converts equally well to a 64-bit integer and to double, so overloads for those
  // two alone would make this call ambiguous.
  EXPECT_EQ(FormatHelper::FormatLargeNumber(1234), "1,234");
  EXPECT_EQ(FormatHelper::FormatLargeNumber(std::numeric_limits<int>::min()), "-2,147,483,648");
  // This value is above the largest 32-bit signed integer; passing through int on the way would
  // make it negative.
  EXPECT_EQ(FormatHelper::FormatLargeNumber(4000000000u), "4,000,000,000");
  EXPECT_EQ(FormatHelper::FormatLargeNumber(static_cast<short>(-32768)), "-32,768");
  // A float takes the rounding form.
  EXPECT_EQ(FormatHelper::FormatLargeNumber(2.5f), "2");
}

// A long negative number comes before a short positive one, so a sign or digits left over from the
// first call would show up in "5".
TEST(LargeNumberBuilder, ConsecutiveCallsDoNotLeakIntoEachOther) {
  EXPECT_EQ(FormatHelper::FormatLargeNumber(std::int64_t{-1234567}), "-1,234,567");
  EXPECT_EQ(FormatHelper::FormatLargeNumber(std::int64_t{5}), "5");
  EXPECT_EQ(FormatHelper::FormatLargeNumber(12.0), "12");
}

}  // namespace
