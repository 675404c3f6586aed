// The program's numbers are read strictly: what a parser would quietly take as 0, as a default, as
// octal or hex, or wrap around, is refused.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/play/play_options.h"
#include "platform/engine/clock.h"

namespace {

using zindle::content::kMaxPlayLevels;

// Pins down what the program accepts on its command line, from single values up to whole lines. A
// table of NumberCase rows drives the whole-number reader, and the tests after it cover the seed,
// level count, clock offset, start time and version readers, which answer nullopt for text they
// refuse. The frame budget is checked as plain arithmetic. The last tests pass complete argument
// lists through ReadLine, which gathers the parsed result and both output streams into a LineRun,
// so that options, status and messages can be checked together.
struct NumberCase {
  std::string text;
  std::int64_t min;
  std::int64_t max;
  // The expected result; nullopt means the text must be refused.
  std::optional<std::int64_t> read;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// NumberCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << "\"" << c.text << "\" in " << c.min << ".." << c.max; }

class WholeNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumberTest, ReadsDecimalDigitsWithinTheRange) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(zindle::content::ReadWholeNumber(c.text, c.min, c.max), c.read) << "\"" << c.text << "\"";
}

constexpr std::int64_t kI64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// Leading zeros are allowed, so "007" gives 7, and "-0" counts as 0 and fits 0..5. "1e1" gets the
// range 0..100 so that its value, 10, would fit and the refusal can come from its form alone. The
// lowest 64-bit value is the delicate one: its magnitude is one more than the highest value, so a
// reader that gathers the digits as a positive number and negates at the end would overflow on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumberTest,
    ::testing::Values(NumberCase{"0", 0, 10, 0}, NumberCase{"10", 0, 10, 10}, NumberCase{"007", 0, 10, 7},
                      NumberCase{"-3", -5, 5, -3}, NumberCase{"-0", 0, 5, 0},
                      // Outside the range, on either side.
                      NumberCase{"11", 0, 10, std::nullopt}, NumberCase{"-1", 0, 10, std::nullopt},
                      NumberCase{"-6", -5, 5, std::nullopt},
                      // Not a number at all: nothing, a sign alone, other signs, spaces, bases, fractions.
                      NumberCase{"", 0, 10, std::nullopt}, NumberCase{"-", -5, 5, std::nullopt},
                      NumberCase{"+3", 0, 10, std::nullopt}, NumberCase{" 3", 0, 10, std::nullopt},
                      NumberCase{"3 ", 0, 10, std::nullopt}, NumberCase{"0x1", 0, 10, std::nullopt},
                      NumberCase{"1.5", 0, 10, std::nullopt}, NumberCase{"1e1", 0, 100, std::nullopt},
                      NumberCase{"--1", -5, 5, std::nullopt},
                      // The ends of 64 bits, and digits beyond them, without overflow.
                      NumberCase{"9223372036854775807", kI64Min, kI64Max, kI64Max},
                      NumberCase{"-9223372036854775808", kI64Min, kI64Max, kI64Min},
                      NumberCase{"9223372036854775808", kI64Min, kI64Max, std::nullopt},
                      NumberCase{"-9223372036854775809", kI64Min, kI64Max, std::nullopt},
                      NumberCase{"99999999999999999999999", kI64Min, kI64Max, std::nullopt}));

TEST(PlayOptionsTest, TheSeedIsAny32BitUnsignedValue) {
  EXPECT_EQ(zindle::content::ReadSeed("0"), 0u);
  // 4294967295 is 2^32 - 1, the last value that fits.
  EXPECT_EQ(zindle::content::ReadSeed("4294967295"), 4294967295u);
  // Would wrap to 0 and to the largest seed.
  EXPECT_EQ(zindle::content::ReadSeed("4294967296"), std::nullopt);
  EXPECT_EQ(zindle::content::ReadSeed("-1"), std::nullopt);
  EXPECT_EQ(zindle::content::ReadSeed(""), std::nullopt);
}

TEST(PlayOptionsTest, TheLevelCountIsFromZeroToTheBound) {
  EXPECT_EQ(zindle::content::ReadLevelCount("0"), 0);
  EXPECT_EQ(zindle::content::ReadLevelCount(std::to_string(kMaxPlayLevels)), kMaxPlayLevels);
  // One past the bound is refused and not clamped to it.
  EXPECT_EQ(zindle::content::ReadLevelCount(std::to_string(kMaxPlayLevels + 1)), std::nullopt);
  // Each was once taken as a boot-only run, or overflowed the frame budget.
  for (const char* text : {"-1", "", "300000", "2147483648"}) {
    EXPECT_EQ(zindle::content::ReadLevelCount(text), std::nullopt) << "\"" << text << "\"";
  }
}

