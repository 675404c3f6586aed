#pragma once
// The timer service over a corrected clock: the device-time source's offset (seconds) is taken
// off every "now", so moving the device clock does not move the timers (as far as the source
// measures it). Without a source the offset stays 0 and this is the plain service.

#include <cstdint>

#include "economy/timers/local_timer_manager.h"
#include "platform/engine/device_time.h"

namespace zindle {

class UnbiasedLocalTimerManager : public LocalTimerManager {
 public:
  // Not saved.
  std::int64_t TimeOffset = 0;

  DateTime GetCurrentLocalDateTime() override;
  DateTime GetCurrentUtcDateTime() override;

  void SessionStart();
  void SessionEnd();
  void UpdateTimeOffset();
  bool IsUsingSystemTime();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  DateTime Corrected(std::int64_t ticks, DateTimeKind kind) const;
};

}  // namespace zindle
