#include "platform/engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas.h"

namespace engine {

float CanvasScaler::CurrentScaleFactor() const {
  if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  if (!(referenceResolution_.x > 0.0f) || !(referenceResolution_.y > 0.0f)) return 1.0f;
  const float w = std::log2(static_cast<float>(Screen::width()) / referenceResolution_.x);
  const float h = std::log2(static_cast<float>(Screen::height()) / referenceResolution_.y);
  const float match = std::clamp(match_, 0.0f, 1.0f);
  return std::exp2(w + (h - w) * match);
}

void CanvasScaler::Apply() {
  Canvas* canvas = GetComponent<Canvas>();
  if (canvas == nullptr) return;
  const float factor = CurrentScaleFactor();
  // The canvas logs a factor it cannot take; a scaler left at one would log it every frame.
  if (factor > 0.0f && std::isfinite(factor) && factor != canvas->scaleFactor()) canvas->SetScaleFactor(factor);
}

}  // namespace engine
