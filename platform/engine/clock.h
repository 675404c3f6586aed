#pragma once
// The wall clock of the device: UTC and local "now" as .NET-style ticks (100 ns since
// 0001-01-01 00:00:00). The source can be swapped (a manual clock in tests) and the whole clock
// can be moved by an offset, as if the device's clock had been set forward or back.
//
// All arithmetic saturates to 0 .. MaxTicks, so no offset or source value can overflow.
//
// Class-level state: the source and the offset. Reset() puts both back (system clock, no offset).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

namespace clock_ticks {
inline constexpr std::int64_t PerMillisecond = 10'000;
inline constexpr std::int64_t PerSecond = 10'000'000;
inline constexpr std::int64_t PerMinute = 600'000'000;
inline constexpr std::int64_t PerHour = 36'000'000'000;
inline constexpr std::int64_t PerDay = 864'000'000'000;
inline constexpr std::int64_t Max = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
inline constexpr std::int64_t UnixEpoch = 621'355'968'000'000'000;

// a + b without overflow, clamped to the int64 range.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
// a - b without overflow, clamped to the int64 range.
std::int64_t SaturatingSub(std::int64_t a, std::int64_t b);
// Clamped to 0 .. Max, the range of a date.
std::int64_t ClampToDateRange(std::int64_t ticks);
// Seconds as ticks, rounded to whole milliseconds (half away from zero); NaN gives 0 and values
// beyond the range saturate.
std::int64_t FromSecondsRoundedToMs(double seconds);
}  // namespace clock_ticks

// Where "now" comes from.
class IClockSource {
 public:
  virtual ~IClockSource() = default;
  virtual std::int64_t UtcNowTicks() const = 0;
  // UTC offset of local time at the given UTC instant.
  virtual std::int64_t LocalOffsetTicks(std::int64_t utcTicks) const = 0;
};

// The process's system clock and time zone.
class SystemClockSource final : public IClockSource {
 public:
  std::int64_t UtcNowTicks() const override;
  std::int64_t LocalOffsetTicks(std::int64_t utcTicks) const override;
};

// A clock that moves only when told to; its local offset is fixed.
class ManualClock final : public IClockSource {
 public:
  explicit ManualClock(std::int64_t utcTicks = clock_ticks::UnixEpoch, std::int64_t localOffsetTicks = 0)
      : utc_(utcTicks), localOffset_(localOffsetTicks) {}
  std::int64_t UtcNowTicks() const override { return utc_; }
  std::int64_t LocalOffsetTicks(std::int64_t) const override { return localOffset_; }

  void SetUtcTicks(std::int64_t ticks) { utc_ = clock_ticks::ClampToDateRange(ticks); }
  void AdvanceTicks(std::int64_t ticks) { utc_ = clock_ticks::ClampToDateRange(clock_ticks::SaturatingAdd(utc_, ticks)); }
  void AdvanceSeconds(double seconds) { AdvanceTicks(clock_ticks::FromSecondsRoundedToMs(seconds)); }
  void SetLocalOffsetTicks(std::int64_t ticks) { localOffset_ = ticks; }

 private:
  std::int64_t utc_;
  std::int64_t localOffset_;
};

// A clock that starts at a given instant and then moves only as the count of seconds it is given
// grows (a headless run's frames), so timers run their course in game time however fast the game
// plays. Local time is the process's time zone.
class SteppedClockSource final : public IClockSource {
 public:
  SteppedClockSource(std::int64_t startUtcTicks, std::function<double()> elapsedSeconds)
      : start_(clock_ticks::ClampToDateRange(startUtcTicks)), elapsed_(std::move(elapsedSeconds)) {}
  std::int64_t UtcNowTicks() const override;
  std::int64_t LocalOffsetTicks(std::int64_t utcTicks) const override { return zone_.LocalOffsetTicks(utcTicks); }

 private:
  std::int64_t start_;
  std::function<double()> elapsed_;
  SystemClockSource zone_;
};

class Clock {
 public:
  // The source's UTC now moved by the offset, clamped to the date range.
  static std::int64_t UtcNowTicks();
  // UtcNowTicks() plus the local offset at that instant.
  static std::int64_t LocalNowTicks();
  static std::int64_t LocalOffsetTicks();

  // A null source restores the system clock.
  static void SetSource(std::shared_ptr<IClockSource> source);
  static IClockSource& Source();

  // Moves the device clock: every "now" is shifted by this many ticks.
  static void SetOffsetTicks(std::int64_t ticks);
  static std::int64_t OffsetTicks();

  // Reads an offset such as "36h", "-90m", "1.5d", "45s" or "2h30m"; a bare number is seconds.
  // False for anything else (out stays untouched).
  static bool ParseOffset(std::string_view text, std::int64_t& outTicks);

  static void Reset();
};

}  // namespace engine
