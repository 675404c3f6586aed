#include "content/play/play_options.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "core/util/date_time.h"
#include "platform/engine/clock.h"

namespace zindle::content {

std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
  // Decimal digits with an optional minus and nothing else; a number beyond int64 does not read.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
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

std::optional<std::int64_t> ReadStartTime(std::string_view text) {
  DateTime time;
  if (!DateTime::TryParseRoundTrip(text, time) || time.Kind() != DateTimeKind::Utc) return std::nullopt;
  return time.Ticks();
}

std::int64_t LevelFrameBudget(int levels) { return std::int64_t{60} * 120 * levels + 600; }

}  // namespace zindle::content
