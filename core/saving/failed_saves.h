#pragma once
// Which storages' last save failed, for the whole process, so the end of a run can tell the player's
// progress was not kept. Every write of a storage file (ADataStorage::SaveData) reports here: a
// write that failed or was refused lists the storage's id, a write that worked takes it off. The
// list holds ids, not storages, so a storage disposed after its failed save (at quit) still counts.
//
// Safe from any thread: saves also run on the storages' workers. The reload reset empties it.

#include <string>
#include <vector>

namespace zindle {

class FailedSaves {
 public:
  // Called with each write's outcome.
  static void Record(const std::string& uniqueSaveID, bool failed);

  // The ids of the storages whose last save failed, in alphabetical order.
  static std::vector<std::string> Ids();

  static void ResetClassState();
};

}  // namespace zindle
