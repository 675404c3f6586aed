/*
 * Runs load steps one at a time, with _busy and the queue guarded by _lock. A step gives up its
 * turn through Finish, which calls ProceedWithQueue; without that call _busy stays set and later
 * steps only pile up.
 */
#include "core/saving/loading_utility.h"

#include <exception>

#include "core/reload/domain_reload_handler.h"

namespace zindle {

std::mutex LoadingUtility::_lock;
std::deque<LoadingUtility::Step> LoadingUtility::_queuedAsyncProcesses;
bool LoadingUtility::_busy = false;
std::atomic<int> LoadingUtility::_numProcessesRunning{0};
std::atomic<std::uint64_t> LoadingUtility::_generation{0};

namespace {
const bool kResetLoadingUtility = DomainReloadHandler::RegisterClearOnReload(
    "LoadingUtility::_queuedAsyncProcesses/_numProcessesRunning", [] { LoadingUtility::ResetClassState(); });
}  // namespace

void LoadingUtility::ResetClassState() {
  std::lock_guard lock(_lock);
  // Operations already running hold the old number, so their Finish returns early and cannot take
  // the zeroed count below 0.
  ++_generation;
  _queuedAsyncProcesses.clear();
  _busy = false;
  _numProcessesRunning = 0;
}

void LoadingUtility::StartOrEnqueueAction(Step step) {
  {
    std::lock_guard lock(_lock);
    if (_busy) {
      _queuedAsyncProcesses.push_back(std::move(step));
      return;
    }
    _busy = true;
  }
  // Called outside the lock: a step that finishes at once reaches ProceedWithQueue, which locks
  // the same non-recursive mutex.
  step();
}

void LoadingUtility::ProceedWithQueue() {
  Step next;
  {
    std::lock_guard lock(_lock);
    if (_queuedAsyncProcesses.empty()) {
      _busy = false;
      return;
    }
    // The utility stays busy: the turn passes straight to the next step.
    next = std::move(_queuedAsyncProcesses.front());
    _queuedAsyncProcesses.pop_front();
  }
  next();
}

void LoadingUtility::Finish(std::uint64_t generation, const std::function<void()>& callback) {
  if (!Current(generation)) return;
  --_numProcessesRunning;
  if (callback) {
    try {
      callback();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[LoadingUtility] a load's callback failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("[LoadingUtility] a load's callback failed");
    }
  }
  // Checked again because the callback itself may have reset the state.
  if (Current(generation)) ProceedWithQueue();
}

}  // namespace zindle
