/*
 * Forwards fill amount and colour to the referenced image, and does nothing while there is none.
 */
#include "view/progress/basic_progress_bar_view.h"

#include "platform/engine/ui/image.h"

namespace zindle {

void BasicProgressBarView::SetFill(float fill) {
  if (engine::Image* image = FillImage.Get()) image->SetFillAmount(fill);
}

void BasicProgressBarView::SetFillColor(const glm::vec4& color) {
  if (engine::Image* image = FillImage.Get()) image->SetColor(color);
}

}  // namespace zindle
