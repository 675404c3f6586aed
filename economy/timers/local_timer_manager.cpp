/*
 * Keeps timers as shared records in three saved lists, with maps by id for lookup: one for expired
 * timers and one covering both running and paused. A typical change takes the record out of its
 * list, edits it, puts it where it now belongs, saves and then signals, so a listener sees
 * finished state and may call back in. Expiry works from the head of the running list, which has
 * to stay sorted by expiry ticks. Awake loads the file and puts it in order before Update starts
 * polling.
 */
#include "economy/timers/local_timer_manager.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/saving/storage_settings.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/clock.h"
#include "platform/engine/device_time.h"
#include "platform/engine/log.h"

namespace zindle {

namespace ct = engine::clock_ticks;

namespace {
// The device clock's source and offset, and the device-time source, are process state of the
// platform: every run and test starts from the system clock. A program that moves the clock
// sets its offset after the reload reset.
const bool kClockReset = DomainReloadHandler::RegisterClearOnReload("engine::Clock", [] {
  engine::Clock::Reset();
  engine::DeviceTime::Reset();
});
}  // namespace

// ---- ExpiredCallback ----

void ExpiredCallback::Add(Action action) {
  if (!action) return;
  // Actions are compared by equality, so registering the same one twice still gives a single call
  // per expiry.
  if (std::find(_actions.begin(), _actions.end(), action) != _actions.end()) return;
  _actions.push_back(std::move(action));
}

void ExpiredCallback::Remove(const Action& action) {
  auto it = std::find(_actions.begin(), _actions.end(), action);
  if (it == _actions.end()) return;
  // Erasing during an execution would shift later actions down by one and make the index loop in
  // Execute skip one, so the slot is only emptied.
  if (_executing > 0) {
    *it = nullptr;  // compacted when the outermost execution ends
  } else {
    _actions.erase(it);
  }
}

// Executions may nest when an action causes another expiry of the same id; the depth counter lets
// only the outermost one compact the emptied slots.
void ExpiredCallback::Execute(ITimerInfo* info) {
  ++_executing;
  try {
    // An index and a freshly read size are used because an action may add another one, which can
    // reallocate the vector and would invalidate iterators.
    for (std::size_t i = 0; i < _actions.size(); ++i) {
      // The copy keeps the action alive while it runs, even if it removes itself from the list.
      Action a = _actions[i];
      if (a) a(info);
    }
  } catch (...) {
    // The depth must drop on a throw too; otherwise later removals would only empty slots and the
    // list would never be compacted again.
    if (--_executing == 0) std::erase(_actions, nullptr);
    throw;
  }
  if (--_executing == 0) std::erase(_actions, nullptr);
}

int ExpiredCallback::Count() const {
  return static_cast<int>(std::count_if(_actions.begin(), _actions.end(), [](const Action& a) { return bool(a); }));
}

// ---- LocalTimerManager ----

LocalTimerManager::~LocalTimerManager() {
  // The storage exists only once Awake has run.
  if (_storage) _storage->Dispose();
}

ITimerManager::RefreshSignal& LocalTimerManager::OnRefreshSignal() {
  if (!_onRefreshSignal) _onRefreshSignal = std::make_unique<RefreshSignal>();
  return *_onRefreshSignal;
}

// The signal and the storage must exist before Normalize, which rebuilds the id maps from the
// loaded lists and may save.
void LocalTimerManager::Awake() {
  (void)kClockReset;
  AServiceManager<ITimerManager>::Awake();
  OnRefreshSignal();
  _storage = std::make_unique<JsonDataStorageDirty<TimeManagerSO>>(
      UniqueSaveID, StorageSettings::Current()->KeyWord(UniqueSaveID), true, "dat");
  _saveObject = _storage->Data();
  Normalize();
}

void LocalTimerManager::Normalize() {
  // The service relies on unique ids and a sorted running list; a file that breaks either (an
  // older build, a hand edit) is put right once, preferring running over paused over expired.
  bool changed = false;
  std::unordered_set<std::string> seen;
  TimerList running, paused, expired;
  auto take = [&](TimerList& from, bool expiredList) {
    for (auto& r : from) {
      // The first record seen with an id wins, so the order of the three take calls below is what
      // sets the preference between lists.
      if (!r || !seen.insert(r->ID()).second) {
        changed = true;
        continue;
      }
      if (expiredList) {
        expired.push_back(r);
      } else if (r->IsPaused()) {
        // A record goes by its own pause state, not by the list it was found in; one that has to
        // move marks the file as changed.
        if (&from != &_saveObject->PausedTimers) changed = true;
        paused.push_back(r);
      } else {
        if (&from != &_saveObject->RunningTimers) changed = true;
        running.push_back(r);
      }
    }
  };
  take(_saveObject->RunningTimers, false);
  take(_saveObject->PausedTimers, false);
  take(_saveObject->ExpiredTimers, true);
  if (!std::is_sorted(running.begin(), running.end(),
                      [](const TimerRecord& a, const TimerRecord& b) { return a->ExpireTicks() < b->ExpireTicks(); })) {
    // A stable sort keeps timers with equal expiry in their saved order, which is also the order
    // they expire in.
    std::stable_sort(running.begin(), running.end(),
                     [](const TimerRecord& a, const TimerRecord& b) { return a->ExpireTicks() < b->ExpireTicks(); });
    changed = true;
  }
  _saveObject->RunningTimers = std::move(running);
  _saveObject->PausedTimers = std::move(paused);
  _saveObject->ExpiredTimers = std::move(expired);
  // The maps are derived data and are rebuilt here from the lists; from then on each operation
  // that moves a record between active and expired must update both.
  _expiredTimers.clear();
  _activeTimers.clear();
  for (auto& r : _saveObject->ExpiredTimers) _expiredTimers[r->ID()] = r;
  for (auto& r : _saveObject->RunningTimers) _activeTimers[r->ID()] = r;
  for (auto& r : _saveObject->PausedTimers) _activeTimers[r->ID()] = r;
  if (changed) {
    engine::Log::Warning("[LocalTimerManager] the timer file '" + UniqueSaveID + "' was put in order");
    Save();
  }
}

// A negative interval turns polling off, 0 and 1 refresh on each call, and the default of 10
// refreshes on every tenth call.
void LocalTimerManager::Update() {
  if (UpdateInterval < 0) return;
  if (UpdateInterval <= 1) {
    RefreshAll();
    return;
  }
  if (++_frameCounter >= UpdateInterval) {
    _frameCounter = 0;
    RefreshAll();
  }
}

void LocalTimerManager::Dispatch(TimerRefreshEvent e, ITimerInfo* info) {
  if (_onRefreshSignal) _onRefreshSignal->Emit(e, info);
}

void LocalTimerManager::Save() {
  if (!_storage) return;
  try {
    _storage->Save();
  } catch (const std::exception& e) {
    // The change stays in memory and goes out with the next save.
    engine::Log::Error("[LocalTimerManager] Save() - the timer file could not be written: " + std::string(e.what()));
  }
}

// Adds at millisecond precision; the sum saturates before it is clamped, so a huge duration ends
// at the edge of the date range and does not wrap round.
std::int64_t LocalTimerManager::AddSeconds(std::int64_t ticks, double seconds) {
  return ct::ClampToDateRange(ct::SaturatingAdd(ticks, ct::FromSecondsRoundedToMs(seconds)));
}

// The list must already be sorted. Equal expiries go behind those present: inserting 20 into 10,
// 20, 20, 30 puts it just before 30, so ties expire in insertion order.
void LocalTimerManager::SortedInsert(TimerList& list, const TimerRecord& record) {
  auto it = std::upper_bound(list.begin(), list.end(), record->ExpireTicks(),
                             [](std::int64_t t, const TimerRecord& r) { return t < r->ExpireTicks(); });
  list.insert(it, record);
}

TimerRecord LocalTimerManager::Take(TimerList& list, const std::string& id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const TimerRecord& r) { return r->ID() == id; });
  if (it == list.end()) return nullptr;
  // Copied before the erase, so the record outlives its place in the list and can be moved to
  // another one.
  TimerRecord r = *it;
  list.erase(it);
  return r;
}

