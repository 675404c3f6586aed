/*
 * Mirrors one record of the timer service as a TimerState and tells listeners when it changes.
 * Commands such as StartTimer or AddTime only go to the service; their effect comes back through
 * OnRefresh, where UpdateState derives the state and SetState stores it, adjusts the subscription
 * and reports. Awake has to run first, since it finds the service. The two listener classes
 * further down use the same liveness check and hand expired, unconsumed records to OnConsume.
 */
#include "economy/timers/timer_controller.h"

#include <limits>

#include "core/game/a_game.h"
#include "core/util/date_time_helper.h"

namespace zindle {

namespace {
// The service as an engine object, so a reference to it reads empty once it is destroyed.
ITimerManager* Lookup(engine::Ref<engine::Object>& ref) {
  // A service that is no engine object gives null in this cast, so the reference stays empty and
  // Alive answers null for it even though a pointer is returned.
  ITimerManager* service = AGame::Service<ITimerManager>();
  ref = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(service));
  return service;
}
ITimerManager* Alive(const engine::Ref<engine::Object>& ref, ITimerManager* service) {
  // A raw pointer cannot show that its object is gone, so the reference decides whether it may be
  // used.
  return ref.Get() != nullptr ? service : nullptr;
}
}  // namespace

BaseTimerController::~BaseTimerController() = default;

ITimerManager* BaseTimerController::Service() const { return Alive(_timerManagerObject, _timerManager); }

BaseTimerController::StateSignal& BaseTimerController::SignalOnTimerStateChange() {
  if (!_signalOnTimerStateChange) _signalOnTimerStateChange = std::make_unique<StateSignal>();
  return *_signalOnTimerStateChange;
}

void BaseTimerController::Awake() { _timerManager = Lookup(_timerManagerObject); }

void BaseTimerController::Start() {
  if (_timerID.empty()) {
    if (_signalOnTimerStateChange) _signalOnTimerStateChange->Emit(TimerState::Undefined);
  } else {
    _timer = nullptr;
    UpdateState(true);
  }
  _initialized = true;
}

void BaseTimerController::OnEnable() {
  // An enable before Start is left to Start. A later one restores what OnDisable cleared, which
  // works because ClearController keeps the id.
  if (!_initialized) return;
  _timer = nullptr;
  UpdateState(true);
}

void BaseTimerController::OnDisable() { ClearController(); }

void BaseTimerController::OnDestroy() { Unsubscribe(); }

void BaseTimerController::ClearController() {
  const TimerState old = _state;
  _timer = nullptr;
  // State and subscription are settled before the report, so a listener that reads State() in its
  // callback sees the finished reset.
  _state = TimerState::Undefined;
  Unsubscribe();
  Report(old, TimerState::Undefined);
}

void BaseTimerController::SetTimerID(const std::string& id) {
  // Dropped before UpdateState, which would otherwise take the state from the old timer's record
  // and not look up the new id.
  _timer = nullptr;
  _timerID = id;
  UpdateState(true);
}

void BaseTimerController::RestartController() {
  _timer = nullptr;
  UpdateState(true);
}

std::optional<std::string> BaseTimerController::TimerParam() const {
  return _timer != nullptr && Service() != nullptr ? _timer->Param() : std::nullopt;
}

void BaseTimerController::UpdateState(bool force) {
  // Records belong to the service: once it is gone, so is the record.
  if (_timerManagerObject.Get() == nullptr) _timer = nullptr;
  TimerState next;
  if (_timer != nullptr) {
    // Expired is tested first because the two flags are independent: a record that is both expired
    // and paused counts as Expired.
    next = _timer->IsExpired() ? TimerState::Expired : _timer->IsPaused() ? TimerState::Paused : TimerState::Running;
  } else if (_timerID.empty()) {
    next = TimerState::Undefined;
  } else {
    ITimerManager* service = Service();
    if (service == nullptr) return;
    ITimerInfo* info = service->GetTimerInfo(_timerID);
    if (info == nullptr) {
      next = TimerState::NotRunning;
    } else {
      _timer = info;
      UpdateState(false);
      return;
    }
  }
  if (next != _state) {
    SetState(next);
  } else if (force) {
    // Old and new are equal here, for instance Running and Running after time was added: the state
    // is the same, but listeners get the chance to read the remaining time again.
    Report(next, next);
  }
}

void BaseTimerController::SetState(TimerState state) {
  const TimerState old = _state;
  _state = state;
  // The subscription follows the Undefined boundary. NotRunning stays subscribed, since OnRefresh
  // is how a timer created later under this id is noticed.
  if (state == TimerState::Undefined) {
    Unsubscribe();
  } else if (old == TimerState::Undefined) {
    Subscribe();
  }
  Report(old, state);
}

