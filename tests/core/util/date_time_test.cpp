/*
 * Checks the tick-based TimeSpan and DateTime types: their fields, arithmetic, limits, time zone
 * conversion and round-trip text. A tick is a ten-millionth of a second, and a DateTime counts
 * them from the start of year 1. Local time depends on an offset provider shared by the whole
 * process, so tests that need a known zone install one through a guard object whose destructor
 * takes it out again. Tests of the default provider change the TZ variable through a similar
 * guard.
 */
#include "core/util/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using zindle::DateTime;
using zindle::DateTimeKind;
using zindle::TimeSpan;

// Installs a fixed local offset for one test and puts the system's back afterwards.
class FixedLocalOffset {
 public:
  // The offset is captured by value, so the provider does not depend on the guard's own memory. It
  // ignores the date it is asked about, which means no daylight saving changes in these tests.
  explicit FixedLocalOffset(TimeSpan offset) {
    DateTime::SetLocalOffsetProvider([offset](const DateTime&) { return offset; });
  }
  // A null provider selects the default one. An outer guard's offset is not brought back, so these
  // guards must not be nested.
  ~FixedLocalOffset() { DateTime::SetLocalOffsetProvider(nullptr); }
};

// ---- TimeSpan ----

TEST(TimeSpan, FieldsTruncateTowardZero) {
  const TimeSpan t(1, 2, 3, 4, 5);
  EXPECT_EQ(t.Days(), 1);
  EXPECT_EQ(t.Hours(), 2);
  EXPECT_EQ(t.Minutes(), 3);
  EXPECT_EQ(t.Seconds(), 4);
  EXPECT_EQ(t.Milliseconds(), 5);
  // Each field of a negative span carries the sign. Rounding down instead would give -2 days with
  // positive hours.
  const TimeSpan n = -t;
  EXPECT_EQ(n.Days(), -1);
  EXPECT_EQ(n.Hours(), -2);
  EXPECT_EQ(n.Minutes(), -3);
  EXPECT_EQ(n.Seconds(), -4);
  EXPECT_EQ(n.Milliseconds(), -5);
  EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 30).TotalMinutes(), 1.5);
  // Out-of-range fields add up.
  EXPECT_EQ(TimeSpan(0, 90, 0), TimeSpan(1, 30, 0));
  // One day less one hour is 23 hours: the fields are summed into ticks, not checked one by one.
  EXPECT_EQ(TimeSpan(1, -1, 0, 0), TimeSpan(23, 0, 0));
}

TEST(TimeSpan, FromUnitsRoundsToTheNearestTick) {
  EXPECT_EQ(TimeSpan::FromSeconds(0.5).Ticks(), 5'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(-1.25).Ticks(), -12'500'000);
  EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
  EXPECT_EQ(TimeSpan::FromHours(36), TimeSpan(1, 12, 0, 0));
  EXPECT_EQ(TimeSpan::FromDays(2), TimeSpan(2, 0, 0, 0));
  // A millisecond is 10,000 ticks, so 0.00004 ms is 0.4 of a tick and rounds to 0, while 0.00005
  // ms is half a tick and rounds to 1.
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.00004).Ticks(), 0);
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);
}

TEST(TimeSpan, UnrepresentableValuesThrowInsteadOfWrapping) {
  // NaN is an invalid argument, while infinities and oversized numbers count as overflow. Callers
  // can tell the two apart by the exception type.
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
  EXPECT_THROW(TimeSpan::FromDays(1e20), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(std::numeric_limits<double>::infinity()), std::overflow_error);
  EXPECT_THROW(TimeSpan::FromSeconds(-std::numeric_limits<double>::infinity()), std::overflow_error);
  // The largest int is about 2.1 billion days, but a span holds only about 10.7 million.
  EXPECT_THROW(TimeSpan(std::numeric_limits<int>::max(), 0, 0, 0), std::overflow_error);
  // The smallest 64-bit value has no positive counterpart, so negating it has to fail.
  EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
  EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
  EXPECT_EQ(TimeSpan::MaxValue() - TimeSpan(1), TimeSpan(std::numeric_limits<std::int64_t>::max() - 1));
}

// ---- DateTime calendar ----

