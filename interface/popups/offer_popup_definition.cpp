/*
 * Passes the popup attempt to the special offers service and reports its answer, so a refusal
 * there leaves no popup recorded.
 */
#include "interface/popups/offer_popup_definition.h"

#include "core/game/a_game.h"
#include "meta/offers/a_offers_manager.h"

namespace zindle {

bool SpecialOfferPopupDefinition::TryShowPopupInternal(int) {
  ASpecialOffersManager* offers = AGame::Service<ASpecialOffersManager>();
  return offers != nullptr && offers->TryStartOrShowOffer(SpecialOfferSource::PopUp());
}

}  // namespace zindle