TEST(PlayOptionsTest, TheClockOffsetIsATimeSpanWithinTheRangeOfADate) {
  using engine::clock_ticks::PerDay;
  using engine::clock_ticks::PerHour;
  using engine::clock_ticks::PerMinute;
  EXPECT_EQ(zindle::content::ReadClockOffset("36h"), 36 * PerHour);
  EXPECT_EQ(zindle::content::ReadClockOffset("-90m"), -90 * PerMinute);
  // Parts add up, so this is 150 minutes.
  EXPECT_EQ(zindle::content::ReadClockOffset("2h30m"), 2 * PerHour + 30 * PerMinute);
  // The limit lies between 3652000 and 3653000 days, which is about ten thousand years, and holds
  // in both directions.
  EXPECT_EQ(zindle::content::ReadClockOffset("3652000d"), 3652000 * PerDay);
  EXPECT_EQ(zindle::content::ReadClockOffset("-3652000d"), -3652000 * PerDay);
  // Beyond any date, or saturated to the end of 64 bits, it would only pin the clock at an end.
  for (const char* text : {"", "xyz", "3653000d", "-3653000d", "99999999999999999999d"}) {
    EXPECT_EQ(zindle::content::ReadClockOffset(text), std::nullopt) << "\"" << text << "\"";
  }
}

TEST(PlayOptionsTest, AStartTimeIsAUtcInstantOnly) {
  using engine::clock_ticks::PerSecond;
  using engine::clock_ticks::UnixEpoch;
  EXPECT_EQ(zindle::content::ReadStartTime("1970-01-01T00:00:00Z"), UnixEpoch);
  // 1772355600 is the Unix time in seconds of that instant: 20513 days of 86400 seconds, plus
  // 32400 for nine hours. The 64-bit type keeps the product with the ticks from being worked out
  // in a narrower one.
  EXPECT_EQ(zindle::content::ReadStartTime("2026-03-01T09:00:00Z"), UnixEpoch + std::int64_t{1772355600} * PerSecond);
  EXPECT_EQ(zindle::content::ReadStartTime("2026-03-01T09:00:00.5Z"),
            UnixEpoch + std::int64_t{1772355600} * PerSecond + PerSecond / 2);
  // A local or unspecified time would depend on the machine's zone; a date alone is not an instant.
  for (const char* text : {"", "2026-03-01", "2026-03-01T09:00:00", "2026-03-01T09:00:00+01:00", "2026-02-30T09:00:00Z",
                           "now"}) {
    // "2026-02-30T09:00:00Z" has the right form but names a day February does not have, so the
    // calendar is checked as well as the pattern.
    EXPECT_EQ(zindle::content::ReadStartTime(text), std::nullopt) << "\"" << text << "\"";
  }
}

TEST(PlayOptionsTest, TheAppVersionIsUpToFourDotSeparatedWholeNumbers) {
  // Joins the four numbers into one string so that a single comparison covers them all, with
  // "refused" standing for nullopt. Numbers left out read as 0, so "1" gives "1|0|0|0".
  const auto parts = [](const char* text) {
    const std::optional<zindle::VersionNumber> v = zindle::content::ReadAppVersion(text);
    return v ? std::to_string(v->Major) + "|" + std::to_string(v->Minor) + "|" + std::to_string(v->Revision) + "|" +
                   std::to_string(v->Package)
             : std::string("refused");
  };
  EXPECT_EQ(parts("1"), "1|0|0|0");
  EXPECT_EQ(parts("1.3.0"), "1|3|0|0");
  EXPECT_EQ(parts("1.3.0.6"), "1|3|0|6");
  // Covers a fifth number, empty parts, a prefix, a space, a sign and a letter. 2147483648 is one
  // more than a 32-bit int can hold.
  for (const char* text : {"", "1.3.0.6.1", "v1.3", "1..3", "1.3.", " 1.3", "-1", "1.x", "2147483648"}) {
    EXPECT_EQ(parts(text), "refused") << "\"" << text << "\"";
  }
}

