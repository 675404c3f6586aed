#pragma once
// What the offer view needs of the store, named here so the view does not depend on the purchase
// service: the offer's product on the purchase button, starting the purchase (which the store may
// refuse: not initialised, another purchase running), its result, and the product's price. The
// game's content implements it over the purchase service and its purchase button.

#include <functional>
#include <string>

namespace zindle {

// A product's price as the store gives it: the localized price as exact decimal text ("4.99") and
// its ISO 4217 currency code; none for a product the store does not know.
struct OfferProductPrice {
  bool Known = false;
  std::string Price = "0";
  std::string IsoCurrencyCode;
};

// The two prices of an offer as the view writes them.
struct OfferPriceTexts {
  std::string Discounted;
  std::string Original;
};

class IOfferPurchase {
 public:
  // (product id, success).
  using ResultHandler = std::function<void(const std::string&, bool)>;

  virtual ~IOfferPurchase() = default;
  // The purchase button now sells this product and is enabled.
  virtual void SetProduct(const std::string& productID) = 0;
  // True only when the store started the purchase: only then will a result come.
  virtual bool StartPurchase() = 0;
  // Both prices of the product at the discount, written as the player's market writes them.
  virtual OfferPriceTexts PriceTexts(const std::string& productID, int percentDiscount) = 0;
  virtual void SetResultHandler(ResultHandler handler) = 0;
};

}  // namespace zindle
