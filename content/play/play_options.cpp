#include "content/play/play_options.h"

#include <limits>

#include "platform/engine/clock.h"

namespace zindle::content {

std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The magnitude stops at 2^63, the largest any int64 has, so no string of digits can overflow it.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  std::uint64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (magnitude > (kLimit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (!negative && magnitude == kLimit) return std::nullopt;
  const std::int64_t value = !negative               ? static_cast<std::int64_t>(magnitude)
                             : magnitude == kLimit ? std::numeric_limits<std::int64_t>::min()
                                                   : -static_cast<std::int64_t>(magnitude);
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ReadSeed(std::string_view text) {
  const auto value = ReadWholeNumber(text, 0, std::numeric_limits<std::uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::optional<int> ReadLevelCount(std::string_view text) {
  const auto value = ReadWholeNumber(text, 0, kMaxPlayLevels);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<std::int64_t> ReadClockOffset(std::string_view text) {
  std::int64_t ticks = 0;
  if (!engine::Clock::ParseOffset(text, ticks)) return std::nullopt;
  if (ticks > engine::clock_ticks::Max || ticks < -engine::clock_ticks::Max) return std::nullopt;
  return ticks;
}

std::int64_t LevelFrameBudget(int levels) { return std::int64_t{60} * 120 * levels + 600; }

}  // namespace zindle::content