TEST(PlayOptionsTest, TheFrameBudgetDoesNotOverflowAtAnyLevelCount) {
  EXPECT_EQ(zindle::content::LevelFrameBudget(0), 600);
  // Each level adds 7200 frames to a fixed 600, so three levels give 22200.
  EXPECT_EQ(zindle::content::LevelFrameBudget(3), 3 * 7200 + 600);
  // 300000 levels were a negative budget in an int, so the run gave up before its first frame.
  EXPECT_EQ(zindle::content::LevelFrameBudget(300000), std::int64_t{300000} * 7200 + 600);
  // The product is about 1.5e13, far beyond an int but well within 64 bits, so the calculation
  // must be widened before it multiplies.
  EXPECT_EQ(zindle::content::LevelFrameBudget(INT_MAX), std::int64_t{INT_MAX} * 7200 + 600);
}

// ---- the command line ----

struct LineRun {
  zindle::content::PlayCommandLine line;
  std::string out;
  std::string err;
};

// Puts the program name in front, as argv[0], and runs the parser on the rest. The argv pointers
// refer into the strings of args, which is why args must stay unchanged until the parser returns.
LineRun ReadLine(std::vector<std::string> args) {
  std::vector<const char*> argv{"zindle"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  std::ostringstream err;
  LineRun run{zindle::content::ReadPlayCommandLine(static_cast<int>(argv.size()), argv.data(), out, err), {}, {}};
  // The texts are copied after the parse, since the streams are still empty when run is being set
  // up.
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(PlayCommandLineTest, ReadsEveryOptionOfPlay) {
  // Mixes the joined form "--seed=7" with values given as separate arguments. "--levels 0" shows
  // that zero is a real value and not the same as leaving the option out.
  const LineRun run = ReadLine({"play", "--data", "/tmp/d", "--seed=7", "--realtime", "--clock-offset", "2h30m",
                                "--remote", "r.json", "--open-window", "Confirmation", "--levels", "0"});
  ASSERT_TRUE(run.line.options) << run.err;
  zindle::content::PlayOptions expected;
  expected.data = "/tmp/d";
  expected.seed = 7;
  expected.realtime = true;
  expected.clockOffset = "2h30m";
  // The options keep the offset both as typed and as ticks, so both must match.
  expected.clockOffsetTicks = zindle::content::ReadClockOffset("2h30m");
  expected.remote = "r.json";
  expected.openWindow = "Confirmation";
  expected.levels = 0;
  EXPECT_TRUE(*run.line.options == expected);
  EXPECT_EQ(run.line.status, 0);
  EXPECT_EQ(run.err, "");

  // With no options given, the result has to equal a default-constructed PlayOptions, so the
  // parser may not bring defaults of its own.
  const LineRun defaults = ReadLine({"play"});
  ASSERT_TRUE(defaults.line.options);
  EXPECT_TRUE(*defaults.line.options == zindle::content::PlayOptions{});
}

TEST(PlayCommandLineTest, ALineThatDoesNotReadGivesAStatusAndOneMessageAndNothingToPlay) {
  struct Case {
    std::vector<std::string> args;
    int status;  // 0: the parser's own code, whatever it is
    const char* message;
  };
  const Case cases[] = {
      {{"play", "--levels", "-1"}, 2, "zindle: --levels: \"-1\" is not a whole number from 0 to 100000"},
      {{"play", "--seed", ""}, 2, "zindle: --seed: \"\" is not a whole number"},
      {{"play", "--clock-offset", "soon"}, 2, "zindle: --clock-offset: \"soon\" is not a time span"},
      {{"play", "--data", ""}, 2, "zindle: --data: no directory given"},
      {{"play", "--no-such-option"}, 0, "The following argument was not expected"},
      {{}, 0, "A subcommand is required"},
  };
  for (const Case& c : cases) {
    const LineRun run = ReadLine(c.args);
    EXPECT_FALSE(run.line.options) << run.err;
    // A 0 in the table does not mean success: any non-zero status passes, since that number is the
    // parser library's choice. The program's own refusals must give exactly 2.
    if (c.status != 0) {
      EXPECT_EQ(run.line.status, c.status) << run.err;
    } else {
      EXPECT_NE(run.line.status, 0) << run.err;
    }
    // Looks for a part of the text, so the parser may add words around it.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(PlayCommandLineTest, HelpIsPrintedAndEndsTheRunWell) {
  const LineRun run = ReadLine({"play", "--help"});
  // Help leaves the options empty just as an error does; the status of 0 is what tells the two
  // apart, and the text goes to the normal output.
  EXPECT_FALSE(run.line.options);
  EXPECT_EQ(run.line.status, 0);
  EXPECT_NE(run.out.find("--clock-offset"), std::string::npos) << run.out;
}

}  // namespace
