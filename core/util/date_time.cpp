/*
 * Implements time spans and calendar date-times as 64-bit tick counts. Dates become ticks through
 * a day count and the calendar fields are computed back from the ticks when asked for, so the tick
 * count and the kind are all that has to stay consistent. Zone conversions, and through them the
 * text forms with an offset, take their offset from LocalOffset, which uses a shared replaceable
 * provider or else the system zone. Arithmetic that leaves the range throws, whereas zone
 * conversions clamp to it.
 */
#include "core/util/date_time.h"

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace zindle {

namespace {

// Signed overflow is undefined in C++, so the builtin detects it and the caller's message is
// thrown instead.
std::int64_t CheckedAdd(std::int64_t a, std::int64_t b, const char* what) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error(what);
  return r;
}

std::int64_t CheckedMul(std::int64_t a, std::int64_t b, const char* what) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) throw std::overflow_error(what);
  return r;
}

// Scales to ticks and rounds to the nearest one, halves away from zero. The range is tested while
// the value is still a double, because casting one that does not fit is undefined. The lower bound
// is inclusive since -2^63 itself fits.
TimeSpan Interval(double value, std::int64_t ticksPerUnit) {
  if (std::isnan(value)) throw std::invalid_argument("[TimeSpan] From() - value is NaN");
  const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
  // 2^63 is exactly representable; anything at or above it (or infinite) does not fit.
  if (!(ticks < 9223372036854775808.0) || !(ticks >= -9223372036854775808.0)) {
    throw std::overflow_error("[TimeSpan] From() - value is too large for a time span");
  }
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Days from 1970-01-01 for a proleptic Gregorian date (valid for every year used here).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February therefore
  // belong to the previous year.
  y -= m <= 2 ? 1 : 0;
  // Rounds down for negative years too, so yoe stays within 0 to 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
  // gives 155 / 5 = 31.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4, yoe 369 and doy 306, so doe
  // is 135080, and 584388 + 135080 - 719468 = 0.
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

struct Civil {
  int year;
  int month;
  int day;
};

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras. Day 0 gives era
// 4, doe 135080, yoe 369, doy 306 and mp 10, which is 1 January 1970.
Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters for day 146096, the leap
  // day that closes an era: without it the year would come out as 400 instead of 399.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2 ? 1 : 0);
  return {y, m, d};
}

// Days from 0001-01-01 to 1970-01-01. It moves the day count to the origin of the ticks:
// DaysFromCivil(1, 1, 1) is -719162, so that date becomes tick 0.
constexpr std::int64_t kDaysTo1970 = 719'162;

std::int64_t DateToTicks(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) {
    throw std::out_of_range("[DateTime] DateTime() - year, month and day describe an unrepresentable date");
  }
  // Year and month are checked beforehand because DaysInMonth throws its own message for them.
  if (day < 1 || day > DateTime::DaysInMonth(year, month)) {
    throw std::out_of_range("[DateTime] DateTime() - year, month and day describe an unrepresentable date");
  }
  return (DaysFromCivil(year, month, day) + kDaysTo1970) * TimeSpan::TicksPerDay;
}

// Accepts 00:00:00.000 to 23:59:59.999; hour 24 and second 60 are rejected.
std::int64_t TimeToTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::out_of_range("[DateTime] DateTime() - hour, minute, second and millisecond describe an unrepresentable time");
  }
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
         millisecond * TimeSpan::TicksPerMillisecond;
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

// Keeps a zone shift near either end of the range from making the DateTime constructor throw.
std::int64_t Clamp(std::int64_t ticks) {
  if (ticks < DateTime::MinTicks) return DateTime::MinTicks;
  if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
  return ticks;
}

