#pragma once
// A scene object that has work to do while the game is loading. The game loader starts the
// routine of every root object of a freshly loaded scene that carries one (when the scene's setup
// asks for it) and fills the bar by the average of their progress until all of them report 1.

#include "platform/engine/routine.h"

namespace zindle {

class IHasLoadingCoroutine {
 public:
  virtual ~IHasLoadingCoroutine() = default;

  // Started by the loader as a routine of its own; the loader does not wait for it to end, only
  // for GetLoadingProgress() to reach 1.
  virtual engine::Routine LoadingCoroutine() = 0;
  // 0 to 1.
  virtual float GetLoadingProgress() const = 0;
};

}  // namespace zindle
