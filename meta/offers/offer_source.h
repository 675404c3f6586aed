#pragma once
// Where an offer showing came from: the popup, the head-up display's icon or the in-app shop. It
// travels with the offer window into the offer result event, whose analytics name it by its ID.
// The three sources are shared values made once; a default source has an empty ID.

#include <string>

namespace zindle {

class SpecialOfferSource {
 public:
  SpecialOfferSource() = default;
  explicit SpecialOfferSource(std::string id) : ID(std::move(id)) {}

  static const SpecialOfferSource& PopUp();
  static const SpecialOfferSource& IconOnRight();
  static const SpecialOfferSource& IAPShop();

  const std::string& ToString() const { return ID; }
  bool operator==(const SpecialOfferSource& other) const = default;

  std::string ID;
};

}  // namespace zindle
