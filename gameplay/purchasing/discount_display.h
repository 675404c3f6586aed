#pragma once
// A product's price beside a made-up price "before the discount", and the discount's label.
//
// The price before a discount of p percent, in exact decimals: price x 100 / (100 - p) rounded to
// a whole number (halves to even), minus 0.01, never below the price itself. A percent outside
// 0..99 (the formula divides by 100 - p) is logged and read as 0.
//
// Both prices are written in the currency format of the first culture whose region uses the
// product's currency, when the discounted label's font can draw that culture's symbol (or there is
// no such label); otherwise as "{amount} {ISO code}". A product the service does not know has the
// price 0 and no code ("0 ").

#include <string>

#include "gameplay/root/i_purchasing_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "platform/sdk/decimal.h"

namespace zindle {

class DiscountDisplay : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> DiscountPercentageDisplay;
  engine::Ref<engine::Text> PriceDisplayPreDiscount;
  engine::Ref<engine::Text> PriceDisplayActualDiscounted;

  // The percent label ("-{0}%"), then both prices; with no product only the label.
  void ShowProduct(const Product* product, int percentDiscount);

  static void SetupPrices(const Product* product, int percentDiscount, engine::Text* preDiscountLabel,
                          engine::Text* discountedLabel);
  // The same for a bare price and currency code, for views that have no product (price 0, code "").
  static void SetupPrices(const engine::Decimal& price, const std::string& isoCode, int percentDiscount,
                          engine::Text* preDiscountLabel, engine::Text* discountedLabel);

  // The price before the discount (see above).
  static engine::Decimal PreDiscountPrice(const engine::Decimal& price, int percentDiscount);
  // The amount as a price label shows it: in the culture's format when `label` (may be null) can
  // draw its symbol, else "{amount} {code}".
  static std::string FormatPrice(const engine::Decimal& amount, const std::string& isoCode, const engine::Text* label);
  // "-{0}%".
  static std::string PercentText(int percentDiscount);
};

}  // namespace zindle
