#pragma once
// A save object with a dirty flag, by which game code says how soon a change must reach the disk.

#include "core/saving/a_save_object.h"
#include "core/saving/dirty_flag.h"
#include "core/saving/i_savable_object.h"
#include "platform/signals/delegate.h"
#include "platform/signals/event.h"

namespace zindle {

// The type through which other parts of the game raise a record's flag.
class ISaveObjectDirty : public virtual ISavableObject, public virtual IDirtyFlag {};

class ASaveObjectDirty : public ASaveObject, public ISaveObjectDirty {
 public:
  using DirtyChangeHandler = engine::Delegate<void(ISaveObjectDirty*, DirtyFlag)>;

  // Raises the flag; a request less urgent than (or as urgent as) the pending one changes nothing.
  // Listeners hear (this, previous flag).
  void SetDirty(DirtyFlag flag) override;
  DirtyFlag GetDirtyFlag() const override { return DirtyFlagValue(); }

  virtual void AddDirtyFlagChangeListener(DirtyChangeHandler listener) { OnDirtyChangeEvent.Add(std::move(listener)); }
  virtual void RemoveDirtyFlagChangeListener(const DirtyChangeHandler& listener) {
    OnDirtyChangeEvent.Remove(listener);
  }

  // Back to NoChange (every save of a dirty storage ends with it); listeners hear the change.
  virtual void ClearDirty();

 protected:
  ASaveObjectDirty() = default;

  // The stored flag.
  virtual DirtyFlag DirtyFlagValue() const = 0;
  virtual void SetDirtyFlagValue(DirtyFlag flag) = 0;

  engine::Event<ISaveObjectDirty*, DirtyFlag> OnDirtyChangeEvent;
};

}  // namespace zindle
