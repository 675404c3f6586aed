#pragma once
// What the screen manager needs of a screen transition: told when the old screen closes and when
// the new one has loaded, it then animates the change. Each routine here is stepped by its runner
// once per frame.

#include "platform/engine/routine.h"

namespace zindle {

class ScreenDetail;

class IScreenTransition {
 public:
  virtual ~IScreenTransition() = default;
  virtual engine::Routine OnOldScreenClosing(ScreenDetail* screenDetail) = 0;
  virtual engine::Routine OnNewScreenLoaded(ScreenDetail* screenDetail) = 0;
  virtual void EnableTransitionOverlay() = 0;
  // True: the old screen is disposed before the animation runs; false: after it.
  virtual bool DisposeOldScreenBeforeAnimation() const = 0;
  virtual engine::Routine Animate(bool deactivateOnComplete) = 0;
};

}  // namespace zindle
