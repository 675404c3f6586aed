/*
 * Turns a run's arguments into a PlayOptions, or into an exit status once the reason has been
 * printed. ReadPlayCommandLine lets CLI11 split the line, then passes the number texts to
 * ReadNumbers, which calls the strict Read functions and stores what they return. Those functions
 * share no state and report failure as an empty optional, so the wording of a refusal stays with
 * their callers. Options are returned only after the checks have passed; a half-filled PlayOptions
 * is dropped with the failure.
 */
#include "content/play/play_options.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <ostream>
#include <system_error>

#include "core/util/date_time.h"
#include "platform/engine/clock.h"

namespace zindle::content {

namespace {

// Reads the numbers typed after the options into options; false, with one line naming the option,
// what was typed and what it must be, when one does not read.
bool ReadNumbers(const std::string& seed, const std::string& levels, const std::optional<std::string>& clockOffset,
                 const std::optional<std::string>& startTime, PlayOptions& options, std::ostream& err) {
  // The false it returns is ReadNumbers' own result, so a failed check can print its line and
  // leave in one statement.
  const auto refuse = [&err](const char* option, const std::string& text, const std::string& wanted) {
    err << "zindle: " << option << ": \"" << text << "\" is not " << wanted << "\n";
    return false;
  };
  // The checks run in a fixed order and stop at the first failure, so a line with two bad numbers
  // names just one of them.
  const auto readSeed = ReadSeed(seed);
  if (!readSeed) return refuse("--seed", seed, "a whole number from 0 to 4294967295");
  const auto readLevels = ReadLevelCount(levels);
  if (!readLevels) return refuse("--levels", levels, fmt::format("a whole number from 0 to {}", kMaxPlayLevels));
  // An absent optional means the option was not typed: the ticks then stay empty, which is
  // different from an offset of zero ticks.
  if (clockOffset) {
    options.clockOffsetTicks = ReadClockOffset(*clockOffset);
    if (!options.clockOffsetTicks) {
      return refuse("--clock-offset", *clockOffset, "a time span such as 36h, -90m, 1.5d or 2h30m, within 9999 years");
    }
    options.clockOffset = *clockOffset;
  }
  if (startTime) {
    options.startTimeTicks = ReadStartTime(*startTime);
    if (!options.startTimeTicks) return refuse("--start-time", *startTime, "a UTC time such as 2026-03-01T09:00:00Z");
    options.startTime = *startTime;
  }
  // Stored last, after the time options have read. The ticks above may already be set when a later
  // check fails, so options must not be used after a false.
  options.seed = *readSeed;
  options.levels = *readLevels;
  return true;
}

}  // namespace

PlayCommandLine ReadPlayCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"zindle: the football game's logic, played headless"};
  app.require_subcommand(1);
  PlayOptions options;
  // The numbers are taken as text and read by the program itself: the parser's own reading takes
  // "" as 0, "010" as octal and "0x10" as hex.
  std::string seed = std::to_string(options.seed);
  // The text starts as the default in PlayOptions, so the help shows it and an option left out
  // goes through the same reading as a typed one: levels starts as "3" and reads back as 3.
  std::string levels = std::to_string(options.levels);
  std::string clockOffset;
  std::string startTime;
  auto* play = app.add_subcommand("play", "boot the game headless and play it");
  // The returned option pointers are kept where the code must later tell an option typed as ""
  // from one not typed; both leave the same empty string.
  auto* data = play->add_option("--data", options.data, "the data directory for saves and logs");
  play->add_option("--seed", seed, "the random seed (0 to 4294967295)")->type_name("S")->capture_default_str();
  play->add_flag("--realtime", options.realtime, "play at the phone's pace instead of as fast as possible");
  auto* offset = play->add_option("--clock-offset", clockOffset,
                                  "play as if the device clock were moved, e.g. 36h, -90m, 1.5d, 2h30m")
                    ->type_name("SPAN");
  auto* start = play->add_option("--start-time", startTime,
                                 "start the device clock at this UTC time, e.g. 2026-03-01T09:00:00Z (default: now)")
                    ->type_name("TIME");
  play->add_option("--remote", options.remote, "read the remote values from this JSON file");
  play->add_option("--levels", levels, fmt::format("play this many levels (0: boot only; at most {})", kMaxPlayLevels))
      ->type_name("N")
      ->capture_default_str();
  play->add_option("--open-window", options.openWindow, "open this window once the first screen is up, and answer it");
  auto* appVersion = play->add_option("--app-version", options.appVersion,
                                      "run as this installed version of the app, e.g. 1.3.0 (default: 0.1.0)")
                         ->type_name("VERSION");
  try {
    // CLI11 also reports a request for help by throwing, so help and real parse errors both end in
    // the handler, where exit picks the stream and the status.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return PlayCommandLine{std::nullopt, app.exit(e, out, err)};
  }
  // An empty --data would quietly mean the user's own data directory, saves and all.
  if (data->count() > 0 && options.data.empty()) {
    err << "zindle: --data: no directory given\n";
    return PlayCommandLine{std::nullopt, 2};
  }
  // The count decides, not the text: --clock-offset "" becomes a present but empty string, which
  // ReadNumbers refuses, while an option left out becomes nullopt.
  const std::optional<std::string> givenOffset = offset->count() > 0 ? std::optional(clockOffset) : std::nullopt;
  const std::optional<std::string> givenStart = start->count() > 0 ? std::optional(startTime) : std::nullopt;
  if (!ReadNumbers(seed, levels, givenOffset, givenStart, options, err)) return PlayCommandLine{std::nullopt, 2};
  // Checked for its form only; the parsed version is dropped and the text as typed goes on in the
  // options. The count test lets the empty default pass when the option is absent.
  if (appVersion->count() > 0 && !ReadAppVersion(options.appVersion)) {
    err << "zindle: --app-version: \"" << options.appVersion << "\" is not a version such as 1.3.0\n";
    return PlayCommandLine{std::nullopt, 2};
  }
  return PlayCommandLine{std::move(options), 0};
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
  // Decimal digits with an optional minus and nothing else; a number beyond int64 does not read.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no white space, takes no plus sign and reads base 10, so "010" is 10. It
  // stops at the first character it cannot use: "12x" gives 12 with stop short of end, which the
  // next test refuses, and "0x10" stops after the 0.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ReadSeed(std::string_view text) {
  // The upper bound fits in an int64, so 4294967296 is read correctly and then refused by the
  // range, rather than wrapping to 0 in the cast below.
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
  // ParseOffset may succeed with a span longer than the clock's range, so both directions are
  // bounded here by the same length.
  if (ticks > engine::clock_ticks::Max || ticks < -engine::clock_ticks::Max) return std::nullopt;
  return ticks;
}

std::optional<std::int64_t> ReadStartTime(std::string_view text) {
  DateTime time;
  // The kind is tested only after a successful parse. A text that parses but does not say it is
  // UTC is refused, since its ticks would depend on a time zone.
  if (!DateTime::TryParseRoundTrip(text, time) || time.Kind() != DateTimeKind::Utc) return std::nullopt;
  return time.Ticks();
}

std::optional<VersionNumber> ReadAppVersion(std::string_view text) {
  // Digits and dots only: the version reader's leniency (a prefix, white space, signs) is for
  // remote values, not for what a user types.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
  if (std::count(text.begin(), text.end(), '.') > 3) return std::nullopt;
  try {
    // Text such as "1..3" passes both tests above, so the form is finally judged by Parse; an
    // exception from it becomes an empty result and never reaches the command line's caller.
    return VersionNumber::Parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The first factor is 64-bit, which makes the whole product 64-bit. Three levels give 7200 * 3 +
// 600 = 22200 frames; zero levels still leave 600 for the boot.
std::int64_t LevelFrameBudget(int levels) { return std::int64_t{60} * 120 * levels + 600; }

}  // namespace zindle::content
