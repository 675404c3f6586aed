/*
 * Spreads one progress fraction over the text, the fill image and the spark, skipping whichever of
 * them is unset. Start pushes 0 through the same path as later updates.
 */
#include "core/loader/loader_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/rect.h"
#include "platform/engine/transform.h"

namespace zindle {

namespace {
// A fraction that is not a number shows as nothing done rather than reaching an integer cast.
float Clamp01(float value) {
  // std::clamp would hand a NaN straight back, since both of its comparisons are false.
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, 0.0f, 1.0f);
}
}  // namespace

void LoaderDisplay::Start() { SetPercentage(0.0f); }

void LoaderDisplay::SetPercentage(float percentage) {
  if (engine::Text* text = LoadPercentageText.Get()) {
    // The cast truncates, so 0.999 shows as "99%" and "100%" appears only at a full 1.
    const int whole = static_cast<int>(Clamp01(percentage) * 100.0f);
    text->SetText(std::to_string(whole) + "%");
  }
  if (engine::Image* image = ImageLoading.Get()) image->SetFillAmount(percentage);
  SetSparkPosition(percentage);
}

void LoaderDisplay::SetSparkPosition(float t) {
  engine::RectTransform* bar = RectTransfromLoadingBar.Get();
  engine::RectTransform* spark = RectTransformSpark.Get();
  if (bar == nullptr || spark == nullptr) return;
  const engine::Rect rect = bar->rect();
  const float left = rect.x;
  const float right = rect.x + rect.width;
  // With a left edge of -200 and a width of 400, t = 0.25 gives x = -100.
  const float x = left + (right - left) * Clamp01(t);
  engine::Transform* transform = spark->GetTransform();
  const glm::vec3 position = transform->localPosition();
  transform->SetLocalPosition({x, position.y, position.z});
}

}  // namespace zindle
