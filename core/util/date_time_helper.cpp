/*
 * Builds timer texts by appending a span's day, hour, minute and second fields to one string kept
 * per thread. The public methods differ in which fields they write and how wide they pad them.
 * Each returns a copy, so the reserved buffer stays with the thread, and a text must be finished
 * before the builder is requested again there.
 */
#include "core/util/date_time_helper.h"

#include <cstdint>

namespace zindle {

namespace {

// One scratch builder per thread, cleared at each use: displays call these on every change, and a
// call from a worker cannot scribble over a text the main thread is building.
std::string& TimeTextBuilder() {
  thread_local std::string builder = [] {
    std::string s;
    s.reserve(20);
    return s;
  }();
  builder.clear();
  return builder;
}

// An integer with at least `minDigits` digits, zero-padded after the sign.
void AppendPadded(std::string& out, std::int64_t value, int minDigits) {
  // Negating as unsigned gives the right magnitude even for the lowest 64-bit value, which has no
  // positive counterpart.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char buf[24];
  int n = 0;
  // Digits come out lowest first, and the do-while makes zero write one digit.
  do {
    buf[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) out.push_back('-');
  // Padding counts digits only, not the sign: -5 with minDigits 2 has n = 1 and gets one zero,
  // "-05".
  for (int i = n; i < minDigits; ++i) out.push_back('0');
  while (n > 0) out.push_back(buf[--n]);
}

void AppendField(std::string& out, std::int64_t value, int minDigits, char unit) {
  AppendPadded(out, value, minDigits);
  out.push_back(unit);
}

}  // namespace

std::string DateTimeHelper::TimeSpanToString(TimeSpan timeSpan, std::string_view divider) {
  std::string& sb = TimeTextBuilder();
  AppendField(sb, timeSpan.Days(), 2, 'd');
  sb.append(divider);
  AppendField(sb, timeSpan.Hours(), 2, 'h');
  sb.append(divider);
  AppendField(sb, timeSpan.Minutes(), 2, 'm');
  sb.append(divider);
  AppendPadded(sb, timeSpan.Seconds(), 2);
  return sb;
}

std::string DateTimeHelper::TimeSpanToStringRelevantValues(TimeSpan timeSpan, std::string_view divider) {
  std::string& sb = TimeTextBuilder();
  const int fields[] = {timeSpan.Days(), timeSpan.Hours(), timeSpan.Minutes(), timeSpan.Seconds()};
  const char units[] = {'d', 'h', 'm', 's'};
  for (int i = 0; i < 4; ++i) {
    if (fields[i] <= 0) continue;
    // An empty builder, not i == 0, marks the first written field, so a span without days starts
    // at "2h" with no divider before it.
    if (!sb.empty()) sb.append(divider);
    AppendField(sb, fields[i], 1, units[i]);
  }
  return sb;
}

std::string DateTimeHelper::TimeSpanToStringHighest2(TimeSpan timeSpan, std::string_view divider) {
  std::string& sb = TimeTextBuilder();
  const auto pair = [&](int high, char highUnit, int low, char lowUnit) {
    AppendField(sb, high, 1, highUnit);
    sb.append(divider);
    AppendField(sb, low, 2, lowUnit);
  };
  if (timeSpan.Days() > 0) {
    pair(timeSpan.Days(), 'd', timeSpan.Hours(), 'h');
  } else if (timeSpan.Hours() > 0) {
    pair(timeSpan.Hours(), 'h', timeSpan.Minutes(), 'm');
  } else if (timeSpan.Minutes() > 0) {
    pair(timeSpan.Minutes(), 'm', timeSpan.Seconds(), 's');
  } else {
    AppendField(sb, timeSpan.Seconds(), 1, 's');
  }
  return sb;
}

std::string DateTimeHelper::TimeSpanToStringHighestOne(TimeSpan timeSpan, std::string_view /*divider*/) {
  std::string& sb = TimeTextBuilder();
  if (timeSpan.Days() > 0) {
    AppendField(sb, timeSpan.Days(), 1, 'd');
  } else if (timeSpan.Hours() > 0) {
    AppendField(sb, timeSpan.Hours(), 1, 'h');
  } else if (timeSpan.Minutes() > 0) {
    AppendField(sb, timeSpan.Minutes(), 1, 'm');
  } else {
    AppendField(sb, timeSpan.Seconds(), 1, 's');
  }
  return sb;
}

std::string DateTimeHelper::TimeSpanToIntervalDigital(TimeSpan timeSpan, std::string_view divider) {
  std::string& sb = TimeTextBuilder();
  // Tests the ticks, not the fields, so half a second still passes and gives "00m00s" with an
  // empty divider.
  if (timeSpan.Ticks() <= 0) return sb;
  if (timeSpan.Days() > 0) AppendField(sb, timeSpan.Days(), 2, 'd');
  if (timeSpan.Hours() > 0) {
    if (!sb.empty()) sb.append(divider);
    AppendField(sb, timeSpan.Hours(), 2, 'h');
  }
  // A zero hour field leaves no gap: 1 day, 3 minutes and 4 seconds with ":" give "01d:03m:04s".
  if (!sb.empty()) sb.append(divider);
  AppendField(sb, timeSpan.Minutes(), 2, 'm');
  sb.append(divider);
  AppendField(sb, timeSpan.Seconds(), 2, 's');
  return sb;
}

}  // namespace zindle