TimeSpan SystemLocalOffset(const DateTime& utc) {
  std::int64_t ticks = utc.Ticks() - DateTime::UnixEpochTicks;
  std::int64_t secs = ticks / TimeSpan::TicksPerSecond;
  // Division truncates towards zero, so times before 1970 need rounding down: -1 tick gives 0
  // seconds with remainder -1, and becomes second -1.
  if (ticks % TimeSpan::TicksPerSecond < 0) --secs;
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  // If the system cannot convert the time, local time is treated as UTC.
  if (localtime_r(&t, &tm) == nullptr) return TimeSpan::Zero();
  return TimeSpan(static_cast<std::int64_t>(tm.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

// Holds the process-wide provider, created on first use; an empty one selects the system zone.
DateTime::LocalOffsetProvider& Provider() {
  static DateTime::LocalOffsetProvider provider;
  return provider;
}

// The text is ASCII by construction; digits are written by hand so no locale can touch them.
void AppendDigits(std::string& out, std::int64_t value, int width) {
  // Digits are collected in reverse and then written out backwards, so 7 with width 2 becomes
  // "07". The value must not be negative. One wider than the width is written in full.
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view s, std::size_t& pos, int count, int& value) {
  // The position and value change only on success, so a failed read leaves both as they were.
  if (pos + static_cast<std::size_t>(count) > s.size()) return false;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    const char c = s[pos + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += static_cast<std::size_t>(count);
  value = v;
  return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Parts may be negative or exceed their usual range: 25 hours and -60 minutes make 24 hours. Each
// step is checked, so an intermediate overflow throws even if a later part would have brought the
// sum back.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
  const char* what = "[TimeSpan] TimeSpan() - the span is too long";
  std::int64_t t = CheckedMul(days, TicksPerDay, what);
  t = CheckedAdd(t, CheckedMul(hours, TicksPerHour, what), what);
  t = CheckedAdd(t, CheckedMul(minutes, TicksPerMinute, what), what);
  t = CheckedAdd(t, CheckedMul(seconds, TicksPerSecond, what), what);
  t = CheckedAdd(t, CheckedMul(milliseconds, TicksPerMillisecond, what), what);
  _ticks = t;
}

TimeSpan TimeSpan::FromDays(double value) { return Interval(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return Interval(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return Interval(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return Interval(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return Interval(value, TicksPerMillisecond); }

TimeSpan TimeSpan::operator-() const {
  if (_ticks == INT64_MIN) throw std::overflow_error("[TimeSpan] operator-() - the negation of MinValue does not fit");
  return TimeSpan(-_ticks);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
  return TimeSpan(CheckedAdd(a._ticks, b._ticks, "[TimeSpan] operator+() - the span is too long"));
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
  std::int64_t r = 0;
  // Subtracts directly rather than adding -b, because negating the minimum throws although a
  // difference such as -1 minus the minimum still fits.
  if (__builtin_sub_overflow(a._ticks, b._ticks, &r)) {
    throw std::overflow_error("[TimeSpan] operator-() - the span is too long");
  }
  return TimeSpan(r);
}

// ---- DateTime ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
  if (ticks < MinTicks || ticks > MaxTicks) throw std::out_of_range("[DateTime] DateTime() - ticks out of range");
}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _ticks(DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, millisecond)), _kind(kind) {}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  if (year < 1 || year > 9999) throw std::out_of_range("[DateTime] DaysInMonth() - year out of range");
  if (month < 1 || month > 12) throw std::out_of_range("[DateTime] DaysInMonth() - month out of range");
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const { return CivilOf(_ticks).year; }
int DateTime::Month() const { return CivilOf(_ticks).month; }
int DateTime::Day() const { return CivilOf(_ticks).day; }

// Moves the tick count and keeps the kind; no zone rule is applied, so a local value may cross a
// clock change without adjustment.
DateTime DateTime::Add(TimeSpan value) const {
  std::int64_t r = 0;
  if (__builtin_add_overflow(_ticks, value.Ticks(), &r) || r < MinTicks || r > MaxTicks) {
    throw std::out_of_range("[DateTime] Add() - the result is not a representable date-time");
  }
  return DateTime(r, _kind);
}

// A value of unspecified kind is taken as local here. Suppose the offset goes from +1 to +2 hours
// at 01:00 UTC and the local time is 01:30. The first look, at 01:30 UTC, finds +2 and guesses
// 23:30 the day before; the second look finds +1 there, giving the right 00:30.
DateTime DateTime::ToUniversalTime() const {
  if (_kind == DateTimeKind::Utc) return *this;
  // The offset belongs to a UTC instant; a second look settles it near a zone change.
  const TimeSpan first = LocalOffset(DateTime(_ticks, DateTimeKind::Utc));
  const std::int64_t guess = Clamp(_ticks - first.Ticks());
  const TimeSpan second = LocalOffset(DateTime(guess, DateTimeKind::Utc));
  return DateTime(Clamp(_ticks - second.Ticks()), DateTimeKind::Utc);
}

// Here an unspecified kind is taken as UTC, the opposite of ToUniversalTime.
DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  const TimeSpan offset = LocalOffset(DateTime(_ticks, DateTimeKind::Utc));
  return DateTime(Clamp(_ticks + offset.Ticks()), DateTimeKind::Local);
}

void DateTime::SetLocalOffsetProvider(LocalOffsetProvider provider) { Provider() = std::move(provider); }

TimeSpan DateTime::LocalOffset(const DateTime& utc) {
  const auto& p = Provider();
  return p ? p(utc) : SystemLocalOffset(utc);
}

std::string DateTime::ToRoundTripString() const {
  const Civil c = CivilOf(_ticks);
  std::string s;
  // The longest form has 33 characters: 27 for the date and time with seven fraction digits, and 6
  // for the offset.
  s.reserve(33);
  AppendDigits(s, c.year, 4);
  s.push_back('-');
  AppendDigits(s, c.month, 2);
  s.push_back('-');
  AppendDigits(s, c.day, 2);
  s.push_back('T');
  AppendDigits(s, Hour(), 2);
  s.push_back(':');
  AppendDigits(s, Minute(), 2);
  s.push_back(':');
  AppendDigits(s, Second(), 2);
  s.push_back('.');
  AppendDigits(s, _ticks % TimeSpan::TicksPerSecond, 7);
  if (_kind == DateTimeKind::Utc) {
    s.push_back('Z');
  } else if (_kind == DateTimeKind::Local) {
    // The offset comes from the same conversion a reader has to undo. It is cut to whole minutes,
    // and the sign is written separately because AppendDigits needs a non-negative value: -90
    // minutes becomes "-01:30".
    const std::int64_t offsetTicks = _ticks - ToUniversalTime()._ticks;
    std::int64_t minutes = offsetTicks / TimeSpan::TicksPerMinute;
    s.push_back(minutes < 0 ? '-' : '+');
    if (minutes < 0) minutes = -minutes;
    AppendDigits(s, minutes / 60, 2);
    s.push_back(':');
    AppendDigits(s, minutes % 60, 2);
  }
  return s;
}

bool DateTime::TryParseRoundTrip(std::string_view text, DateTime& result) {
  // Set first, so each failing return leaves a default value in the result.
  result = DateTime();
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);

  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !Expect(text, pos, 'T') ||
      !ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
    return false;
  }
  // These checks keep the throwing helpers from being reached with bad fields. The year and month
  // tests must precede DaysInMonth, which throws for values outside its range.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59) {
    return false;
  }
  std::int64_t fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (++digits > 7) return false;
      fraction = fraction * 10 + (text[pos] - '0');
      ++pos;
    }
    if (digits == 0) return false;
    // Pads to seven digits to turn the fraction into ticks: ".5" becomes 5000000, half a second.
    for (int i = digits; i < 7; ++i) fraction *= 10;
  }
  const std::int64_t ticks = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second, 0) + fraction;

  if (pos == text.size()) {
    result = DateTime(ticks, DateTimeKind::Unspecified);
    return true;
  }
  if (text[pos] == 'Z' && pos + 1 == text.size()) {
    result = DateTime(ticks, DateTimeKind::Utc);
    return true;
  }
  if (text[pos] != '+' && text[pos] != '-') return false;
  const bool negative = text[pos] == '-';
  ++pos;
  int offH = 0, offM = 0;
  if (!ReadDigits(text, pos, 2, offH) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, offM) ||
      pos != text.size() || offH > 14 || offM > 59) {
    return false;
  }
  std::int64_t offset = offH * TimeSpan::TicksPerHour + offM * TimeSpan::TicksPerMinute;
  if (negative) offset = -offset;
  // The text gives local time, so its offset is subtracted: 12:00+02:00 is 10:00 UTC. The result
  // is then expressed in this machine's or the provider's zone, and the offset from the text is
  // not kept.
  const std::int64_t utc = ticks - offset;
  // Without this test the constructor would throw for a text such as 0001-01-01T00:00:00+01:00,
  // whose UTC time lies before the first tick.
  if (utc < MinTicks || utc > MaxTicks) return false;
  result = DateTime(utc, DateTimeKind::Utc).ToLocalTime();
  return true;
}

}  // namespace zindle
