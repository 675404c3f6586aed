#pragma once
// A storage as the saving manager sees it: it schedules the save from the record's flag.

#include <string>

#include "core/saving/dirty_flag.h"
#include "platform/signals/delegate.h"

namespace zindle {

// A storage whose saving the saving manager schedules from its record's flag.
class IDataStorageDirty : public virtual IDirtyFlag {
 public:
  using SavingTimeChangeHandler = engine::Delegate<void(IDataStorageDirty*, SavingTime)>;

  virtual void AddOnSavingTimeChangeEvent(SavingTimeChangeHandler handler) = 0;
  virtual void RemoveOnSavingTimeChangeEvent(const SavingTimeChangeHandler& handler) = 0;
  // Saves now, whatever the time given; errors reach the caller.
  virtual void SaveEventHandle(SavingTime savingTime) = 0;
  virtual SavingTime CurrentSavingTime() const = 0;
  // Names the storage in logs.
  virtual const std::string& StorageName() const = 0;
};

}  // namespace zindle