void BaseTimerController::Report(TimerState oldState, TimerState newState) {
  OnStateChange(oldState, newState);
  if (_signalOnTimerStateChange) _signalOnTimerStateChange->Emit(newState);
}

void BaseTimerController::Subscribe() {
  if (_subscribed) return;
  ITimerManager* service = Service();
  if (service == nullptr) return;
  service->OnRefreshSignal().Connect(this, &BaseTimerController::OnRefresh);
  _subscribed = true;
}

void BaseTimerController::Unsubscribe() {
  if (!_subscribed) return;
  if (ITimerManager* service = Service()) service->OnRefreshSignal().Disconnect(this, &BaseTimerController::OnRefresh);
  _subscribed = false;
}

void BaseTimerController::OnRefresh(TimerRefreshEvent e, ITimerInfo* info) {
  if (info == nullptr) return;
  // Events of other timers arrive here too, so the held record is matched by address first.
  // Disposed drops it and looks the id up again, ending in NotRunning if there is none; Updated
  // forces a report, as the time may have changed while the state did not.
  if (info == _timer) {
    if (e == TimerRefreshEvent::Disposed) _timer = nullptr;
    UpdateState(e == TimerRefreshEvent::Updated);
    return;
  }
  // No record is held in this state, so the match is by id. A disposed record is going away and
  // must not be adopted.
  if (_state == TimerState::NotRunning) {
    if (e == TimerRefreshEvent::Disposed) return;
    if (info->ID() == _timerID) {
      _timer = info;
      UpdateState(false);
    }
    return;
  }
  // A timer started again under the same id can come as a new record. Example: an expired record
  // of "boost" is held, Added brings a running "boost", and the state goes from Expired to
  // Running.
  if (e == TimerRefreshEvent::Added && _timer != nullptr && info->ID() == _timer->ID()) {
    _timer = info;
    UpdateState(false);
  }
}

void BaseTimerController::StartTimer(float seconds, std::optional<std::string> param) {
  if (ITimerManager* s = Service(); s && !_timerID.empty()) s->CreateTimer(_timerID, seconds, std::move(param));
}
void BaseTimerController::StartTimer(double seconds, std::optional<std::string> param) {
  // Single precision holds whole seconds exactly up to 16,777,216, about 194 days; 16,777,217
  // already becomes 16,777,216.
  StartTimer(static_cast<float>(seconds), std::move(param));
}
void BaseTimerController::AddTime(float s) {
  if (ITimerManager* m = Service(); m && !_timerID.empty()) m->IncreaseActiveTimer(_timerID, s);
}
void BaseTimerController::RemoveTime(float s) {
  if (ITimerManager* m = Service(); m && !_timerID.empty()) m->DecreaseActiveTimer(_timerID, s);
}
void BaseTimerController::ExpireTimer(bool unpause, bool expireImmediately) {
  if (ITimerManager* m = Service(); m && !_timerID.empty()) m->ExpireActiveTimer(_timerID, unpause, expireImmediately);
}
void BaseTimerController::RemoveTimer() {
  if (ITimerManager* m = Service(); m && !_timerID.empty()) m->RemoveTimer(_timerID);
}
void BaseTimerController::RemoveRunningTimer() {
  if (ITimerManager* m = Service(); m && !_timerID.empty()) m->RemoveActiveTimer(_timerID);
}
void BaseTimerController::RemoveExpiredTimer() {
  if (ITimerManager* m = Service(); m && !_timerID.empty()) m->RemoveExpiredTimer(_timerID);
}
bool BaseTimerController::PauseIfRunning() {
  ITimerManager* m = Service();
  return m != nullptr && m->PauseRunningTimer(_timerID) != nullptr;
}
bool BaseTimerController::Unpause() {
  ITimerManager* m = Service();
  return m != nullptr && m->UnpauseTimer(_timerID) != nullptr;
}
bool BaseTimerController::TogglePause() {
  // The result tells whether the timer is now paused, not whether the call worked: leaving Paused
  // answers false whatever Unpause returns.
  if (_state == TimerState::Paused) {
    Unpause();
    return false;
  }
  return PauseIfRunning();
}

