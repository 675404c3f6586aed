/*
 * Lets game code drive timers by string id while the service keeps the records: calls hand back
 * ITimerInfo pointers that the caller reads but does not own. Changes are reported through one
 * signal, so a view can follow timers it did not create. The remaining-time calls return a success
 * flag and write the time to an out parameter.
 */
#pragma once
// What the game asks of the timer service: named countdown timers, seen through ITimerInfo, and
// the refresh signal that reports each timer added, updated, expired or disposed.
//
// Times are ticks of the service's local clock (GetCurrentLocalDateTime, which a service may
// correct).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/util/date_time.h"
#include "platform/signals/signal.h"

namespace zindle {

class ITimerInfo {
 public:
  virtual ~ITimerInfo() = default;
  virtual const std::string& ID() const = 0;
  virtual const std::optional<std::string>& Param() const = 0;
  virtual bool IsExpired() const = 0;
  virtual bool IsConsumed() const = 0;
  virtual bool IsPaused() const = 0;
};

// The local service sends GlobalRefresh with a null info, once after a pass in which at least one
// timer expired; a listener must check the pointer before reading it.
enum class TimerRefreshEvent : int { GlobalRefresh = 0, Added = 1, Updated = 2, Expired = 3, Disposed = 4 };

class ITimerManager {
 public:
  using RefreshSignal = engine::Signal<TimerRefreshEvent, ITimerInfo*>;
  virtual ~ITimerManager() = default;
  virtual RefreshSignal& OnRefreshSignal() = 0;
  // In the local service an id that already exists is restarted with the new duration and param,
  // not duplicated.
  virtual ITimerInfo* CreateTimer(const std::string& id, float duration, std::optional<std::string> param) = 0;
  virtual ITimerInfo* PauseRunningTimer(const std::string& id) = 0;
  virtual ITimerInfo* UnpauseTimer(const std::string& id) = 0;
  virtual bool RemoveTimer(const std::string& id) = 0;
  virtual bool RemoveActiveTimer(const std::string& id) = 0;
  virtual bool RemoveExpiredTimer(const std::string& id) = 0;
  virtual bool IncreaseActiveTimer(const std::string& id, float increaseBySeconds) = 0;
  virtual bool DecreaseActiveTimer(const std::string& id, float decreaseBySeconds) = 0;
  virtual bool ExpireActiveTimer(const std::string& id, bool unpause, bool expireImmediately) = 0;
  virtual ITimerInfo* GetTimerInfo(const std::string& id) = 0;
  virtual void GetUnconsumedExpiredTimers(const std::function<void(ITimerInfo*)>& callbackAction) = 0;
  // Time left is negative once the expiry moment has passed but the timer has not been refreshed
  // yet.
  virtual bool GetRemainingTicks(const ITimerInfo* info, std::int64_t& remainingTicks) = 0;
  virtual bool GetRemainingTimeSpan(const std::string& id, TimeSpan& remainingTimeSpan) = 0;
  virtual bool GetRemainingTimeSpan(const ITimerInfo* info, TimeSpan& remainingTimeSpan) = 0;
  virtual bool IsTimerRunning(const std::string& id) = 0;
  virtual bool RefreshTimerInfo(ITimerInfo* info) = 0;
  virtual void RefreshAll() = 0;
  virtual DateTime GetCurrentLocalDateTime() = 0;
  virtual DateTime GetCurrentUtcDateTime() = 0;
  virtual std::int64_t GetCurrentLocalTicks() = 0;
};

}  // namespace zindle
