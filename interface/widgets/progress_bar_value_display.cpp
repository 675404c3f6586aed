/*
 * Shows the bar's current fill when enabled, then rewrites the text on each announced change until
 * disabled.
 */
#include "interface/widgets/progress_bar_value_display.h"

#include <algorithm>

#include "core/variables/numeric_format.h"

namespace zindle {

void ProgressBarValueDisplay::OnEnable() {
  ProgressBarController* bar = ProgressBar.Get();
  if (bar == nullptr) return;
  // Written by hand once, because the signal only reports writes made after connecting.
  SetText(bar->CurrentFill());
  bar->SignalCurrentFloatChanged.Connect(this, &ProgressBarValueDisplay::SetText);
  _listenedBar = bar;
}

void ProgressBarValueDisplay::OnDisable() {
  if (ProgressBarController* bar = _listenedBar.Get()) {
    bar->SignalCurrentFloatChanged.Disconnect(this, &ProgressBarValueDisplay::SetText);
  }
  _listenedBar.Reset();
}

void ProgressBarValueDisplay::SetText(float fill) {
  if (engine::Text* text = Text.Get()) text->SetText(GetValueString(fill));
}

std::string ProgressBarValueDisplay::GetValueString(float fill) const {
  // Also keeps a fill that is not a number from reaching the text.
  const float t = fill > 0.0f ? std::min(fill, 1.0f) : 0.0f;
  // A range of 10 to 20 turns 0.25 into 12.5. A reversed range counts down: 100 to 0 gives 75.
  const float value = RangeMin + (RangeMax - RangeMin) * t;
  return NumericFormat::Format(value, NumberFormat) + Suffix;
}

}  // namespace zindle
