#pragma once
// The timer file's records: one record a timer, and the three lists the file keeps (running,
// sorted by expiry; paused; expired).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/saving/a_json_save_object_dirty.h"
#include "core/saving/json_data_storage_dirty.h"
#include "economy/timers/i_timer_manager.h"

namespace zindle {

class TimerInfoSO final : public ITimerInfo {
 public:
  TimerInfoSO() = default;
  TimerInfoSO(std::string id, std::optional<std::string> param, float duration, std::int64_t expireTicks)
      : _id(std::move(id)), _param(std::move(param)), _duration(duration), _expireTicks(expireTicks) {}

  const std::string& ID() const override { return _id; }
  const std::optional<std::string>& Param() const override { return _param; }
  bool IsExpired() const override { return _isExpired; }
  bool IsConsumed() const override { return _isConsumed; }
  bool IsPaused() const override { return _pauseTicks > 0; }
  float Duration() const { return _duration; }
  std::int64_t ExpireTicks() const { return _expireTicks; }
  std::int64_t PauseTicks() const { return _pauseTicks; }

  void SetID(std::string v) { _id = std::move(v); }
  void SetParam(std::optional<std::string> v) { _param = std::move(v); }
  void SetDuration(float v) { _duration = v; }
  void SetExpireTicks(std::int64_t v) { _expireTicks = v; }
  void SetPauseTicks(std::int64_t v) { _pauseTicks = v; }
  void SetIsExpired(bool v) { _isExpired = v; }
  // The consumer's mark; it reaches the file with the service's next save (or MarkConsumed).
  void SetIsConsumed(bool v) { _isConsumed = v; }

  template <class V>
  void Describe(V& v) {
    v("ID", _id);
    v("Param", _param);
    v("Duration", _duration);
    v("ExpireTicks", _expireTicks);
    v("PauseTicks", _pauseTicks);
    v("IsExpired", _isExpired);
    v("IsConsumed", _isConsumed);
  }

  // The refresh pass that last expired this record (not saved): a record expires at most once
  // per pass, so a listener that restarts its own timer at zero cannot hold the frame.
  std::uint64_t _expiredInPass = 0;

 private:
  std::string _id;
  std::optional<std::string> _param;
  float _duration = 0.0f;
  std::int64_t _expireTicks = 0;
  std::int64_t _pauseTicks = 0;
  bool _isExpired = false;
  bool _isConsumed = false;
};

using TimerRecord = std::shared_ptr<TimerInfoSO>;
using TimerList = std::vector<TimerRecord>;

class TimeManagerSO : public AJsonSaveObjectDirty {
 public:
  TimerList ExpiredTimers;
  TimerList RunningTimers;
  TimerList PausedTimers;
  void WriteDefaults() override {
    ExpiredTimers.clear();
    RunningTimers.clear();
    PausedTimers.clear();
  }
  template <class V>
  void Describe(V& v) {
    v("ExpiredTimers", ExpiredTimers);
    v("RunningTimers", RunningTimers);
    v("PausedTimers", PausedTimers);
  }
};

}  // namespace zindle
