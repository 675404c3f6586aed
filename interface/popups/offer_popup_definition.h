#pragma once
// The special offer after a level: starts a new offer, or shows the active one again, as the offers
// service's gates allow (source PopUp). Without the offers service it does not show.

#include "interface/popups/popup_definition.h"

namespace zindle {

class SpecialOfferPopupDefinition : public PopupDefinition {
 protected:
  bool TryShowPopupInternal(int levelIndex) override;
};

}  // namespace zindle
