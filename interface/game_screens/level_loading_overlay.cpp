/*
 * Fades a black image between two levels, frame by frame in a coroutine. The link passes the level
 * manager's calls on to the overlay, and keeps the same timing without it.
 */
#include "interface/game_screens/level_loading_overlay.h"

#include <glm/common.hpp>

#include "core/util/extension_methods.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"

namespace zindle {

void LevelLoadingOverlay::Initialize() {
  Singleton<LevelLoadingOverlay>::Initialize();
  if (engine::Image* image = BlackOverlay.Get()) {
    ImageExtensionMethods::SetAlpha(image, 0.0f);
    image->SetRaycastTarget(false);
  }
}

engine::Routine LevelLoadingOverlay::FadeToAlpha(float alpha, float duration) {
  engine::Image* image = BlackOverlay.Get();
  // Starting from the present alpha lets a fade begin midway without a jump.
  const float start = image != nullptr ? image->color().a : 0.0f;
  float t = 0.0f;
  while (t < duration) {
    // The ease's period is given in seconds (1), the evaluator takes it as a share of the duration.
    const float eased = engine::Eases::Evaluate(FadeEase, t / duration, 1.0f, 1.0f / duration);
    ImageExtensionMethods::SetAlpha(BlackOverlay.Get(), glm::mix(start, alpha, eased));
    co_await engine::NextFrame{};
    // Added after the wait, so each step counts the time of the frame it has just entered.
    t += engine::Time::deltaTime();
  }
  // The loop's last value usually falls short of the target, so the exact alpha is set here. Input
  // blocking also changes only now: a fade to 1 starts blocking at its end, a fade to 0 stops
  // then.
  if (engine::Image* end = BlackOverlay.Get()) {
    ImageExtensionMethods::SetAlpha(end, alpha);
    end->SetRaycastTarget(alpha > 0.0f);
  }
}

float LevelLoadingOverlayLink::FadeOutDuration() const {
  const LevelLoadingOverlay* overlay = _overlay.Get();
  return overlay != nullptr ? overlay->FadeOutDuration : 0.5f;
}

float LevelLoadingOverlayLink::FadeInDuration() const {
  const LevelLoadingOverlay* overlay = _overlay.Get();
  return overlay != nullptr ? overlay->FadeInDuration : 0.5f;
}

engine::Routine LevelLoadingOverlayLink::FadeToAlpha(float alpha, float duration) {
  if (LevelLoadingOverlay* overlay = _overlay.Get()) {
    co_await overlay->FadeToAlpha(alpha, duration);
  } else if (duration > 0.0f) {
    co_await engine::WaitForSeconds(duration);
  }
}

}  // namespace zindle
