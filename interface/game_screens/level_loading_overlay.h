#pragma once
// The black full-screen image that the level manager fades in while one level goes and out while
// the next comes. It catches pointer input only while it is not fully transparent.

#include "core/util/singleton.h"
#include "gameplay/level_manager/level_loading_overlay_link.h"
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

// The overlay as the level manager sees it. The overlay may go before the manager: then the
// durations are the defaults and a fade is a plain wait of its duration.
class LevelLoadingOverlayLink final : public ILevelLoadingOverlay {
 public:
  explicit LevelLoadingOverlayLink(LevelLoadingOverlay* overlay) : _overlay(overlay) {}
  float FadeOutDuration() const override;
  float FadeInDuration() const override;
  engine::Routine FadeToAlpha(float alpha, float duration) override;

 private:
  engine::Ref<LevelLoadingOverlay> _overlay;
};

}  // namespace zindle
