/*
 * Checks how a UDateTime carries its DateTime through text: OnBeforeSerialize writes _dateTime
 * from dateTime, and OnAfterDeserialize parses it back. UTC and local values, unreadable text and
 * a locale with other separators are covered. The global locale and the local offset provider are
 * process-wide, so the tests that replace them put them back or clear them.
 */
#include "core/util/u_date_time.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace {

using zindle::DateTime;
using zindle::DateTimeKind;
using zindle::TimeSpan;
using zindle::UDateTime;

// A culture that writes "2.026,5" for 2026.5: comma decimals, dot thousands in groups of three.
class CommaCulture : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The string holds the character with value 3, not the digit '3'. The last group size repeats,
  // so 1234567 would become 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

// Makes a culture the process-wide one for a test and puts the previous one back.
class GlobalLocale {
 public:
  explicit GlobalLocale(const std::locale& locale) : previous_(std::locale::global(locale)) {}
  ~GlobalLocale() { std::locale::global(previous_); }

 private:
  std::locale previous_;
};

// The locale owns the new facet and deletes it with its last copy, so the bare new needs no
// delete.
std::locale Comma() { return std::locale(std::locale::classic(), new CommaCulture); }

TEST(UDateTime, WritesTheRoundTripFormBeforeSerialization) {
  UDateTime u;
  u.dateTime = DateTime(2026, 12, 27, 15, 16, 49, DateTimeKind::Utc);
  u.OnBeforeSerialize();
  EXPECT_EQ(u._dateTime, "2026-12-27T15:16:49.0000000Z");
}

TEST(UDateTime, ReadsTheTextAfterDeserialization) {
  UDateTime u;
  u._dateTime = "2026-12-27T15:16:49.0000000Z";
  u.OnAfterDeserialize();
  const DateTime value = u;
  EXPECT_EQ(value, DateTime(2026, 12, 27, 15, 16, 49, DateTimeKind::Utc));
  EXPECT_EQ(value.Kind(), DateTimeKind::Utc);
}

TEST(UDateTime, TextThatDoesNotParseLeavesTheMinimum) {
  UDateTime u;
  // Starts from a real date, so the check shows that a failed parse overwrites the old value
  // instead of keeping it.
  u.dateTime = DateTime(2020, 1, 1, DateTimeKind::Utc);
  u._dateTime = "27.12.2026 15:16:49";
  u.OnAfterDeserialize();
  EXPECT_EQ(u.dateTime.Ticks(), DateTime::MinValue().Ticks());
  u._dateTime = "";
  u.OnAfterDeserialize();
  EXPECT_EQ(u.dateTime.Ticks(), 0);
}

TEST(UDateTime, RoundTripIsTheSameUnderAnotherCulture) {
  UDateTime written;
  written.dateTime = DateTime(2026, 12, 27, 15, 16, 49, DateTimeKind::Utc) + TimeSpan(1234567);
  written.OnBeforeSerialize();
  const std::string classicText = written._dateTime;

  // The reference text is taken before this switch; from here to the end of the test both
  // directions run under the comma culture.
  GlobalLocale culture(Comma());
  {
    // The culture is really in force: a plain stream writes the year grouped.
    std::ostringstream probe;
    probe << 2026;
    ASSERT_EQ(probe.str(), "2.026");
  }
  UDateTime rewritten;
  rewritten.dateTime = written.dateTime;
  rewritten.OnBeforeSerialize();
  EXPECT_EQ(rewritten._dateTime, classicText);

  UDateTime read;
  read._dateTime = classicText;
  read.OnAfterDeserialize();
  EXPECT_EQ(read.dateTime.Ticks(), written.dateTime.Ticks());
  EXPECT_EQ(read.dateTime.Kind(), DateTimeKind::Utc);
}

TEST(UDateTime, LocalTimeRoundTripsThroughItsOffset) {
  DateTime::SetLocalOffsetProvider([](const DateTime&) { return TimeSpan(9, 0, 0); });
  UDateTime u;
  u.dateTime = DateTime(2030, 7, 4, 12, 0, 0, DateTimeKind::Local);
  u.OnBeforeSerialize();
  EXPECT_EQ(u._dateTime, "2030-07-04T12:00:00.0000000+09:00");
  UDateTime back;
  back._dateTime = u._dateTime;
  back.OnAfterDeserialize();
  // Cleared right after the parse: the provider is static and would otherwise give later tests a
  // nine-hour offset.
  DateTime::SetLocalOffsetProvider(nullptr);
  EXPECT_EQ(back.dateTime.Ticks(), u.dateTime.Ticks());
  EXPECT_EQ(back.dateTime.Kind(), DateTimeKind::Local);
}

}  // namespace
