/*
 * Keeps each shared source in a function-local static, built on its first call, so the returned
 * references stay valid for as long as the game runs.
 */
#include "meta/offers/offer_source.h"

namespace zindle {

const SpecialOfferSource& SpecialOfferSource::PopUp() {
  static const SpecialOfferSource source("PopUp");
  return source;
}

const SpecialOfferSource& SpecialOfferSource::IconOnRight() {
  static const SpecialOfferSource source("IconOnRight");
  return source;
}

const SpecialOfferSource& SpecialOfferSource::IAPShop() {
  static const SpecialOfferSource source("IAPShop");
  return source;
}

}  // namespace zindle
