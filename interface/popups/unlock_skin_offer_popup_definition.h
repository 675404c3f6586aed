#pragma once
// The offer to unlock the best skin the player can afford, characters before balls: opens
// "UnlockSkinOffer" on it.

#include "interface/popups/popup_definition.h"

namespace zindle {

class UnlockSkinOfferPopupDefinition : public PopupDefinition {
 public:
  static constexpr const char* kWindowID = "UnlockSkinOffer";

 protected:
  bool TryShowPopupInternal(int levelIndex) override;
};

}  // namespace zindle
