/*
 * Keeps one process-wide device whose single mutex guards both the presence flag and the recorded
 * pulses.
 */
#include "platform/sdk/vibrator.h"

#include "platform/engine/application.h"

namespace engine {

Vibrator& Vibrator::Device() {
  // Built on the first call; the language makes that initialisation thread-safe, so no lock is
  // needed here.
  static Vibrator device;
  return device;
}

Vibrator* Vibrator::GetSystemService() {
  // Only an Android activity has system services to hand out.
  if (Application::platform() != RuntimePlatform::Android) return nullptr;
  // Presence is checked only here, so a pointer obtained earlier still records pulses after
  // SetDeviceHasVibrator(false).
  return DeviceHasVibrator() ? &Device() : nullptr;
}

bool Vibrator::DeviceHasVibrator() {
  Vibrator& device = Device();
  std::lock_guard lock(device._mutex);
  return device._present;
}

void Vibrator::SetDeviceHasVibrator(bool hasVibrator) {
  Vibrator& device = Device();
  std::lock_guard lock(device._mutex);
  device._present = hasVibrator;
}

void Vibrator::ResetShared() {
  Vibrator& device = Device();
  std::lock_guard lock(device._mutex);
  device._present = true;
  device._pulses.clear();
}

void Vibrator::Vibrate(std::int64_t milliseconds) {
  std::lock_guard lock(_mutex);
  _pulses.push_back(milliseconds);
}

std::vector<std::int64_t> Vibrator::Pulses() const {
  std::lock_guard lock(_mutex);
  // The copy is made while the lock is held, so the caller can walk it while other threads add
  // pulses.
  return _pulses;
}

void Vibrator::ClearPulses() {
  std::lock_guard lock(_mutex);
  _pulses.clear();
}

}  // namespace engine
