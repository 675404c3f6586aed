/*
 * Keeps a time-source session open while the application is in use and subtracts the offset read
 * at its start from each current time. Awake and resume open it, pause and quit close it; in
 * between, UpdateTimeOffset can read the offset anew.
 */
#include "economy/timers/unbiased_local_timer_manager.h"

#include "platform/engine/clock.h"

namespace zindle {

namespace ct = engine::clock_ticks;

DateTime UnbiasedLocalTimerManager::Corrected(std::int64_t ticks, DateTimeKind kind) const {
  // The offset goes through single precision, as the source's value always has.
  const float offset = static_cast<float>(TimeOffset);
  // Negated because the offset is taken off: with TimeOffset 3600, 12:00 becomes 11:00. Saturating
  // and then clamping turns an extreme offset into an end of the date range instead of an
  // overflow.
  return DateTime(ct::ClampToDateRange(ct::SaturatingAdd(ticks, ct::FromSecondsRoundedToMs(-static_cast<double>(offset)))), kind);
}

DateTime UnbiasedLocalTimerManager::GetCurrentLocalDateTime() {
  return Corrected(engine::Clock::LocalNowTicks(), DateTimeKind::Local);
}
DateTime UnbiasedLocalTimerManager::GetCurrentUtcDateTime() {
  return Corrected(engine::Clock::UtcNowTicks(), DateTimeKind::Utc);
}

void UnbiasedLocalTimerManager::Awake() {
  LocalTimerManager::Awake();
  SessionStart();
}

void UnbiasedLocalTimerManager::SessionStart() {
  engine::IDeviceTimeSource& source = engine::DeviceTime::Current();
  if (!source.IsAvailable()) return;
  source.OnSessionStart();
  TimeOffset = source.TimestampOffset(false);
}

void UnbiasedLocalTimerManager::SessionEnd() {
  engine::IDeviceTimeSource& source = engine::DeviceTime::Current();
  if (source.IsAvailable()) source.OnSessionEnd();
}

void UnbiasedLocalTimerManager::UpdateTimeOffset() {
  engine::IDeviceTimeSource& source = engine::DeviceTime::Current();
  if (source.IsAvailable()) TimeOffset = source.TimestampOffset(true);
}

bool UnbiasedLocalTimerManager::IsUsingSystemTime() {
  engine::IDeviceTimeSource& source = engine::DeviceTime::Current();
  // Without a source nothing measures an offset, so the timers run on system time.
  if (!source.IsAvailable()) return true;
  return source.UsingDeviceTime();
}

void UnbiasedLocalTimerManager::OnApplicationPause(bool paused) {
  if (paused) {
    SessionEnd();
  } else {
    SessionStart();
  }
}

void UnbiasedLocalTimerManager::OnApplicationQuit() { SessionEnd(); }

}  // namespace zindle