TEST(DateTimeCalendar, KnownTickCounts) {
  EXPECT_EQ(DateTime().Ticks(), 0);
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630'822'816'000'000'000);
  // The last millisecond of the range starts 9,999 ticks before the final tick, as a millisecond
  // spans 10,000.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9'999);
}

TEST(DateTimeCalendar, FieldsComeBackFromTicks) {
  // Each field has its own value, so two that were swapped would show.
  const DateTime d(2026, 12, 27, 15, 16, 49, 123, DateTimeKind::Utc);
  EXPECT_EQ(d.Year(), 2026);
  EXPECT_EQ(d.Month(), 12);
  EXPECT_EQ(d.Day(), 27);
  EXPECT_EQ(d.Hour(), 15);
  EXPECT_EQ(d.Minute(), 16);
  EXPECT_EQ(d.Second(), 49);
  EXPECT_EQ(d.Millisecond(), 123);
  EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(d.TimeOfDay(), TimeSpan(0, 15, 16, 49, 123));

  // Every first and last day of every month of a leap and a common year.
  for (int year : {1, 4, 100, 400, 1900, 2000, 2023, 2024, 9999}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, DateTime::DaysInMonth(year, month)}) {
        const DateTime x(year, month, day);
        EXPECT_EQ(x.Year(), year);
        EXPECT_EQ(x.Month(), month);
        EXPECT_EQ(x.Day(), day);
      }
    }
  }
  EXPECT_EQ(DateTime::MaxValue().Year(), 9999);
  EXPECT_EQ(DateTime::MaxValue().Month(), 12);
  EXPECT_EQ(DateTime::MaxValue().Day(), 31);
}

