/*
 * Runs one asynchronous operation per storage at a time and hands its completion to the main
 * thread. StartWorker claims the storage through _threadActive, joins the finished predecessor and
 * starts a thread, which does the work, gives the flag back and posts the completion. That
 * completion carries a weak token, expired by Dispose, to choose between the record and null. The
 * two reader settings are process-wide atomics that MakeReadOptions samples.
 */
#include "core/saving/a_json_data_storage.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "core/saving/i_savable_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"

namespace zindle {

namespace {

std::atomic<bool> g_ignoreMissingTypeInBinder{true};
std::atomic<bool> g_warnAboutMissingMember{false};

// Set once on each thread StartWorker makes and not put back, since the thread ends with that one
// operation.
thread_local bool t_onStorageWorker = false;

const bool kResetJsonStorageSettings = DomainReloadHandler::RegisterClearOnReload(
    "AJsonDataStorage::IgnoreMissingTypeInBinder/WarnAboutMissingMember", [] { AJsonDataStorage::ResetSettings(); });

}  // namespace

std::recursive_mutex& AJsonDataStorage::GlobalJsonSerializerLock() {
  static std::recursive_mutex lock;
  return lock;
}

bool AJsonDataStorage::IgnoreMissingTypeInBinder() { return g_ignoreMissingTypeInBinder.load(); }
void AJsonDataStorage::SetIgnoreMissingTypeInBinder(bool ignore) { g_ignoreMissingTypeInBinder = ignore; }
bool AJsonDataStorage::WarnAboutMissingMember() { return g_warnAboutMissingMember.load(); }
void AJsonDataStorage::SetWarnAboutMissingMember(bool warn) { g_warnAboutMissingMember = warn; }

void AJsonDataStorage::ResetSettings() {
  g_ignoreMissingTypeInBinder = true;
  g_warnAboutMissingMember = false;
}

engine::json::ReadOptions AJsonDataStorage::MakeReadOptions(const ScriptableObjectDictionary* dictionary) {
  engine::json::ReadOptions options;
  options.dictionary = dictionary;
  // The settings are copied here, so a change affects the next read and not one already under way.
  options.skipUnknownTypesInLists = IgnoreMissingTypeInBinder();
  options.errorOnUnknownMember = WarnAboutMissingMember();
  return options;
}

bool AJsonDataStorage::OnStorageWorker() { return t_onStorageWorker; }

AJsonDataStorage::AJsonDataStorage(std::string uniqueSaveID, std::string keyWord, std::string extension)
    : ADataStorage(std::move(uniqueSaveID), std::move(keyWord), std::move(extension)) {}

// Destroying a std::thread that is still joinable terminates the process; after Dispose this join
// finds nothing to do.
AJsonDataStorage::~AJsonDataStorage() { JoinWorker(); }

bool AJsonDataStorage::StartWorker(const char* operation, std::function<void()> work,
                                   std::function<ISavableObject*()> record, SaveCallback callback) {
  if (IsDisposed()) throw std::logic_error(std::string("[JsonDataStorage] ") + operation + " - the storage is disposed");
  // Testing and claiming are one atomic step, so of two simultaneous callers just one goes on.
  if (_threadActive.test_and_set()) return false;
  // The previous worker has given up the flag and is at most finishing its last step.
  JoinWorker();

  std::weak_ptr<int> alive = _alive;
  std::string name = UniqueSaveID();
  try {
    // Announced now, so a frame on the manual clock waits for it rather than running on without.
    engine::MainThreadQueue::Handover handover = engine::MainThreadQueue::Main().Expect();
    // Assigning to a joinable std::thread would terminate the process, hence the join above.
    _worker = std::thread([this, operation, name, alive, work = std::move(work), record = std::move(record),
                           callback = std::move(callback), handover = std::move(handover)]() mutable {
      t_onStorageWorker = true;
      try {
        // An exception leaving a thread's function would end the process. A failure is only
        // logged, so the completion is still posted and the callback cannot tell it from success.
        work();
      } catch (const std::exception& e) {
        engine::Log::Error("[JsonDataStorage] " + std::string(operation) + " of '" + name + "' failed: " + e.what());
      } catch (...) {
        engine::Log::Error("[JsonDataStorage] " + std::string(operation) + " of '" + name + "' failed");
      }
      // From here on the storage may start its next operation; nothing below touches it.
      _threadActive.clear();
      handover.Post(
          [this, alive, record = std::move(record), callback = std::move(callback)] {
            // The storage may be gone by the time this runs, so the token is tested before
            // anything is reached through the captured pointer.
            if (alive.expired()) {
              if (callback) callback(nullptr);
              return;
            }
            OnAsyncCompleted();
            if (callback) callback(record ? record() : nullptr);
          });
    });
  } catch (...) {
    // Reached when the handover or the thread could not be made; with the flag left set, every
    // later call would return false.
    _threadActive.clear();
    throw;
  }
  return true;
}

void AJsonDataStorage::JoinWorker() {
  if (!_worker.joinable()) return;
  if (_worker.get_id() == std::this_thread::get_id()) {
    // Only reachable if a storage's own work disposed it; joining itself would never return.
    throw std::logic_error("[JsonDataStorage] a storage cannot be disposed from its own worker");
  }
  _worker.join();
}

void AJsonDataStorage::Dispose(bool disposing) {
  // The worker uses the storage until it is joined, so this comes first; completions still queued
  // after the reset take the null branch.
  JoinWorker();
  _alive.reset();
  ADataStorage::Dispose(disposing);
}

}  // namespace zindle
