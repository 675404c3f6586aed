#pragma once
// Plays a sound group when the amount shown by the currency controller on the same object moves by
// at least half a unit. The display reports every write of its text, also those that leave the
// amount as it was; the first report only tells where the amount stands.

#include <limits>
#include <string>

#include "economy/currency_display/currency_controllers.h"
#include "platform/engine/component.h"

namespace zindle {

class CurrencyControllerChangeSound : public engine::Behaviour {
 public:
  std::string SoundName;

  void Awake() override;
  void OnDestroy() override;
  // Reads the display's fractional amount (the one double-valued updates write).
  void HandleCurrencyChange(CurrencyDisplay* display);

  double LastKnownValue() const { return _lastKnownValue; }

 private:
  // Nothing seen yet while it holds the largest finite double.
  double _lastKnownValue = std::numeric_limits<double>::max();
  engine::Ref<ACurrencyController> _currencyController;
};

}  // namespace zindle
