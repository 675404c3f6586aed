/*
 * Holds one process-wide device-time source and hands it out by reference, falling back to a
 * shared null source while the slot is empty, so callers need no null check.
 */
#include "platform/engine/device_time.h"

namespace engine {

namespace {
std::shared_ptr<IDeviceTimeSource>& Slot() {
  static std::shared_ptr<IDeviceTimeSource> source;
  return source;
}
NullDeviceTimeSource& NullSource() {
  static NullDeviceTimeSource none;
  return none;
}
}  // namespace

IDeviceTimeSource& DeviceTime::Current() {
  IDeviceTimeSource* s = Slot().get();
  return s != nullptr ? *s : NullSource();
}

void DeviceTime::SetCurrent(std::shared_ptr<IDeviceTimeSource> source) { Slot() = std::move(source); }
void DeviceTime::Reset() { Slot().reset(); }

}  // namespace engine
