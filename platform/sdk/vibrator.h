#pragma once
// The device's vibrator service, as an Android app reaches it: the activity's
// getSystemService("vibrator"), then vibrate(milliseconds). This stand-in records every pulse it is
// asked for, so tests and the program can read back what the game did. Whether the device has a
// vibrator at all is a setting (true until changed); the service exists only on Android.
//
// Class-level state: the device's one vibrator. ResetShared() gives back a device with a vibrator
// and nothing recorded. Safe from any thread.

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class Vibrator {
 public:
  // What getSystemService("vibrator") answers: the device's vibrator, or null when the device has
  // none or the application does not run on Android. The object lives for the whole process.
  static Vibrator* GetSystemService();

  static bool DeviceHasVibrator();
  static void SetDeviceHasVibrator(bool hasVibrator);

  // Back to a device with a vibrator and no pulses recorded.
  static void ResetShared();

  // One pulse of that length.
  void Vibrate(std::int64_t milliseconds);

  // The lengths asked for, oldest first.
  std::vector<std::int64_t> Pulses() const;
  void ClearPulses();

  Vibrator(const Vibrator&) = delete;
  Vibrator& operator=(const Vibrator&) = delete;

 private:
  Vibrator() = default;
  static Vibrator& Device();

  mutable std::mutex _mutex;
  bool _present = true;
  std::vector<std::int64_t> _pulses;
};

}  // namespace engine
