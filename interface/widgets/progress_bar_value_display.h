#pragma once
// A progress bar's value as text: the fill (kept within 0 to 1) mapped onto RangeMin..RangeMax,
// written with NumberFormat (a numeric format such as "0" or "0.0", rounding half away from zero)
// and followed by Suffix. With the defaults a fill of 0.456 reads "46%". It follows the bar while
// enabled.

#include <string>

#include "interface/widgets/progress_bar_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"

namespace zindle {

class ProgressBarValueDisplay : public engine::Behaviour {
 public:
  // ---- editor data ----
  engine::Ref<ProgressBarController> ProgressBar;
  engine::Ref<engine::Text> Text;
  float RangeMin = 0.0f;
  float RangeMax = 100.0f;
  std::string NumberFormat = "0";
  std::string Suffix = "%";

  void OnEnable() override;
  void OnDisable() override;

  void SetText(float fill);
  std::string GetValueString(float fill) const;

 private:
  // The bar listened to, so that the right one is left even if ProgressBar changed meanwhile.
  engine::Ref<ProgressBarController> _listenedBar;
};

}  // namespace zindle
