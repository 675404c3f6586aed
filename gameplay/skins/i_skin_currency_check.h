#pragma once
// Whether the player can pay a skin's price. The currencies live above this layer, which
// implements this and hands it to the skins facade (SkinsManager::SetCurrencyCheck).

#include "gameplay/skins/skin_definition.h"

namespace zindle {

class ISkinCurrencyCheck {
 public:
  virtual ~ISkinCurrencyCheck() = default;
  // True when the saved balance of the price's currency is at least its value; no side effect.
  virtual bool HasEnoughCurrency(const SkinPrice& price) const = 0;
};

}  // namespace zindle
