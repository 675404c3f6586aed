/*
 * Checks five ways of writing a time span as text. A table gives each span and divider with the
 * text expected from each format, and one parameterized test runs all formats on every row. The
 * tests after it cover a divider that is left out, one that is ignored, and the two ends of the
 * range.
 */
#include "core/util/date_time_helper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zindle::DateTimeHelper;
using zindle::TimeSpan;

struct SpanTexts {
  const char* name;
  TimeSpan span;
  const char* divider;
  const char* full;
  const char* relevant;
  const char* highestTwo;
  const char* highestOne;
  const char* digital;
};

// Lets the table write negative spans as a call around the positive ones.
TimeSpan Negated(TimeSpan t) { return -t; }

// In the row for 2 h 0 min 5 s, the relevant form skips the zero minutes ("2h5s"), the highest two
// keep the unit next to the first ("2h00m"), and the digital form drops the zero days but always
// writes minutes and seconds. For zero or negative spans the digital form is empty, while the
// highest forms fall through to the seconds. Half a second is above zero, so its digital text is
// "00m00s", not empty.
const SpanTexts kSpanTexts[] = {
    {"DayHourMinuteSecondColon", TimeSpan(1, 2, 3, 4), ":", "01d:02h:03m:04", "1d:2h:3m:4s", "1d:02h", "1d",
     "01d:02h:03m:04s"},
    {"HoursAndSecondsNoDivider", TimeSpan(2, 0, 5), "", "00d02h00m05", "2h5s", "2h00m", "2h", "02h00m05s"},
    {"Zero", TimeSpan::Zero(), "", "00d00h00m00", "", "0s", "0s", ""},
    {"ZeroWithDivider", TimeSpan::Zero(), ":", "00d:00h:00m:00", "", "0s", "0s", ""},
    {"HalfASecond", TimeSpan(5'000'000), "", "00d00h00m00", "", "0s", "0s", "00m00s"},
    {"JustUnderAMinute", TimeSpan::FromSeconds(59.9), "", "00d00h00m59", "59s", "59s", "59s", "00m59s"},
    {"MinutesAndSecondsSpace", TimeSpan(0, 3, 4), " ", "00d 00h 03m 04", "3m 4s", "3m 04s", "3m", "03m 04s"},
    {"DaysAndSecondsOnly", TimeSpan(12, 0, 0, 9), ", ", "12d, 00h, 00m, 09", "12d, 9s", "12d, 00h", "12d",
     "12d, 00m, 09s"},
    {"ExactlyOneDay", TimeSpan(1, 0, 0, 0), "", "01d00h00m00", "1d", "1d00h", "1d", "01d00m00s"},
    {"ManyDays", TimeSpan(123, 23, 59, 59), "|", "123d|23h|59m|59", "123d|23h|59m|59s", "123d|23h", "123d",
     "123d|23h|59m|59s"},
    {"HourAndMinuteOnly", TimeSpan(5, 7, 0), "-", "00d-05h-07m-00", "5h-7m", "5h-07m", "5h", "05h-07m-00s"},
    // Negative spans have negative fields, the sign written before the padding.
    {"NegativeFullSpan", Negated(TimeSpan(1, 2, 3, 4)), ":", "-01d:-02h:-03m:-04", "", "-4s", "-4s", ""},
    {"NegativeSeconds", Negated(TimeSpan(0, 0, 5)), "", "00d00h00m-05", "", "-5s", "-5s", ""},
    {"NegativeHalfSecond", Negated(TimeSpan(5'000'000)), "", "00d00h00m00", "", "0s", "0s", ""},
};

class TimeSpanTexts : public testing::TestWithParam<SpanTexts> {};

TEST_P(TimeSpanTexts, EveryFormatWritesItsLiteral) {
  const SpanTexts& c = GetParam();
  // All five in a row: a builder that kept the previous text would show up here.
  EXPECT_EQ(DateTimeHelper::TimeSpanToString(c.span, c.divider), c.full);
  EXPECT_EQ(DateTimeHelper::TimeSpanToStringRelevantValues(c.span, c.divider), c.relevant);
  EXPECT_EQ(DateTimeHelper::TimeSpanToStringHighest2(c.span, c.divider), c.highestTwo);
  EXPECT_EQ(DateTimeHelper::TimeSpanToStringHighestOne(c.span, c.divider), c.highestOne);
  EXPECT_EQ(DateTimeHelper::TimeSpanToIntervalDigital(c.span, c.divider), c.digital);
  // The first format is run again after the other four, so text left behind by any of them would
  // show here.
  EXPECT_EQ(DateTimeHelper::TimeSpanToString(c.span, c.divider), c.full);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeSpanTexts, testing::ValuesIn(kSpanTexts),
                         [](const testing::TestParamInfo<SpanTexts>& info) { return std::string(info.param.name); });

// Leaving the divider out gives the same text as passing an empty one.
TEST(TimeSpanTextsDivider, MissingDividerInsertsNothing) {
  const TimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(DateTimeHelper::TimeSpanToString(span), "01d02h03m04");
  EXPECT_EQ(DateTimeHelper::TimeSpanToStringRelevantValues(span), "1d2h3m4s");
  EXPECT_EQ(DateTimeHelper::TimeSpanToIntervalDigital(span), "01d02h03m04s");
}

// Only one unit is written, so there is nothing for "::" to separate.
TEST(TimeSpanTextsDivider, HighestOneIgnoresTheDivider) {
  EXPECT_EQ(DateTimeHelper::TimeSpanToStringHighestOne(TimeSpan(0, 3, 4), "::"), "3m");
}

TEST(TimeSpanTextsRange, ExtremeSpansKeepTheirSign) {
  // The shortest span has no positive counterpart; its fields still write with a leading "-".
  EXPECT_EQ(DateTimeHelper::TimeSpanToString(TimeSpan::MinValue(), ":"), "-10675199d:-02h:-48m:-05");
  EXPECT_EQ(DateTimeHelper::TimeSpanToString(TimeSpan::MaxValue(), ":"), "10675199d:02h:48m:05");
  // The digital form is empty for any span that is not positive, even the longest negative one.
  EXPECT_EQ(DateTimeHelper::TimeSpanToIntervalDigital(TimeSpan::MinValue(), ":"), "");
}

}  // namespace
