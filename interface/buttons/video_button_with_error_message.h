#pragma once
// A video button that stays pressable when no video is ready: it only dims itself, and when the
// video cannot start it says why with a toast (try again later while the device is online,
// unavailable offline otherwise).

#include <string>

#include "interface/buttons/video_button.h"

namespace zindle {

class VideoButtonWithErrorMessage : public VideoButton {
 public:
  // ---- editor data ----
  // Off: the state is not shown at all.
  bool SetGraphicAlpha = true;

  void OnFailedToStartVideo() override;
  // Alpha 1 or 0.5 on the target canvas group, else on the button's graphic; never switches the
  // button off.
  void SetState(bool ready) override;
  void ShowMessage(const std::string& term) override;
};

}  // namespace zindle
