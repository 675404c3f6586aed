#pragma once
// Answers the skins' "can the player pay this price" from the game's currency service (its saved
// balance). Without the service, or for a currency it does not know, nothing is affordable.

#include "gameplay/skins/i_skin_currency_check.h"

namespace zindle {

class WalletSkinCurrencyCheck final : public ISkinCurrencyCheck {
 public:
  bool HasEnoughCurrency(const SkinPrice& price) const override;
};

}  // namespace zindle
