#pragma once
// The device-time source: a platform service that measures how far the device's clock has been
// moved away from a trusted time, in whole seconds. On a phone it is a native plugin with a
// session; here it is an interface with an in-process implementation whose offset is set by the
// program or a test, and a null one for platforms without such a source (the system time as is).
//
// Class-level state: the current source. Reset() puts back the null source.

#include <cstdint>
#include <memory>

namespace engine {

class IDeviceTimeSource {
 public:
  virtual ~IDeviceTimeSource() = default;
  // Whether the source can be reached at all (on a phone: the plugin class and the activity).
  virtual bool IsAvailable() const = 0;
  virtual void OnSessionStart() = 0;
  virtual void OnSessionEnd() = 0;
  // The offset of the device clock in seconds; withActivity tells which of the plugin's two call
  // forms is meant (none at a session start, the activity otherwise).
  virtual std::int64_t TimestampOffset(bool withActivity) = 0;
  virtual bool UsingDeviceTime() = 0;
};

// No source: nothing is measured, the device time is used as it stands.
class NullDeviceTimeSource final : public IDeviceTimeSource {
 public:
  bool IsAvailable() const override { return false; }
  void OnSessionStart() override {}
  void OnSessionEnd() override {}
  std::int64_t TimestampOffset(bool) override { return 0; }
  bool UsingDeviceTime() override { return true; }
};

// A source living in the process: the offset is whatever was last set. It counts its calls so
// the program and tests can see the session being driven.
class InProcessDeviceTimeSource final : public IDeviceTimeSource {
 public:
  bool IsAvailable() const override { return available_; }
  void OnSessionStart() override { ++sessionStarts_; }
  void OnSessionEnd() override { ++sessionEnds_; }
  std::int64_t TimestampOffset(bool withActivity) override {
    ++(withActivity ? offsetCallsWithActivity_ : offsetCallsWithoutActivity_);
    return offsetSeconds_;
  }
  bool UsingDeviceTime() override { return usingDeviceTime_; }

  void SetOffsetSeconds(std::int64_t seconds) { offsetSeconds_ = seconds; }
  void SetUsingDeviceTime(bool value) { usingDeviceTime_ = value; }
  void SetAvailable(bool value) { available_ = value; }
  int SessionStarts() const { return sessionStarts_; }
  int SessionEnds() const { return sessionEnds_; }
  int OffsetCallsWithActivity() const { return offsetCallsWithActivity_; }
  int OffsetCallsWithoutActivity() const { return offsetCallsWithoutActivity_; }

 private:
  std::int64_t offsetSeconds_ = 0;
  bool usingDeviceTime_ = false;
  bool available_ = true;
  int sessionStarts_ = 0;
  int sessionEnds_ = 0;
  int offsetCallsWithActivity_ = 0;
  int offsetCallsWithoutActivity_ = 0;
};

class DeviceTime {
 public:
  // Never null: the null source when none is set.
  static IDeviceTimeSource& Current();
  static void SetCurrent(std::shared_ptr<IDeviceTimeSource> source);
  static void Reset();
};

}  // namespace engine
