#pragma once
// The command line of `zindle play`, and the numbers it reads, read strictly: decimal digits only
// (a leading '-' where the range has negatives), nothing around them, and within the option's
// range. Empty text is not a number: an option given as "" is refused, never taken as 0 or its
// default.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "core/versioning/version_number.h"

namespace zindle::content {

// Far beyond any run (a level may take two minutes of frames), and small enough that the run's
// counts of shots, coins and frames stay well inside their types.
inline constexpr int kMaxPlayLevels = 100000;

// What a run of `zindle play` was asked to do.
struct PlayOptions {
  std::string data;
  std::uint32_t seed = 1;
  bool realtime = false;
  // As typed, for the run's own line; the ticks are what the clock is moved by.
  std::string clockOffset;
  std::optional<std::int64_t> clockOffsetTicks;
  // Where the device clock starts (UTC ticks); the wall clock's now when none is given.
  std::string startTime;
  std::optional<std::int64_t> startTimeTicks;
  std::string remote;
  std::string openWindow;
  // The installed app's version as typed; empty keeps the built-in one.
  std::string appVersion;
  int levels = 3;

  friend bool operator==(const PlayOptions&, const PlayOptions&) = default;
};

// The program's command line (argv[0] is the program). Options to play, or none with the status
// to exit with: 0 after the help was printed to `out`; after one line naming the fault went to
// `err`, the parser's own code for a line it cannot take, or 2 for a number or a directory that
// does not read.
struct PlayCommandLine {
  std::optional<PlayOptions> options;
  int status = 0;
};
PlayCommandLine ReadPlayCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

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

// --app-version: up to four dot-separated whole numbers ("1.3", "1.3.0.6"); none for anything else.
std::optional<VersionNumber> ReadAppVersion(std::string_view text);

// The frames the built-in player gets for `levels` levels before the run gives up: two minutes at
// 60 frames a second per level, and ten seconds more. In 64 bits: 300000 levels overflow an int.
std::int64_t LevelFrameBudget(int levels);

}  // namespace zindle::content
