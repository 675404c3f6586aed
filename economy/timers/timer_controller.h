/*
 * Turns the service's records into component behaviour: BaseTimerController keeps a state and
 * forwards commands, while the two abstract listeners run OnConsume for timers that have run out.
 * All three hold raw pointers to a service they do not own, and pair them with an engine reference
 * that tells whether it still lives. Records belong to the service too, so a held one is dropped
 * when its Disposed event comes.
 */
#pragma once
// Components that follow one named timer of the timer service through its refresh signal.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/util/date_time.h"
#include "economy/timers/local_timer_manager.h"
#include "platform/engine/component.h"
#include "platform/signals/signal.h"

namespace zindle {

// Undefined means that no timer is followed; NotRunning means an id without a record. The last
// three need a record.
enum class TimerState : int { Undefined = 0, NotRunning = 1, Running = 2, Paused = 3, Expired = 4 };

// A subclass that overrides Awake, Start, OnEnable, OnDisable or OnDestroy has to call the base
// version: Awake finds the service, Start lets OnEnable work, and OnDestroy ends the subscription.
class BaseTimerController : public engine::Behaviour {
 public:
  using StateSignal = engine::Signal<TimerState>;

  ~BaseTimerController() override;

  const std::string& TimerID() const { return _timerID; }
  void SetTimerID(const std::string& id);
  void ChangeTimerID(const std::string& id) { SetTimerID(id); }
  std::optional<std::string> TimerParam() const;
  TimerState State() const { return _state; }
  bool IsRunning() const { return _state == TimerState::Running; }
  bool IsPaused() const { return _state == TimerState::Paused; }
  bool IsActive() const { return IsRunning() || IsPaused(); }
  StateSignal& SignalOnTimerStateChange();

  // Looks the record up again by id; the timer itself is not restarted.
  void RestartController();
  void ClearController();

  // A whole-number argument fits the float and double overloads equally and does not compile, so
  // write 5.0f, not 5.
  void StartTimer(float durationInSeconds, std::optional<std::string> param = std::nullopt);
  void StartTimer(double durationInSeconds, std::optional<std::string> param = std::nullopt);
  void AddTime(float timeInSeconds);
  void RemoveTime(float timeInSeconds);
  void ExpireTimer(bool unpause, bool expireImmediately);
  void RemoveTimer();
  void RemoveRunningTimer();
  void RemoveExpiredTimer();
  bool PauseIfRunning();
  bool Unpause();
  bool TogglePause();

  // Without a service or a timer: the largest span / tick count / double.
  TimeSpan GetRemainingTimeSpan();
  std::int64_t GetRemainingTicks();
  double GetRemainingTime();
  DateTime GetCurrentLocalDateTime();
  DateTime GetCurrentUtcDateTime();
  std::string GetTime();

  // Inspector commands.
  void StartTimerEditor(float seconds, std::string param) { StartTimer(seconds, std::move(param)); }
  void TogglePauseEditor() { TogglePause(); }
  void AddTimeEditor(float s) { AddTime(s); }
  void RemoveTimeEditor(float s) { RemoveTime(s); }
  void ExpireTimerEditor(bool flag) { ExpireTimer(flag, false); }
  void RemoveExpiredTimerEditor() { RemoveExpiredTimer(); }

  // Null unless a record was found. The service owns it, so do not keep it past its Disposed
  // event.
  ITimerInfo* CurrentRecord() const { return _timer; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Runs before the signal is emitted. Both arguments are equal when a report is forced without a
  // change.
  virtual void OnStateChange(TimerState oldState, TimerState newState) {
    (void)oldState;
    (void)newState;
  }

 private:
  ITimerManager* Service() const;
  void UpdateState(bool force);
  void SetState(TimerState state);
  void Report(TimerState oldState, TimerState newState);
  void Subscribe();
  void Unsubscribe();
  void OnRefresh(TimerRefreshEvent e, ITimerInfo* info);

  std::string _timerID;
  TimerState _state = TimerState::Undefined;
  engine::Ref<engine::Object> _timerManagerObject;
  ITimerManager* _timerManager = nullptr;
  ITimerInfo* _timer = nullptr;
  bool _initialized = false;
  bool _subscribed = false;
  std::unique_ptr<StateSignal> _signalOnTimerStateChange;
};

// Acts once per expired, unconsumed timer of one id.
class AConsumeSpecificTimerListener : public engine::Behaviour {
 public:
  const std::string& TimerID() const { return _timerID; }
  void SetTimerID(const std::string& id);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Unsubscribe(); }
  // Has to lead to the record being marked consumed; until then, a later refresh event delivers it
  // again.
  virtual void OnConsume(ITimerInfo* info) = 0;

 private:
  ITimerManager* Service() const;
  void Check();
  void Subscribe(ITimerManager* service);
  void Unsubscribe();
  void OnRefresh(TimerRefreshEvent e, ITimerInfo* info);

  std::string _timerID;
  engine::Ref<engine::Object> _serviceObject;
  ITimerManager* _service = nullptr;
  // The service actually connected to; it can be set before _service, when SetTimerID runs ahead
  // of Start.
  ITimerManager* _subscribedTo = nullptr;
  ITimerInfo* _timer = nullptr;
};

// Acts once per expired, unconsumed timer of any id.
class AConsumeTimersListener : public engine::Behaviour {
 protected:
  void Start() override;
  void OnDestroy() override;
  virtual void OnConsume(ITimerInfo* info) = 0;

 private:
  void OnRefresh(TimerRefreshEvent e, ITimerInfo* info);
  engine::Ref<engine::Object> _serviceObject;
  ITimerManager* _service = nullptr;
};

}  // namespace zindle