// Matches by address, not by id. The erase drops the list's share of the record, so callers hold a
// TimerRecord of their own.
bool LocalTimerManager::TakeRecord(TimerList& list, const TimerInfoSO* record) {
  auto it = std::find_if(list.begin(), list.end(), [&](const TimerRecord& r) { return r.get() == record; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Checks only the type: null for another implementation of ITimerInfo or for a null pointer.
// Whether the record is still held by this service is for the caller to check.
TimerInfoSO* LocalTimerManager::Own(const ITimerInfo* info) const {
  auto* record = dynamic_cast<TimerInfoSO*>(const_cast<ITimerInfo*>(info));
  return record;
}

TimerRecord LocalTimerManager::Active(const std::string& id) const {
  auto it = _activeTimers.find(id);
  return it == _activeTimers.end() ? nullptr : it->second;
}

// Has to follow each change of a running timer's expiry. The record is taken out first, so the
// binary search runs over a list that is sorted; a paused record is not in that list and stays
// where it is.
void LocalTimerManager::Resort(const TimerRecord& record) {
  if (TakeRecord(_saveObject->RunningTimers, record.get())) SortedInsert(_saveObject->RunningTimers, record);
}

DateTime LocalTimerManager::GetCurrentLocalDateTime() { return DateTime(engine::Clock::LocalNowTicks(), DateTimeKind::Local); }
DateTime LocalTimerManager::GetCurrentUtcDateTime() { return DateTime(engine::Clock::UtcNowTicks(), DateTimeKind::Utc); }
// Goes through the virtual date call, so a subclass that corrects the local time corrects the
// expiry arithmetic as well.
std::int64_t LocalTimerManager::GetCurrentLocalTicks() { return GetCurrentLocalDateTime().Ticks(); }
std::int64_t LocalTimerManager::GetCurrentUtcTicks() { return GetCurrentUtcDateTime().Ticks(); }

// Starts or restarts a timer. An existing record is reused whatever its state, so pointers handed
// out earlier stay valid and show the new run.
ITimerInfo* LocalTimerManager::CreateTimer(const std::string& id, float duration, std::optional<std::string> param) {
  const std::int64_t expire = AddSeconds(GetCurrentLocalTicks(), duration);
  TimerRecord record = Take(_saveObject->RunningTimers, id);
  if (!record) record = Take(_saveObject->PausedTimers, id);
  if (record) {
    record->SetDuration(duration);
    record->SetParam(std::move(param));
    record->SetExpireTicks(expire);
    // Clearing the pause moment is what makes a paused timer run again, since the record is then
    // put in the running list.
    record->SetPauseTicks(0);
  } else if ((record = Take(_saveObject->ExpiredTimers, id))) {
    record->SetDuration(duration);
    record->SetParam(std::move(param));
    record->SetExpireTicks(expire);
    record->SetPauseTicks(0);
    // A restarted timer needs both flags cleared: Expire refuses a record already marked expired,
    // and a consumed mark would hide its next expiry from GetUnconsumedExpiredTimers.
    record->SetIsExpired(false);
    record->SetIsConsumed(false);
  } else {
    record = std::make_shared<TimerInfoSO>(id, std::move(param), duration, expire);
  }
  SortedInsert(_saveObject->RunningTimers, record);
  _expiredTimers.erase(id);
  _activeTimers[id] = record;
  Save();
  Dispatch(TimerRefreshEvent::Added, record.get());
  return record.get();
}

// The expiry moment is left alone: while paused, the time left is expiry minus pause moment. The
// map of active timers needs no change because it covers paused ones too.
ITimerInfo* LocalTimerManager::PauseRunningTimer(const std::string& id) {
  TimerRecord record = Take(_saveObject->RunningTimers, id);
  if (!record) return nullptr;
  // A zero pause moment would read as "not paused"; the year 1 is never a real now.
  record->SetPauseTicks(std::max<std::int64_t>(1, GetCurrentLocalTicks()));
  _saveObject->PausedTimers.push_back(record);
  Save();
  Dispatch(TimerRefreshEvent::Updated, record.get());
  return record.get();
}

ITimerInfo* LocalTimerManager::UnpauseTimer(const std::string& id) {
  TimerRecord record = Take(_saveObject->PausedTimers, id);
  if (!record) return nullptr;
  // The expiry moves by the time spent paused, so the time left is kept. With expiry 1000, paused
  // at 700 and resumed at 900, the new expiry is 1200, and 300 remain as before.
  const std::int64_t paused = ct::SaturatingSub(GetCurrentLocalTicks(), record->PauseTicks());
  record->SetExpireTicks(ct::ClampToDateRange(ct::SaturatingAdd(record->ExpireTicks(), paused)));
  record->SetPauseTicks(0);
  SortedInsert(_saveObject->RunningTimers, record);
  Save();
  Dispatch(TimerRefreshEvent::Updated, record.get());
  return record.get();
}

bool LocalTimerManager::RemoveTimer(const std::string& id) {
  // An id lives in one list only, so the active lists need a look only when no expired timer was
  // removed.
  if (RemoveExpiredTimer(id)) return true;
  return RemoveActiveTimer(id);
}

bool LocalTimerManager::RemoveActiveTimer(const std::string& id) {
  TimerRecord record = Take(_saveObject->RunningTimers, id);
  if (!record) record = Take(_saveObject->PausedTimers, id);
  if (!record) return false;
  _activeTimers.erase(id);
  Save();
  // The local record keeps the timer alive for this signal after the list and map have let go of
  // it; a listener should not hold on to the pointer.
  Dispatch(TimerRefreshEvent::Disposed, record.get());
  return true;
}

bool LocalTimerManager::RemoveExpiredTimer(const std::string& id) {
  TimerRecord record = Take(_saveObject->ExpiredTimers, id);
  if (!record) return false;
  _expiredTimers.erase(id);
  Save();
  Dispatch(TimerRefreshEvent::Disposed, record.get());
  return true;
}

void LocalTimerManager::ClearAllExpiredTimers() {
  TimerList removed = std::move(_saveObject->ExpiredTimers);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly before it is used
  // again.
  _saveObject->ExpiredTimers.clear();
  _expiredTimers.clear();
  Save();
  // Followers must learn the timers are gone; the list keeps them alive while they hear it.
  for (auto& r : removed) Dispatch(TimerRefreshEvent::Disposed, r.get());
}

void LocalTimerManager::ClearAllActiveTimers() {
  TimerList removed = std::move(_saveObject->RunningTimers);
  for (auto& r : _saveObject->PausedTimers) removed.push_back(r);
  _saveObject->RunningTimers.clear();
  _saveObject->PausedTimers.clear();
  _activeTimers.clear();
  Save();
  for (auto& r : removed) Dispatch(TimerRefreshEvent::Disposed, r.get());
}

void LocalTimerManager::Clear() {
  ClearAllExpiredTimers();
  ClearAllActiveTimers();
}

bool LocalTimerManager::IncreaseActiveTimer(const std::string& id, float s) { return ShiftActiveTimer(id, s); }

bool LocalTimerManager::DecreaseActiveTimer(const std::string& id, float s) { return ShiftActiveTimer(id, -s); }

// Expiry and duration move together, so progress computed from both stays consistent: 30 seconds
// added to a 60 second timer gives duration 90. A shift into the past does not expire the timer
// here; the next refresh does.
bool LocalTimerManager::ShiftActiveTimer(const std::string& id, float s) {
  TimerRecord r = Active(id);
  if (!r) return false;
  r->SetExpireTicks(AddSeconds(r->ExpireTicks(), s));
  r->SetDuration(r->Duration() + s);
  Resort(r);
  Save();
  Dispatch(TimerRefreshEvent::Updated, r.get());
  return true;
}

bool LocalTimerManager::ChangeActiveTimerDuration(const std::string& id, float d) {
  TimerRecord r = Active(id);
  if (!r) return false;
  // A paused timer counts from its pause moment, so it keeps exactly the new duration.
  const std::int64_t from = r->IsPaused() ? r->PauseTicks() : GetCurrentLocalTicks();
  r->SetExpireTicks(AddSeconds(from, d));
  r->SetDuration(d);
  Resort(r);
  Save();
  Dispatch(TimerRefreshEvent::Updated, r.get());
  return true;
}

bool LocalTimerManager::ChangeActiveTimerParam(const std::string& id, std::optional<std::string> p) {
  TimerRecord r = Active(id);
  if (!r) return false;
  r->SetParam(std::move(p));
  Save();
  Dispatch(TimerRefreshEvent::Updated, r.get());
  return true;
}

bool LocalTimerManager::ExpireRunningTimer(const std::string& id, bool expireImmediately) {
  TimerRecord r = Active(id);
  if (!r || r->IsPaused()) return false;
  r->SetExpireTicks(GetCurrentLocalTicks());
  Resort(r);
  // Makes the next Update refresh at once instead of waiting out the interval, which matters when
  // the caller did not ask for immediate expiry.
  _frameCounter = UpdateInterval;
  if (expireImmediately) Expire(r, 0);
  Save();
  return true;
}

bool LocalTimerManager::ExpirePausedTimer(const std::string& id, bool unpause, bool expireImmediately) {
  TimerRecord r = Active(id);
  if (!r || !r->IsPaused()) return false;
  if (unpause) {
    // Resuming moves the expiry later by the paused time, but ExpireRunningTimer then overwrites
    // it with the current time.
    UnpauseTimer(id);
    ExpireRunningTimer(id, expireImmediately);
    return true;
  }
  const std::int64_t now = std::max<std::int64_t>(1, GetCurrentLocalTicks());
  // Equal expiry and pause moments leave zero time while the timer stays paused. When it is
  // resumed later, its expiry becomes that moment, so the next refresh expires it.
  r->SetExpireTicks(now);
  r->SetPauseTicks(now);
  Save();
  Dispatch(TimerRefreshEvent::Updated, r.get());
  return true;
}

bool LocalTimerManager::ExpireActiveTimer(const std::string& id, bool unpause, bool expireImmediately) {
  if (ExpireRunningTimer(id, expireImmediately)) return true;
  return ExpirePausedTimer(id, unpause, expireImmediately);
}

void LocalTimerManager::SetAllExpired() {
  const std::int64_t now = GetCurrentLocalTicks();
  // Giving each running timer the same expiry keeps the list sorted without a new sort, and they
  // expire in their present order. Paused timers are untouched.
  for (auto& r : _saveObject->RunningTimers) r->SetExpireTicks(now);
  RefreshAll();
}

// Moves a due timer from running to expired and notifies; it returns false and changes nothing
// when the timer is not due. It does not save, so callers do that afterwards, once for a whole
// batch.
bool LocalTimerManager::Expire(const TimerRecord& record, std::uint64_t pass) {
  if (!record || record->IsPaused() || record->IsExpired()) return false;
  if (record->ExpireTicks() > GetCurrentLocalTicks()) return false;
  // Only a record of the running list can expire; anything else is left as it is.
  if (!TakeRecord(_saveObject->RunningTimers, record.get())) return false;
  // Flags, maps and lists are all updated before anyone is told, so a listener may restart or
  // remove this timer straight away.
  record->SetIsExpired(true);
  record->_expiredInPass = pass;
  _expiredTimers[record->ID()] = record;
  _activeTimers.erase(record->ID());
  _saveObject->ExpiredTimers.push_back(record);
  Dispatch(TimerRefreshEvent::Expired, record.get());
  // Looked up after the signal, so an action registered by a signal listener is still found.
  // Entries of this map are not erased, so actions may register for other ids while this one
  // executes.
  auto it = _callbacks.find(record->ID());
  if (it != _callbacks.end()) it->second.Execute(record.get());
  return true;
}

bool LocalTimerManager::RefreshTimerInfo(ITimerInfo* info) {
  TimerInfoSO* own = Own(info);
  if (own == nullptr) return false;
  // An expired record counts as success without another signal; the result means expired, not
  // newly expired.
  if (own->IsExpired()) return true;
  TimerRecord active = Active(own->ID());
  // Rejects a record that was removed, or whose id now belongs to a different record.
  if (!active || active.get() != own) return false;
  if (!Expire(active, 0)) return false;
  Save();
  return true;
}

void LocalTimerManager::RefreshAll() {
  if (_saveObject == nullptr) return;
  // Passes count from 1, which leaves 0 free for single tests made outside a pass.
  const std::uint64_t pass = ++_passCounter;
  bool any = false;
  while (!_saveObject->RunningTimers.empty()) {
    // A copy, not a reference into the list: Expire erases the list's entry and still needs the
    // record afterwards.
    TimerRecord head = _saveObject->RunningTimers.front();
    // Restarted by a listener during this very pass: it waits for the next one.
    if (head->_expiredInPass == pass) break;
    // The list is sorted, so the first timer that is not due ends the pass; a pass with nothing
    // due costs a single comparison.
    if (!Expire(head, pass)) break;
    any = true;
  }
  if (any) {
    Dispatch(TimerRefreshEvent::GlobalRefresh, nullptr);
    Save();
  }
}

ITimerInfo* LocalTimerManager::GetTimerInfo(const std::string& id) {
  if (TimerRecord r = Active(id)) {
    // The timer may expire right here, with its listeners run, so the returned info can already be
    // in the expired state.
    RefreshTimerInfo(r.get());
    return r.get();
  }
  return GetExpiredTimerInfo(id);
}

ITimerInfo* LocalTimerManager::GetActiveTimerInfo(const std::string& id) {
  TimerRecord r = Active(id);
  if (!r) return nullptr;
  RefreshTimerInfo(r.get());
  return r.get();
}

ITimerInfo* LocalTimerManager::GetExpiredTimerInfo(const std::string& id) {
  auto it = _expiredTimers.find(id);
  return it == _expiredTimers.end() ? nullptr : it->second.get();
}

void LocalTimerManager::GetUnconsumedExpiredTimers(const std::function<void(ITimerInfo*)>& callbackAction) {
  if (!callbackAction) return;
  TimerList& list = _saveObject->ExpiredTimers;
  std::size_t i = 0;
  while (i < list.size()) {
    // Holding the record keeps it alive if the callback removes it. In that case the next one
    // slides into its index: with A, B, C and A removed, index 0 is visited again and gives B.
    TimerRecord current = list[i];
    if (!current->IsConsumed()) callbackAction(current.get());
    // A callback may remove records; go on after wherever the current one now stands.
    auto it = std::find(list.begin(), list.end(), current);
    i = it != list.end() ? static_cast<std::size_t>(it - list.begin()) + 1 : i;
  }
}

// Sends no signal. The mark lasts until the timer is removed or restarted.
bool LocalTimerManager::MarkConsumed(const std::string& id) {
  auto it = _expiredTimers.find(id);
  if (it == _expiredTimers.end()) return false;
  it->second->SetIsConsumed(true);
  Save();
  return true;
}

bool LocalTimerManager::GetRemainingTicks(const ITimerInfo* info, std::int64_t& remainingTicks) {
  const TimerInfoSO* r = Own(info);
  if (r == nullptr) {
    remainingTicks = std::numeric_limits<std::int64_t>::max();
    return false;
  }
  // A paused timer's time is frozen at its pause moment; any other is measured against now, and
  // the result is negative once it is overdue.
  remainingTicks = r->IsPaused() ? ct::SaturatingSub(r->ExpireTicks(), r->PauseTicks())
                                 : ct::SaturatingSub(r->ExpireTicks(), GetCurrentLocalTicks());
  return true;
}

// Looks at active timers only, so an expired id fails here, while the overload taking an info
// still answers for an expired record.
bool LocalTimerManager::GetRemainingTicks(const std::string& id, std::int64_t& remainingTicks) {
  TimerRecord r = Active(id);
  if (!r) {
    remainingTicks = std::numeric_limits<std::int64_t>::max();
    return false;
  }
  return GetRemainingTicks(r.get(), remainingTicks);
}

bool LocalTimerManager::GetRemainingTimeSpan(const std::string& id, TimeSpan& span) {
  std::int64_t ticks = 0;
  if (!GetRemainingTicks(id, ticks)) {
    // Failure gives a zero span here but the largest tick value in the tick calls, so callers
    // should go by the returned flag.
    span = TimeSpan::Zero();
    return false;
  }
  span = TimeSpan(ticks);
  return true;
}

bool LocalTimerManager::GetRemainingTimeSpan(const ITimerInfo* info, TimeSpan& span) {
  std::int64_t ticks = 0;
  if (!GetRemainingTicks(info, ticks)) {
    span = TimeSpan::Zero();
    return false;
  }
  span = TimeSpan(ticks);
  return true;
}

// Not a plain read: refreshing first may expire timers, run listeners and save, which keeps the
// answer current between polls.
bool LocalTimerManager::IsTimerActive(const std::string& id) {
  RefreshAll();
  return _activeTimers.count(id) > 0;
}
bool LocalTimerManager::IsTimerRunning(const std::string& id) {
  RefreshAll();
  TimerRecord r = Active(id);
  return r && !r->IsPaused();
}
bool LocalTimerManager::IsTimerPaused(const std::string& id) {
  RefreshAll();
  TimerRecord r = Active(id);
  return r && r->IsPaused();
}
bool LocalTimerManager::IsTimerExpired(const std::string& id) {
  RefreshAll();
  return _expiredTimers.count(id) > 0;
}
// Needs no refresh, since expiry only moves an id from one map to the other.
bool LocalTimerManager::IsTimerDefined(const std::string& id) const {
  return _activeTimers.count(id) > 0 || _expiredTimers.count(id) > 0;
}

namespace {
// Appends without clearing, so results from several lists can be gathered in one vector. The
// pointers do not keep the timers alive.
void WithPrefix(const TimerList& list, const std::string& prefix, std::vector<ITimerInfo*>& dest) {
  for (const auto& r : list) {
    if (r->ID().starts_with(prefix)) dest.push_back(r.get());
  }
}
}  // namespace

std::vector<ITimerInfo*>& LocalTimerManager::GetRunningTimersWithPrefix(const std::string& prefix,
                                                                         std::vector<ITimerInfo*>& destList) {
  WithPrefix(_saveObject->RunningTimers, prefix, destList);
  return destList;
}
std::vector<ITimerInfo*>& LocalTimerManager::GetExpiredTimersWithPrefix(const std::string& prefix,
                                                                         std::vector<ITimerInfo*>& destList) {
  WithPrefix(_saveObject->ExpiredTimers, prefix, destList);
  return destList;
}
std::vector<ITimerInfo*>& LocalTimerManager::GetTimersWithPrefix(const std::string& prefix,
                                                                  std::vector<ITimerInfo*>& destList) {
  WithPrefix(_saveObject->RunningTimers, prefix, destList);
  WithPrefix(_saveObject->ExpiredTimers, prefix, destList);
  return destList;
}

void LocalTimerManager::AddExpiredTimerListener(const std::string& id, ExpiredCallback::Action action) {
  // The id needs no timer yet, and the action stays registered across expiry, removal and restart
  // until it is removed itself.
  _callbacks[id].Add(std::move(action));
}

void LocalTimerManager::RemoveExpiredTimerListener(const std::string& id, const ExpiredCallback::Action& action) {
  auto it = _callbacks.find(id);
  if (it != _callbacks.end()) it->second.Remove(action);
}

TimeSpan TimerUtils::GetExpirationDurationForHour(const DateTime& currentTime, int hour) {
  const TimeSpan h(static_cast<std::int64_t>(std::clamp(hour, 0, 24)) * TimeSpan::TicksPerHour);
  const TimeSpan t = currentTime.TimeOfDay();
  // At exactly the hour the result is zero, not a full day. At 14:30 with hour 18 it is 3:30.
  if (t <= h) return h - t;
  // The hour has passed today, so the rest of the day is added to it: at 20:00 with hour 6, 4 plus
  // 6 gives 10 hours.
  return TimeSpan(TimeSpan::TicksPerDay) - t + h;
}

}  // namespace zindle
