#pragma once
// The black full-screen image that the level manager fades in while one level goes and out while
// the next comes. It catches pointer input only while it is not fully transparent.

#include "core/utility/singleton.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/tween/ease.h"

namespace engine {
class Image;
}

namespace zindle {

class LevelLoadingOverlay : public Singleton<LevelLoadingOverlay> {
 public:
  engine::Ref<engine::Image> BlackOverlay;
  float FadeOutDuration = 0.5f;
  float FadeInDuration = 0.5f;
  engine::Ease FadeEase = engine::Ease::InOutCubic;

  // From the current alpha to alpha over duration seconds of scaled time, one step per frame
  // (the first value is set in the step of the call); then alpha exactly, catching input only
  // above 0. A duration of 0 or less ends in the first step. While the time scale is 0 the fade
  // stands still.
  engine::Routine FadeToAlpha(float alpha, float duration);

 protected:
  // Transparent, and not in the way of input.
  void Initialize() override;
};

}  // namespace zindle
