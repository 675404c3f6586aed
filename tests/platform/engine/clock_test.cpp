/*
 * Checks the engine's tick arithmetic and its two replaceable time sources, Clock and DeviceTime.
 * Both keep the current source in class-level state, so the clock tests reset it through a fixture
 * and the device time test does so by hand. Most tests install a source they can steer, change it,
 * and compare the next reading with an exact tick count. A tick is 100 ns, and readings are
 * expected to stay between 0 and ticks::Max whatever the source or the offset says.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/clock.h"
#include "platform/engine/device_time.h"

namespace {

using engine::Clock;
using engine::ManualClock;
namespace ticks = engine::clock_ticks;

// Source and offset outlive a test, so both ends reset them: a test that stops early cannot leave
// a manual clock to the next one.
class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::Reset(); }
  void TearDown() override { Clock::Reset(); }
};

TEST_F(ClockTest, SystemClockAgreesWithTheCLibraryClock) {
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t utc = Clock::UtcNowTicks();
  const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
  // Integer division drops the fraction, so the reading can be compared with the whole seconds
  // taken just before and after it.
  const std::int64_t seconds = (utc - ticks::UnixEpoch) / ticks::PerSecond;
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  // Local is UTC moved by the zone offset (the clock moves a little between the two reads).
  const std::int64_t diff = Clock::LocalNowTicks() - utc - Clock::LocalOffsetTicks();
  EXPECT_GE(diff, 0);
  EXPECT_LT(diff, ticks::PerSecond);
}

TEST_F(ClockTest, ManualClockDrivesNowAndItsLocalOffset) {
  auto manual = std::make_shared<ManualClock>(ticks::UnixEpoch, 2 * ticks::PerHour);
  Clock::SetSource(manual);
  EXPECT_EQ(Clock::UtcNowTicks(), ticks::UnixEpoch);
  EXPECT_EQ(Clock::LocalNowTicks(), ticks::UnixEpoch + 2 * ticks::PerHour);
  manual->AdvanceSeconds(1.5);
  EXPECT_EQ(Clock::UtcNowTicks(), ticks::UnixEpoch + 15'000'000);
  Clock::SetSource(nullptr);
  // The manual clock stands 1.5 s after the Unix epoch, so only a real clock can be some 50 years
  // past it.
  EXPECT_GT(Clock::UtcNowTicks(), ticks::UnixEpoch + 50LL * 365 * ticks::PerDay) << "null restores the system clock";
}

TEST_F(ClockTest, OffsetMovesEveryNowAndClampsAtTheEndsOfTheDateRange) {
  auto manual = std::make_shared<ManualClock>(ticks::UnixEpoch, 0);
  Clock::SetSource(manual);
  Clock::SetOffsetTicks(36 * ticks::PerHour);
  EXPECT_EQ(Clock::UtcNowTicks(), ticks::UnixEpoch + 36 * ticks::PerHour);
  EXPECT_EQ(Clock::LocalNowTicks(), ticks::UnixEpoch + 36 * ticks::PerHour);
  // Added plainly to the epoch, this offset would overflow a signed 64-bit integer; the sum has to
  // saturate before it is clamped to the date range.
  Clock::SetOffsetTicks(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Clock::UtcNowTicks(), ticks::Max);
  Clock::SetOffsetTicks(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Clock::UtcNowTicks(), 0);
  // The offset is still the lowest one, so UTC reads 0 and an hour less would be negative.
  manual->SetLocalOffsetTicks(-ticks::PerHour);
  EXPECT_EQ(Clock::LocalNowTicks(), 0) << "local time below the year 1 is clamped too";
}

TEST_F(ClockTest, ASteppedClockMovesOnlyWithTheSecondsItIsGivenAndStaysInTheDateRange) {
  double elapsed = 0.0;
  const std::int64_t start = ticks::UnixEpoch + 1000 * ticks::PerDay;
  // The lambda holds elapsed by reference, so assigning to the variable below is what moves the
  // clock.
  Clock::SetSource(std::make_shared<engine::SteppedClockSource>(start, [&elapsed] { return elapsed; }));
  Clock::SetOffsetTicks(ticks::PerHour);
  EXPECT_EQ(Clock::UtcNowTicks(), start + ticks::PerHour);
  elapsed = 90.5;
  // 90.5 s is written as 905 tenths to keep the expected value in integers: 905,000,000 ticks.
  EXPECT_EQ(Clock::UtcNowTicks(), start + ticks::PerHour + 905 * ticks::PerSecond / 10);
  Clock::SetOffsetTicks(0);
  // Huge values end at the limits of the date range, while NaN counts as no time elapsed. The
  // offset was set to 0 first so that NaN gives exactly start.
  for (const auto& [seconds, expected] : std::initializer_list<std::pair<double, std::int64_t>>{
           {1e300, ticks::Max}, {-1e300, 0}, {std::numeric_limits<double>::quiet_NaN(), start}}) {
    elapsed = seconds;
    EXPECT_EQ(Clock::UtcNowTicks(), expected) << seconds;
  }
}

TEST_F(ClockTest, SecondsRoundToWholeMillisecondsAndSaturate) {
  struct Case {
    double seconds;
    std::int64_t expected;
  };
  // Halves round away from zero: 0.0005 s is half a millisecond and becomes a whole one, 10,000
  // ticks, while 0.0004 s becomes 0. Durations saturate at the 64-bit limits, not at the date
  // range.
  const Case cases[] = {
      {0.0004, 0},
      {0.0005, 10'000},
      {-0.0005, -10'000},
      {1.0, ticks::PerSecond},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int64_t>::max()},
      {-1e300, std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(ticks::FromSecondsRoundedToMs(c.seconds), c.expected) << c.seconds;
  EXPECT_EQ(ticks::SaturatingAdd(std::numeric_limits<std::int64_t>::max(), 1), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ticks::SaturatingSub(std::numeric_limits<std::int64_t>::min(), 1), std::numeric_limits<std::int64_t>::min());
}

TEST_F(ClockTest, ParsesOffsetsOfTheCommandLine) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t expected;
  };
  // Parts add up, so 2h30m is 120 + 30 = 150 minutes. A number without a unit means seconds only
  // when it stands alone: +10 is accepted, 2h30 is not.
  const Case cases[] = {
      {"36h", true, 36 * ticks::PerHour},
      {"-90m", true, -90 * ticks::PerMinute},
      {"1.5d", true, 36 * ticks::PerHour},
      {"45s", true, 45 * ticks::PerSecond},
      {"2h30m", true, 150 * ticks::PerMinute},
      {"+10", true, 10 * ticks::PerSecond},
      {"", false, 0},
      {"h", false, 0},
      {"3x", false, 0},
      {"2h30", false, 0},
      {"1..2h", false, 0},
      {"36h junk", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects -7, so finding it afterwards shows that a failed parse leaves the output
    // untouched.
    std::int64_t out = -7;
    EXPECT_EQ(Clock::ParseOffset(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.ok ? c.expected : -7) << c.text;
  }
}

TEST(DeviceTimeTest, NullSourceByDefaultAndInProcessSourceWhenSet) {
  engine::DeviceTime::Reset();
  EXPECT_FALSE(engine::DeviceTime::Current().IsAvailable());
  EXPECT_TRUE(engine::DeviceTime::Current().UsingDeviceTime());
  EXPECT_EQ(engine::DeviceTime::Current().TimestampOffset(true), 0);
  auto source = std::make_shared<engine::InProcessDeviceTimeSource>();
  source->SetOffsetSeconds(3600);
  engine::DeviceTime::SetCurrent(source);
  EXPECT_TRUE(engine::DeviceTime::Current().IsAvailable());
  EXPECT_EQ(engine::DeviceTime::Current().TimestampOffset(false), 3600);
  // The earlier call with true went to the default source; this source has seen just the one call
  // with false.
  EXPECT_EQ(source->OffsetCallsWithoutActivity(), 1);
  engine::DeviceTime::Reset();
  EXPECT_FALSE(engine::DeviceTime::Current().IsAvailable());
}

}  // namespace
