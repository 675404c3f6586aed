#pragma once
// The single level manager. For now it carries only what the boot and the level requirement read:
// the instance while it exists, whether its start has finished, and the shared current-level-index
// variable, which it sets from the campaign record's saved level ("lvl") once the save data is
// loaded. The level road itself (transitions, stages, completion, restart) comes with it later.
//
// Editor data: _currentLevelIndex, the shared variable the rest of gameplay reads; the manager
// writes it and never creates one of its own.

#include "core/utility/singleton.h"
#include "core/variables/variables.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace zindle {

class LevelManager : public Singleton<LevelManager> {
 public:
  // ---- editor data ----
  engine::Ref<IntVariable> _currentLevelIndex;

  // True once the start routine has ended; the main screen's controller waits for it.
  bool IsInitialized() const { return _isInitialized; }

  // The shared current-level-index variable; null while none is linked.
  IntVariable* CurrentLevelIndex() const { return _currentLevelIndex.Get(); }

  // Before the first frame: starts the start routine.
  void Start() override;

 private:
  // Waits for the save data, publishes the saved level index, then reports itself initialised.
  engine::Routine StartRoutine();

  bool _isInitialized = false;
};

}  // namespace zindle
