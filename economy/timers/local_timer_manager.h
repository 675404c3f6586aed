#pragma once
// The local timer service: named countdown timers that survive restarts. Each timer is in exactly
// one of three lists: running (sorted by expiry), paused or expired. Expiry is found by polling
// every UpdateInterval frames; every change is written to the timer file ("casy.dat") at once.
//
// Times are ticks of the service's local clock (GetCurrentLocalDateTime, which a subclass may
// correct). Arithmetic saturates at the ends of the date range.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/saving/json_data_storage_dirty.h"
#include "core/util/date_time.h"
#include "economy/timers/i_timer_manager.h"
#include "economy/timers/timer_info_so.h"
#include "platform/signals/delegate.h"
#include "platform/signals/signal.h"

namespace zindle {

// The expiry actions of one timer id. An action already held is not added again; executing runs
// them in order and also runs actions added meanwhile; one removed meanwhile is skipped.
class ExpiredCallback {
 public:
  using Action = engine::Delegate<void(ITimerInfo*)>;
  void Add(Action action);
  void Remove(const Action& action);
  void Execute(ITimerInfo* info);
  int Count() const;

 private:
  std::vector<Action> _actions;
  int _executing = 0;
};

class LocalTimerManager : public AServiceManager<ITimerManager>, public ITimerManager {
 public:
  std::string UniqueSaveID = "casy";
  int UpdateInterval = 10;

  ~LocalTimerManager() override;

  // ---- ITimerManager ----
  RefreshSignal& OnRefreshSignal() override;
  ITimerInfo* CreateTimer(const std::string& id, float duration, std::optional<std::string> param) override;
  ITimerInfo* PauseRunningTimer(const std::string& id) override;
  ITimerInfo* UnpauseTimer(const std::string& id) override;
  bool RemoveTimer(const std::string& id) override;
  bool RemoveActiveTimer(const std::string& id) override;
  bool RemoveExpiredTimer(const std::string& id) override;
  bool IncreaseActiveTimer(const std::string& id, float increaseBySeconds) override;
  bool DecreaseActiveTimer(const std::string& id, float decreaseBySeconds) override;
  bool ExpireActiveTimer(const std::string& id, bool unpause, bool expireImmediately) override;
  ITimerInfo* GetTimerInfo(const std::string& id) override;
  void GetUnconsumedExpiredTimers(const std::function<void(ITimerInfo*)>& callbackAction) override;
  bool GetRemainingTicks(const ITimerInfo* info, std::int64_t& remainingTicks) override;
  bool GetRemainingTimeSpan(const std::string& id, TimeSpan& remainingTimeSpan) override;
  bool GetRemainingTimeSpan(const ITimerInfo* info, TimeSpan& remainingTimeSpan) override;
  bool IsTimerRunning(const std::string& id) override;
  bool RefreshTimerInfo(ITimerInfo* info) override;
  void RefreshAll() override;
  DateTime GetCurrentLocalDateTime() override;
  DateTime GetCurrentUtcDateTime() override;
  std::int64_t GetCurrentLocalTicks() override;

  // ---- further operations ----
  void AddExpiredTimerListener(const std::string& id, ExpiredCallback::Action action);
  void RemoveExpiredTimerListener(const std::string& id, const ExpiredCallback::Action& action);
  void ClearAllExpiredTimers();
  void ClearAllActiveTimers();
  void Clear();
  bool ChangeActiveTimerDuration(const std::string& id, float duration);
  bool ChangeActiveTimerParam(const std::string& id, std::optional<std::string> newParam);
  bool ExpireRunningTimer(const std::string& id, bool expireImmediately);
  bool ExpirePausedTimer(const std::string& id, bool unpause, bool expireImmediately);
  void SetAllExpired();
  ITimerInfo* GetActiveTimerInfo(const std::string& id);
  ITimerInfo* GetExpiredTimerInfo(const std::string& id);
  std::vector<ITimerInfo*>& GetRunningTimersWithPrefix(const std::string& prefix, std::vector<ITimerInfo*>& destList);
  std::vector<ITimerInfo*>& GetExpiredTimersWithPrefix(const std::string& prefix, std::vector<ITimerInfo*>& destList);
  std::vector<ITimerInfo*>& GetTimersWithPrefix(const std::string& prefix, std::vector<ITimerInfo*>& destList);
  bool GetRemainingTicks(const std::string& id, std::int64_t& remainingTicks);
  bool IsTimerActive(const std::string& id);
  bool IsTimerPaused(const std::string& id);
  bool IsTimerExpired(const std::string& id);
  bool IsTimerDefined(const std::string& id) const;
  // Marks an expired timer consumed and saves; false for an id that is not expired.
  bool MarkConsumed(const std::string& id);
  void Save();
  std::int64_t GetCurrentUtcTicks();

  void UpdateOnNextFrame() { _frameCounter = UpdateInterval; }
  bool IsTicksExpired(std::int64_t ticks) { return GetCurrentLocalTicks() >= ticks; }
  bool IsDateExpired(const DateTime& date) { return IsTicksExpired(date.Ticks()); }

  TimeManagerSO* SaveObject() const { return _saveObject; }
  JsonDataStorageDirty<TimeManagerSO>* Storage() const { return _storage.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  static std::int64_t AddSeconds(std::int64_t ticks, double seconds);
  static void SortedInsert(TimerList& list, const TimerRecord& record);
  static TimerRecord Take(TimerList& list, const std::string& id);
  static bool TakeRecord(TimerList& list, const TimerInfoSO* record);
  TimerInfoSO* Own(const ITimerInfo* info) const;
  TimerRecord Active(const std::string& id) const;
  void Resort(const TimerRecord& record);
  // Moves a running or paused timer's expiry and duration by the seconds (negative is earlier).
  bool ShiftActiveTimer(const std::string& id, float seconds);
  // The expiry test on a running record; `pass` is the refresh pass (0 for a single test).
  bool Expire(const TimerRecord& record, std::uint64_t pass);
  void Normalize();
  void Dispatch(TimerRefreshEvent e, ITimerInfo* info);

  std::unique_ptr<RefreshSignal> _onRefreshSignal;
  std::unique_ptr<JsonDataStorageDirty<TimeManagerSO>> _storage;
  TimeManagerSO* _saveObject = nullptr;
  std::unordered_map<std::string, TimerRecord> _expiredTimers;
  std::unordered_map<std::string, TimerRecord> _activeTimers;
  std::unordered_map<std::string, ExpiredCallback> _callbacks;
  int _frameCounter = 0;
  std::uint64_t _passCounter = 0;
};

namespace TimerUtils {
// The time until the clock next shows the whole hour (clamped to 0 .. 24).
TimeSpan GetExpirationDurationForHour(const DateTime& currentTime, int hour);
}  // namespace TimerUtils

}  // namespace zindle
