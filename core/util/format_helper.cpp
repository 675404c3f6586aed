#include "core/util/format_helper.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace zindle {

namespace {

// One scratch builder per thread, cleared at each use (see the time-span texts).
std::string& FormatBuilder() {
  thread_local std::string builder = [] {
    std::string s;
    s.reserve(50);
    return s;
  }();
  builder.clear();
  return builder;
}

// Puts "," between the groups of three counted from the right: the first group is (length mod 3)
// digits long, or 3 when that is 0, and every later one is three digits and a comma further on.
void GroupThousands(std::string& digits, std::size_t from) {
  const std::size_t length = digits.size() - from;
  if (length <= 3) return;
  std::size_t i = length % 3 == 0 ? 3 : length % 3;
  for (i += from; i < digits.size(); i += 4) digits.insert(i, 1, ',');
}

}  // namespace

std::string FormatHelper::FormatLargeNumber(std::int64_t value) {
  std::string& sb = FormatBuilder();
  // The magnitude as unsigned: the lowest value has no positive counterpart in 64 bits.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  if (value < 0) sb.push_back('-');
  fmt::format_to(std::back_inserter(sb), "{}", magnitude);
  GroupThousands(sb, value < 0 ? 1 : 0);
  return sb;
}

std::string FormatHelper::FormatLargeNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  std::string& sb = FormatBuilder();
  double rounded = std::round(value);
  // std::round takes halves away from zero; an exact half goes to the even neighbour instead.
  if (std::fabs(value - std::trunc(value)) == 0.5) rounded = 2.0 * std::round(value / 2.0);
  // -0.4 rounds to -0, which is not negative.
  const bool negative = rounded < 0;
  if (negative) sb.push_back('-');
  // Every whole double is exactly representable in decimal; "{:.0f}" writes all of its digits.
  fmt::format_to(std::back_inserter(sb), "{:.0f}", std::fabs(rounded));
  GroupThousands(sb, negative ? 1 : 0);
  return sb;
}

}  // namespace zindle
