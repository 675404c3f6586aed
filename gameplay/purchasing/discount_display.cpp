/*
 * Computes a higher earlier price from the current price and a percentage, then writes both to
 * labels in one shared currency format. ShowProduct sets the percent label and passes a known
 * product on to SetupPrices, which gets the earlier price from PreDiscountPrice and both texts
 * from FormatPrice. Nothing is kept between calls apart from the label references.
 */
#include "gameplay/purchasing/discount_display.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/sdk/culture_data.h"

namespace zindle {

namespace {

// Keeps the divisor 100 - percent between 1 and 100; at 100 percent it would be zero.
int CheckedPercent(int percentDiscount) {
  if (percentDiscount >= 0 && percentDiscount <= 99) return percentDiscount;
  engine::Log::Warning("[DiscountDisplay] a discount of " + std::to_string(percentDiscount) +
                       "% is outside 0..99; shown as no discount");
  return 0;
}

}  // namespace

std::string DiscountDisplay::PercentText(int percentDiscount) {
  // Appended piece by piece: g++ 12 warns of overlapping copies in "-" + text when optimising.
  std::string text = "-";
  text += std::to_string(percentDiscount);
  text += '%';
  return text;
}

engine::Decimal DiscountDisplay::PreDiscountPrice(const engine::Decimal& price, int percentDiscount) {
  const int percent = CheckedPercent(percentDiscount);
  try {
    // For 4.99 at 50 percent, 499 / 50 is 9.98, which rounds to 10, and taking off 0.01 gives
    // 9.99.
    const engine::Decimal whole = (price * 100).DividedBy(100 - percent, 0);
    const engine::Decimal original = whole - engine::Decimal(1, 2);
    // Rounding down can land below the price: 1.20 at 0 percent gives 1 - 0.01 = 0.99, so 1.20 is
    // kept.
    return std::max(original, price);
  } catch (const std::exception& e) {
    // A price too large for the arithmetic: no made-up price rather than a wrong one.
    engine::Log::Warning(std::string("[DiscountDisplay] no price before the discount: ") + e.what());
    return price;
  }
}

std::string DiscountDisplay::FormatPrice(const engine::Decimal& amount, const std::string& isoCode,
                                         const engine::Text* label) {
  const engine::CultureInfo* culture = engine::FindCultureForCurrency(isoCode);
  if (culture != nullptr && (label == nullptr || label->CanDraw(culture->currencySymbol))) {
    return engine::FormatCurrency(amount, *culture);
  }
  return engine::FormatInvariant(amount) + " " + isoCode;
}

void DiscountDisplay::SetupPrices(const engine::Decimal& price, const std::string& isoCode, int percentDiscount,
                                  engine::Text* preDiscountLabel, engine::Text* discountedLabel) {
  const engine::Decimal original = PreDiscountPrice(price, percentDiscount);
  if (discountedLabel != nullptr) discountedLabel->SetText(FormatPrice(price, isoCode, discountedLabel));
  // Asks the discounted label's font here too, so the two prices cannot end up side by side in
  // different formats.
  if (preDiscountLabel != nullptr) preDiscountLabel->SetText(FormatPrice(original, isoCode, discountedLabel));
}

void DiscountDisplay::SetupPrices(const Product* product, int percentDiscount, engine::Text* preDiscountLabel,
                                  engine::Text* discountedLabel) {
  if (product == nullptr) {
    SetupPrices(engine::Decimal(), "", percentDiscount, preDiscountLabel, discountedLabel);
    return;
  }
  SetupPrices(product->metadata.localizedPrice, product->metadata.isoCurrencyCode, percentDiscount, preDiscountLabel,
              discountedLabel);
}

void DiscountDisplay::ShowProduct(const Product* product, int percentDiscount) {
  if (engine::Text* label = DiscountPercentageDisplay.Get()) label->SetText(PercentText(percentDiscount));
  // Returns before the prices are touched, so their labels keep whatever text they had.
  if (product == nullptr) return;
  SetupPrices(product, percentDiscount, PriceDisplayPreDiscount.Get(), PriceDisplayActualDiscounted.Get());
}

}  // namespace zindle
