#pragma once
// The level loading overlay as the level manager sees it: the black screen it fades in while one
// level goes and out while the next comes. The interface layer's overlay implements it.

#include "platform/engine/routine.h"

namespace zindle {

class ILevelLoadingOverlay {
 public:
  virtual ~ILevelLoadingOverlay() = default;
  virtual float FadeOutDuration() const = 0;
  virtual float FadeInDuration() const = 0;
  // Ends once the overlay has reached alpha; run inside the manager's transition.
  virtual engine::Routine FadeToAlpha(float alpha, float duration) = 0;
};

}  // namespace zindle
