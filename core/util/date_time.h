#pragma once
// Time values the way the game's data stores them: 64-bit counts of 100 ns ticks. A TimeSpan is a
// signed duration; a DateTime counts ticks from 0001-01-01 00:00:00 and carries a kind that says
// whether it is a UTC time, a local wall-clock time or neither. Comparisons look at the ticks only.
//
// Kept free of the engine so that a platform clock can hand out DateTime values directly.

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zindle {

class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerMinute = 600'000'000;
  static constexpr std::int64_t TicksPerHour = 36'000'000'000;
  static constexpr std::int64_t TicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
  // Fields may be negative or out of their usual range; they are summed. Throws std::overflow_error
  // when the sum does not fit in 64-bit ticks.
  TimeSpan(int hours, int minutes, int seconds);
  TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  // Rounded to the nearest tick. NaN throws std::invalid_argument, a value beyond the tick range
  // std::overflow_error.
  static TimeSpan FromDays(double value);
  static TimeSpan FromHours(double value);
  static TimeSpan FromMinutes(double value);
  static TimeSpan FromSeconds(double value);
  static TimeSpan FromMilliseconds(double value);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

  constexpr std::int64_t Ticks() const { return _ticks; }
  // Whole units, truncated toward zero: a negative span has negative (or zero) fields.
  constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
  constexpr int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

  // Throw std::overflow_error instead of wrapping.
  TimeSpan operator-() const;
  friend TimeSpan operator+(TimeSpan a, TimeSpan b);
  friend TimeSpan operator-(TimeSpan a, TimeSpan b);
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  friend constexpr bool operator==(TimeSpan a, TimeSpan b) = default;
  friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;

 private:
  std::int64_t _ticks = 0;
};

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr std::int64_t MinTicks = 0;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

  // 0001-01-01 00:00:00, unspecified kind.
  constexpr DateTime() = default;
  // Throws std::out_of_range outside MinTicks .. MaxTicks.
  explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Throws std::out_of_range for a date or time that does not exist (month 13, 30 February, hour 24).
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }

  static bool IsLeapYear(int year);
  // Throws std::out_of_range for a year outside 1 .. 9999 or a month outside 1 .. 12.
  static int DaysInMonth(int year, int month);

  constexpr std::int64_t Ticks() const { return _ticks; }
  constexpr DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((_ticks / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
  TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

  // Keeps the kind. Throws std::out_of_range when the result leaves the representable range.
  DateTime Add(TimeSpan value) const;
  friend DateTime operator+(const DateTime& d, TimeSpan t) { return d.Add(t); }
  friend DateTime operator-(const DateTime& d, TimeSpan t) { return d.Add(-t); }
  friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a._ticks - b._ticks); }

  // A local time becomes UTC through the local offset; an unspecified one counts as local.
  // A UTC time becomes local through the local offset; an unspecified one counts as UTC.
  // Results beyond the range are clamped to it.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // The invariant round-trip text, whatever the process locale:
  //   UTC          "2026-12-27T15:16:49.0000000Z"
  //   local        "2026-12-27T15:16:49.0000000+01:00" (the local offset at that time)
  //   unspecified  "2026-12-27T15:16:49.0000000"
  std::string ToRoundTripString() const;
  // Reads that form: date "yyyy-MM-dd", "T", time "HH:mm:ss", an optional fraction of 1 to 7
  // digits, then "Z" (a UTC time), "+hh:mm" / "-hh:mm" (converted to a local time) or nothing
  // (unspecified). Surrounding white space is allowed. On failure, result is MinValue.
  static bool TryParseRoundTrip(std::string_view text, DateTime& result);

  // The UTC offset of local time at a given UTC instant. By default the process's time zone; a
  // platform clock or a test may install its own (an empty function restores the default). Set it
  // at start-up: it is read without a lock.
  using LocalOffsetProvider = std::function<TimeSpan(const DateTime& utc)>;
  static void SetLocalOffsetProvider(LocalOffsetProvider provider);
  static TimeSpan LocalOffset(const DateTime& utc);

  friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

 private:
  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace zindle
