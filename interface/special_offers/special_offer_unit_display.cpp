/*
 * Writes an offer's sprite and its discount label, such as "-30%" for 30, into the two widgets,
 * skipping one that is not set.
 */
#include "interface/special_offers/special_offer_unit_display.h"

#include <fmt/format.h>

namespace zindle {

std::string DiscountLabel(int percentDiscount) { return fmt::format("-{0}%", percentDiscount); }

void SpecialOfferUnitDisplay::Display(const std::string& sprite, int percentDiscount) {
  if (engine::Image* image = UnitImage.Get()) image->SetSprite(sprite);
  if (engine::Text* text = DiscountPercentageDisplay.Get()) text->SetText(DiscountLabel(percentDiscount));
}

}  // namespace zindle