// 1900 is divisible by 100 but not by 400, so it is a common year; 2000 is divisible by 400 and is
// a leap year.
TEST(DateTimeCalendar, LeapYears) {
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_NO_THROW(DateTime(2024, 2, 29));
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

// Unlike TimeSpan, DateTime does not carry excess fields over: hour 24 or minute 60 is refused.
// The tick constructor has the same limits, from 0 to MaxTicks.
TEST(DateTimeCalendar, ImpossibleValuesThrow) {
  EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 4, 31), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 0, 60, 0), std::out_of_range);
  EXPECT_THROW(DateTime(2026, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  EXPECT_THROW(DateTime(-1), std::out_of_range);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
  EXPECT_THROW(DateTime::DaysInMonth(2026, 0), std::out_of_range);
}

TEST(DateTimeArithmetic, AddsSpansAndKeepsTheKind) {
  // 23:00 on the last day of the year plus two hours carries through day, month and year to 01:00
  // in 2027.
  const DateTime d(2026, 12, 31, 23, 0, 0, DateTimeKind::Utc);
  const DateTime later = d + TimeSpan(2, 0, 0);
  EXPECT_EQ(later.Year(), 2027);
  EXPECT_EQ(later.Hour(), 1);
  EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(later - d, TimeSpan(2, 0, 0));
  EXPECT_EQ(d - later, TimeSpan(-2, 0, 0));
  EXPECT_LT(d, later);
  EXPECT_THROW(DateTime::MaxValue() + TimeSpan(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue() - TimeSpan(1), std::out_of_range);
  // 0 plus the smallest span still fits in 64 bits, so it is the range check on the result that
  // refuses it.
  EXPECT_THROW(DateTime::MinValue() + TimeSpan::MinValue(), std::out_of_range);
}

TEST(DateTimeZones, ConvertsThroughTheLocalOffset) {
  // At +05:30, 10:00 UTC becomes 15:30 local, and going back must return the very same ticks.
  FixedLocalOffset offset(TimeSpan(5, 30, 0));
  const DateTime utc(2026, 6, 1, 10, 0, 0, DateTimeKind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.Hour(), 15);
  EXPECT_EQ(local.Minute(), 30);
  const DateTime back = local.ToUniversalTime();
  EXPECT_EQ(back.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(back.Ticks(), utc.Ticks());
  // An unspecified time counts as local going to UTC and as UTC going to local.
  const DateTime plain(2026, 6, 1, 10, 0, 0);
  // Taken as local, 10:00 less 5:30 is 04:30 UTC; taken as UTC, it is 15:30 local. The same value
  // thus moves in opposite directions depending on the call.
  EXPECT_EQ(plain.ToUniversalTime().Hour(), 4);
  EXPECT_EQ(plain.ToLocalTime().Hour(), 15);
  // Conversions at the ends of the range clamp instead of failing.
  EXPECT_EQ(DateTime::MaxValue().ToLocalTime().Ticks(), DateTime::MaxTicks);
  // Tick 0 less five and a half hours would be negative, so the result stays at 0.
  EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
}

// Sets the process time zone for one test (POSIX zone strings need no zone database).
class ProcessTimeZone {
 public:
  // The old value is copied because setenv may invalidate the pointer from getenv. tzset makes the
  // C library read the variable again; without it the former zone could stay in force.
  explicit ProcessTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // A variable that was not set before is removed, not set to an empty text, since the two can
  // mean different zones.
  ~ProcessTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

TEST(DateTimeZones, DefaultOffsetIsTheProcessTimeZone) {
  // Makes sure the default provider is in place, whatever ran before. Each block below has its own
  // guard, so the first zone is undone before the second is set.
  DateTime::SetLocalOffsetProvider(nullptr);
  const DateTime utc(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc);
  {
    // POSIX writes the offset west-positive: "EST5" is five hours behind UTC.
    ProcessTimeZone zone("EST5");
    EXPECT_EQ(DateTime::LocalOffset(utc), -TimeSpan(5, 0, 0));
    EXPECT_EQ(utc.ToLocalTime().Hour(), 7);
  }
  {
    ProcessTimeZone zone("IST-5:30");
    EXPECT_EQ(DateTime::LocalOffset(utc), TimeSpan(5, 30, 0));
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Local).ToRoundTripString(),
              "2026-01-15T12:00:00.0000000+05:30");
  }
}

// ---- Round-trip text ----

struct TextCase {
  // Used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  DateTime value;
  const char* text;
};

class RoundTripText : public testing::TestWithParam<TextCase> {};

TEST_P(RoundTripText, WritesTheInvariantFormAndReadsItBack) {
  // The Local row expects "+01:00", so the offset has to be fixed; otherwise the text would depend
  // on the machine.
  FixedLocalOffset offset(TimeSpan(1, 0, 0));
  const TextCase& c = GetParam();
  EXPECT_EQ(c.value.ToRoundTripString(), c.text);
  DateTime parsed;
  ASSERT_TRUE(DateTime::TryParseRoundTrip(c.text, parsed)) << c.text;
  // Ticks and kind are checked separately: the suffix alone carries the kind, with "Z" for UTC, an
  // offset for local and nothing for unspecified.
  EXPECT_EQ(parsed.Ticks(), c.value.Ticks());
  EXPECT_EQ(parsed.Kind(), c.value.Kind());
}

// The fraction has seven digits, one for each decimal place of a tick, so 1,234,567 ticks are
// written as ".1234567" with nothing lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTripText,
    testing::Values(
        TextCase{"Utc", DateTime(2026, 12, 27, 15, 16, 49, DateTimeKind::Utc), "2026-12-27T15:16:49.0000000Z"},
        TextCase{"UtcWithFraction", DateTime(2026, 12, 27, 15, 16, 49, DateTimeKind::Utc) + TimeSpan(1234567),
                 "2026-12-27T15:16:49.1234567Z"},
        TextCase{"Unspecified", DateTime(2024, 2, 29, 0, 0, 0), "2024-02-29T00:00:00.0000000"},
        TextCase{"Local", DateTime(2026, 3, 9, 8, 5, 1, DateTimeKind::Local), "2026-03-09T08:05:01.0000000+01:00"},
        TextCase{"Min", DateTime::MinValue(), "0001-01-01T00:00:00.0000000"},
        TextCase{"Max", DateTime(DateTime::MaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The sign belongs to the whole offset and is written once, "-05:30". A zero offset is still
// written out for local times, because "Z" would read back as UTC.
TEST(RoundTripTextOffsets, NegativeAndHalfHourOffsetsAreWritten) {
  {
    FixedLocalOffset offset(-TimeSpan(5, 30, 0));
    EXPECT_EQ(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Local).ToRoundTripString(),
              "2026-01-02T03:04:05.0000000-05:30");
  }
  {
    FixedLocalOffset offset(TimeSpan::Zero());
    EXPECT_EQ(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Local).ToRoundTripString(),
              "2026-01-02T03:04:05.0000000+00:00");
  }
}

TEST(RoundTripTextParse, OtherOffsetsBecomeLocalTime) {
  FixedLocalOffset offset(TimeSpan(2, 0, 0));
  DateTime parsed;
  // 10:00 at +05:30 is 04:30 UTC, 06:30 here.
  ASSERT_TRUE(DateTime::TryParseRoundTrip("2026-06-01T10:00:00.0000000+05:30", parsed));
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
  EXPECT_EQ(parsed.Hour(), 6);
  EXPECT_EQ(parsed.Minute(), 30);
  // 23:00 at -03:00 is 02:00 UTC on the next day, which is 04:00 on the 2nd at the local +02:00.
  ASSERT_TRUE(DateTime::TryParseRoundTrip("2026-06-01T23:00:00.0000000-03:00", parsed));
  EXPECT_EQ(parsed.Day(), 2);
  EXPECT_EQ(parsed.Hour(), 4);
}

TEST(RoundTripTextParse, ShorterFractionsAndSurroundingSpaceAreRead) {
  DateTime parsed;
  ASSERT_TRUE(DateTime::TryParseRoundTrip("2026-12-27T15:16:49Z", parsed));
  EXPECT_EQ(parsed, DateTime(2026, 12, 27, 15, 16, 49, DateTimeKind::Utc));
  ASSERT_TRUE(DateTime::TryParseRoundTrip("2026-12-27T15:16:49.5Z", parsed));
  // The remainder isolates the fraction: ".5" is half of 10,000,000 ticks.
  EXPECT_EQ(parsed.Ticks() % TimeSpan::TicksPerSecond, 5'000'000);
  ASSERT_TRUE(DateTime::TryParseRoundTrip(" \t2026-12-27T15:16:49.000123\n", parsed));
  // Missing digits count as zeros on the right, so ".000123" is 0001230 ticks, not 123. With no
  // suffix the kind stays unspecified.
  EXPECT_EQ(parsed.Ticks() % TimeSpan::TicksPerSecond, 1'230);
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
}

class RoundTripTextRejects : public testing::TestWithParam<const char*> {};

TEST_P(RoundTripTextRejects, FailsAndLeavesTheMinimum) {
  FixedLocalOffset offset(TimeSpan(1, 0, 0));
  // Starts from a date and kind that differ from the minimum, so the checks below show that a
  // failed parse overwrites the output and does not leave the old value.
  DateTime parsed(2020, 5, 5, DateTimeKind::Utc);
  EXPECT_FALSE(DateTime::TryParseRoundTrip(GetParam(), parsed)) << GetParam();
  EXPECT_EQ(parsed.Ticks(), 0);
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Unspecified);
}

// Some near misses: 2026 is not a leap year, so 29 February fails, and an eighth fraction digit is
// finer than a tick. Space is accepted around the text but not before the "Z". In the last two,
// midnight of the first day at +01:00 lies an hour before the minimum in UTC, and the final second
// at -01:00 lies past the maximum.
INSTANTIATE_TEST_SUITE_P(Cases, RoundTripTextRejects,
                         testing::Values("", "   ", "garbage",
                                         // Culture-dependent forms are not read.
                                         "27.12.2026 15:16:49", "12/27/2026 3:16:49 PM", "2026-12-27 15:16:49Z",
                                         // Dates and times that do not exist.
                                         "0000-01-01T00:00:00Z", "2026-13-01T00:00:00Z", "2026-00-10T00:00:00Z",
                                         "2026-02-29T00:00:00Z", "2026-04-31T00:00:00Z", "2026-12-27T24:00:00Z",
                                         "2026-12-27T23:60:00Z", "2026-12-27T23:00:60Z",
                                         // Malformed pieces.
                                         "2026-1-27T15:16:49Z", "26-12-27T15:16:49Z", "2026-12-27T15:16:49.Z",
                                         "2026-12-27T15:16:49.12345678Z", "2026-12-27T15:16:49ZZ",
                                         "2026-12-27T15:16:49+1:00", "2026-12-27T15:16:49+01", "2026-12-27T15:16:49+15:00",
                                         "2026-12-27T15:16:49+01:60", "2026-12-27T15:16:49 Z", "+026-12-27T15:16:49Z",
                                         // Out of range once the offset is applied.
                                         "0001-01-01T00:00:00.0000000+01:00", "9999-12-31T23:59:59.0000000-01:00"));

}  // namespace
