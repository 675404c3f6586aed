/*
 * Produces UTC and local "now" by asking the installed source, or the system clock when none is
 * installed, and adding one process-wide offset. Sums saturate first and are then clamped to the
 * date range, so an extreme offset pins the time at one end instead of wrapping. Parsing an offset
 * only converts text to ticks; nothing moves until the result is passed to SetOffsetTicks.
 */
#include "platform/engine/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>

namespace engine {

namespace clock_ticks {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end was passed.
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return r;
}

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  // A difference overflows only when the signs differ, so a negative b means the result was too
  // large: 0 minus the int64 minimum gives the maximum.
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return r;
}

std::int64_t ClampToDateRange(std::int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > Max) return Max;
  return ticks;
}

std::int64_t FromSecondsRoundedToMs(double seconds) {
  if (std::isnan(seconds)) return 0;
  const double ms = std::round(seconds * 1000.0);
  // Anything beyond the int64 range of ticks saturates; 9.2e14 ms is the last safe whole value.
  constexpr double kLimitMs = 9.2e14;
  // Tested before the cast, because converting an out-of-range double to an integer is undefined.
  // At the limit, 9.2e14 * 10,000 is 9.2e18, just under the int64 maximum of about 9.22e18.
  if (ms >= kLimitMs) return std::numeric_limits<std::int64_t>::max();
  if (ms <= -kLimitMs) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(ms) * PerMillisecond;
}

}  // namespace clock_ticks

namespace {

std::shared_ptr<IClockSource>& SourceSlot() {
  static std::shared_ptr<IClockSource> source;
  return source;
}

SystemClockSource& SystemSource() {
  static SystemClockSource system;
  return system;
}

std::int64_t& OffsetSlot() {
  static std::int64_t offset = 0;
  return offset;
}

}  // namespace

std::int64_t SystemClockSource::UtcNowTicks() const {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
  return clock_ticks::SaturatingAdd(clock_ticks::UnixEpoch, ticks.count());
}

std::int64_t SystemClockSource::LocalOffsetTicks(std::int64_t utcTicks) const {
  // The time zone's answer changes at most at a whole second; asking it costs far more than a
  // frame's timer pass, so the last answer is kept per thread.
  thread_local std::int64_t cachedSecond = std::numeric_limits<std::int64_t>::min();
  thread_local std::int64_t cachedOffset = 0;
  // A quotient by 10,000,000 can never equal the int64 minimum, so the first call on each thread
  // always misses the cache.
  const std::int64_t second = utcTicks / clock_ticks::PerSecond;
  if (second == cachedSecond) return cachedOffset;
  const std::int64_t unixSeconds = (utcTicks - clock_ticks::UnixEpoch) / clock_ticks::PerSecond;
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  std::int64_t offset = 0;
  // tm_gmtoff is in seconds east of UTC with daylight saving included, so 3600 becomes
  // 36,000,000,000 ticks. If the conversion fails, the offset stays 0 and is cached like any other
  // answer.
  if (::localtime_r(&t, &local) != nullptr) offset = static_cast<std::int64_t>(local.tm_gmtoff) * clock_ticks::PerSecond;
  cachedSecond = second;
  cachedOffset = offset;
  return offset;
}

std::int64_t SteppedClockSource::UtcNowTicks() const {
  const double seconds = elapsed_ ? elapsed_() : 0.0;
  // Whole ticks of the elapsed time; beyond the date range the sum saturates.
  const double ticks = std::round(seconds * static_cast<double>(clock_ticks::PerSecond));
  // NaN compares false with everything, so it would slip past both range checks below and reach
  // the cast.
  if (std::isnan(ticks)) return start_;
  constexpr double kSpan = static_cast<double>(clock_ticks::Max);
  if (ticks >= kSpan) return clock_ticks::Max;
  if (ticks <= -kSpan) return 0;
  return clock_ticks::ClampToDateRange(clock_ticks::SaturatingAdd(start_, static_cast<std::int64_t>(ticks)));
}

std::int64_t Clock::UtcNowTicks() {
  return clock_ticks::ClampToDateRange(clock_ticks::SaturatingAdd(Source().UtcNowTicks(), OffsetSlot()));
}

std::int64_t Clock::LocalNowTicks() {
  // Read once, so the zone is looked up for the same instant the offset is added to.
  const std::int64_t utc = UtcNowTicks();
  return clock_ticks::ClampToDateRange(clock_ticks::SaturatingAdd(utc, Source().LocalOffsetTicks(utc)));
}

std::int64_t Clock::LocalOffsetTicks() { return Source().LocalOffsetTicks(UtcNowTicks()); }

void Clock::SetSource(std::shared_ptr<IClockSource> source) { SourceSlot() = std::move(source); }

// The slot owns the returned source; SetSource or Reset may destroy it, so don't keep the
// reference across them.
IClockSource& Clock::Source() {
  IClockSource* source = SourceSlot().get();
  return source != nullptr ? *source : SystemSource();
}

void Clock::SetOffsetTicks(std::int64_t ticks) { OffsetSlot() = ticks; }
std::int64_t Clock::OffsetTicks() { return OffsetSlot(); }

// One leading sign covers the whole text: "-2h30m" is -(7200 + 1800) seconds, or -90,000,000,000
// ticks.
bool Clock::ParseOffset(std::string_view text, std::int64_t& outTicks) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::int64_t total = 0;
  bool any = false;
  while (i < text.size() && text[i] != ' ') {
    const std::size_t start = i;
    while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
    if (i == start) return false;
    const std::string number(text.substr(start, i - start));
    // Two dots must be refused here, since stod would read "1.2.3" as 1.2 and ignore the rest.
    if (number.find('.') != number.rfind('.')) return false;
    if (number == ".") return false;
    double value = 0;
    try {
      value = std::stod(number);
    } catch (...) {
      return false;
    }
    double unitSeconds = 1.0;
    if (i < text.size() && text[i] != ' ') {
      switch (text[i]) {
        case 'd': unitSeconds = 86400.0; break;
        case 'h': unitSeconds = 3600.0; break;
        case 'm': unitSeconds = 60.0; break;
        case 's': unitSeconds = 1.0; break;
        default: return false;
      }
      ++i;
    } else if (any) {
      return false;  // "2h30" is ambiguous
    }
    total = clock_ticks::SaturatingAdd(total, clock_ticks::FromSecondsRoundedToMs(value * unitSeconds));
    any = true;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // Text after a space leaves i short of the end, so "2h 30m" is refused.
  if (!any || i != text.size()) return false;
  outTicks = negative ? clock_ticks::SaturatingSub(0, total) : total;
  return true;
}

void Clock::Reset() {
  SourceSlot().reset();
  OffsetSlot() = 0;
}

}  // namespace engine
