/*
 * Keeps one mutex-guarded set of storage ids, which Record updates, Ids copies out and a domain
 * reload empties.
 */
#include "core/saving/failed_saves.h"

#include <mutex>
#include <set>

#include "core/reload/domain_reload_handler.h"

namespace zindle {

namespace {

std::mutex g_failedSavesLock;
std::set<std::string> g_failedSaveIds;

const bool kResetFailedSaves =
    DomainReloadHandler::RegisterClearOnReload("FailedSaves::_failed", [] { FailedSaves::ResetClassState(); });

}  // namespace

void FailedSaves::Record(const std::string& uniqueSaveID, bool failed) {
  std::lock_guard lock(g_failedSavesLock);
  if (failed) {
    // Repeated failures of one id stay a single entry, and erasing an id that was not listed does
    // nothing.
    g_failedSaveIds.insert(uniqueSaveID);
  } else {
    g_failedSaveIds.erase(uniqueSaveID);
  }
}

std::vector<std::string> FailedSaves::Ids() {
  std::lock_guard lock(g_failedSavesLock);
  // Copied while the lock is held, so later saves do not alter the caller's list.
  return {g_failedSaveIds.begin(), g_failedSaveIds.end()};
}

void FailedSaves::ResetClassState() {
  std::lock_guard lock(g_failedSavesLock);
  g_failedSaveIds.clear();
}

}  // namespace zindle
