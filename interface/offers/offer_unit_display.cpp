/*
 * Fills a badge with a sprite and a formatted discount; a missing image or text is skipped.
 */
#include "interface/offers/offer_unit_display.h"

#include "gameplay/purchasing/discount_display.h"

namespace zindle {

void SpecialOfferUnitDisplay::Display(const std::string& sprite, int percentDiscount) {
  if (engine::Image* image = UnitImage.Get()) image->SetSprite(sprite);
  if (engine::Text* text = DiscountPercentageDisplay.Get()) text->SetText(DiscountDisplay::PercentText(percentDiscount));
}

}  // namespace zindle