TimeSpan BaseTimerController::GetRemainingTimeSpan() {
  ITimerManager* m = Service();
  TimeSpan span;
  if (m == nullptr || !m->GetRemainingTimeSpan(_timer, span)) return TimeSpan::MaxValue();
  return span;
}
std::int64_t BaseTimerController::GetRemainingTicks() {
  ITimerManager* m = Service();
  std::int64_t ticks = 0;
  if (m == nullptr || !m->GetRemainingTicks(_timer, ticks)) return std::numeric_limits<std::int64_t>::max();
  return ticks;
}
double BaseTimerController::GetRemainingTime() {
  ITimerManager* m = Service();
  TimeSpan span;
  if (m == nullptr || !m->GetRemainingTimeSpan(_timer, span)) return std::numeric_limits<double>::max();
  return span.TotalSeconds();
}
DateTime BaseTimerController::GetCurrentLocalDateTime() {
  ITimerManager* m = Service();
  return m != nullptr ? m->GetCurrentLocalDateTime() : DateTime();
}
DateTime BaseTimerController::GetCurrentUtcDateTime() {
  ITimerManager* m = Service();
  return m != nullptr ? m->GetCurrentUtcDateTime() : DateTime();
}
std::string BaseTimerController::GetTime() {
  if (_state != TimerState::Running) return "Timer not running";
  return "Remaining " + DateTimeHelper::TimeSpanToStringRelevantValues(GetRemainingTimeSpan(), "");
}

// ---- AConsumeSpecificTimerListener ----

ITimerManager* AConsumeSpecificTimerListener::Service() const { return Alive(_serviceObject, _service); }

void AConsumeSpecificTimerListener::Start() {
  _service = Lookup(_serviceObject);
  // Repeated for an id set before Start: Check had no service then and returned early.
  SetTimerID(_timerID);
}

void AConsumeSpecificTimerListener::SetTimerID(const std::string& id) {
  if (id.empty()) {
    _timerID.clear();
    Unsubscribe();
    return;
  }
  _timerID = id;
  Subscribe(AGame::Service<ITimerManager>());
  Check();
}

void AConsumeSpecificTimerListener::Check() {
  ITimerManager* s = Service();
  if (s == nullptr) return;
  if (_timer == nullptr) _timer = s->GetTimerInfo(_timerID);
  if (_timer == nullptr) return;
  s->RefreshTimerInfo(_timer);
  if (_timer->IsExpired() && !_timer->IsConsumed()) OnConsume(_timer);
}

void AConsumeSpecificTimerListener::OnEnable() {
  if (!_timerID.empty()) Subscribe(Service());
}
void AConsumeSpecificTimerListener::OnDisable() { Unsubscribe(); }

void AConsumeSpecificTimerListener::Subscribe(ITimerManager* service) {
  if (service == nullptr || _subscribedTo == service) return;
  Unsubscribe();
  service->OnRefreshSignal().Connect(this, &AConsumeSpecificTimerListener::OnRefresh);
  _subscribedTo = service;
}

// Two tests can vouch for the old pointer. Before Start the own reference is empty, so only the
// registered service can match; after a change of service only the own reference can. If neither
// does, the pointer is just forgotten.
void AConsumeSpecificTimerListener::Unsubscribe() {
  if (_subscribedTo == nullptr) return;
  // Only while the service is still there.
  if (AGame::Service<ITimerManager>() == _subscribedTo || Service() == _subscribedTo) {
    _subscribedTo->OnRefreshSignal().Disconnect(this, &AConsumeSpecificTimerListener::OnRefresh);
  }
  _subscribedTo = nullptr;
}

void AConsumeSpecificTimerListener::OnRefresh(TimerRefreshEvent e, ITimerInfo* info) {
  if (info == nullptr) return;
  if (e == TimerRefreshEvent::Disposed) {
    if (info == _timer) _timer = nullptr;
    return;
  }
  if (info->IsExpired() && !info->IsConsumed() && info->ID() == _timerID) OnConsume(info);
}

// ---- AConsumeTimersListener ----

void AConsumeTimersListener::Start() {
  _service = Lookup(_serviceObject);
  if (_service == nullptr) return;
  _service->OnRefreshSignal().Connect(this, &AConsumeTimersListener::OnRefresh);
  // The order matters: the signal is connected first, so expiries announced during RefreshAll
  // arrive here; the sweep then hands over unconsumed records that had expired earlier.
  _service->RefreshAll();
  _service->GetUnconsumedExpiredTimers([this](ITimerInfo* info) { OnConsume(info); });
}

void AConsumeTimersListener::OnDestroy() {
  if (ITimerManager* s = Alive(_serviceObject, _service)) s->OnRefreshSignal().Disconnect(this, &AConsumeTimersListener::OnRefresh);
}

void AConsumeTimersListener::OnRefresh(TimerRefreshEvent e, ITimerInfo* info) {
  (void)e;
  if (info != nullptr && info->IsExpired() && !info->IsConsumed()) OnConsume(info);
}

}  // namespace zindle
