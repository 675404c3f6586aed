#pragma once
// The request to rate the app: shown while the player has not agreed to rate it. The "Rate"
// window closes with true when the player chose to rate; only that sets the saved flag, so any
// other answer lets the popup come again after its cooldown.

#include "interface/popups/popup_definition.h"

namespace zindle {

class RateAppPopupDefinition : public PopupDefinition {
 public:
  static constexpr const char* kWindowID = "Rate";

 protected:
  bool TryShowPopupInternal(int levelIndex) override;
};

}  // namespace zindle
