/*
 * Asks the special offers service to start or show an offer, and returns false when the service is
 * absent.
 */
#include "interface/popups/special_offer_popup_definition.h"

#include "core/game/a_game.h"
#include "meta/special_offers/a_special_offers_manager.h"

namespace zindle {

bool SpecialOfferPopupDefinition::TryShowPopupInternal(int) {
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  return offers != nullptr && offers->TryStartOrShowOffer(SpecialOfferSource::PopUp());
}

}  // namespace zindle
