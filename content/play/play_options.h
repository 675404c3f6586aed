#pragma once
// The numbers `zindle play` reads from its command line, read strictly: decimal digits only (a
// leading '-' where the range has negatives), nothing around them, and within the option's range.
// Empty text is not a number: an option given as "" is refused, never taken as 0 or its default.

#include <cstdint>
#include <optional>
#include <string_view>

namespace zindle::content {

// Far beyond any run (a level may take two minutes of frames), and small enough that the run's
// counts of shots, coins and frames stay well inside their types.
inline constexpr int kMaxPlayLevels = 100000;

// A whole number from min to max; none for anything else.
std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max);

// --seed: any 32-bit unsigned value.
std::optional<std::uint32_t> ReadSeed(std::string_view text);

// --levels: 0 (boot only) to kMaxPlayLevels.
std::optional<int> ReadLevelCount(std::string_view text);

// --clock-offset: a span as engine::Clock::ParseOffset reads it, in ticks, no longer either way
// than the range of a date (a longer one would only saturate the clock at its end).
std::optional<std::int64_t> ReadClockOffset(std::string_view text);

// --start-time: a UTC instant as "2026-03-01T09:00:00Z" (a fraction of a second may follow the
// seconds), in ticks; none for any other form, a local or unspecified time among them.
std::optional<std::int64_t> ReadStartTime(std::string_view text);

// The frames the built-in player gets for `levels` levels before the run gives up: two minutes at
// 60 frames a second per level, and ten seconds more. In 64 bits: 300000 levels overflow an int.
std::int64_t LevelFrameBudget(int levels);

}  // namespace zindle::content
