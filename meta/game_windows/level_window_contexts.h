#pragma once
// What the after-level window is opened with and closes with. The level manager asks for the
// window with an AfterLevelRequest; the interface turns it into this context.

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_definition.h"
#include "gameplay/level_manager/level_windows.h"

namespace zindle {

class AfterLevelContext {
 public:
  AfterLevelContext(CurrencyAmountDouble baseClaimAmount, float videoMultiplier, int levelIndex, bool isBonusLevel)
      : BaseClaimAmount(baseClaimAmount),
        VideoMultiplier(videoMultiplier),
        LevelIndex(levelIndex),
        LevelNumber(levelIndex + 1),
        IsBonusLevel(isBonusLevel),
        CanBeMultiplied(videoMultiplier >= 1.5f) {}

  static AfterLevelContext FromRequest(const AfterLevelRequest& request) {
    return AfterLevelContext(CurrencyAmountDouble(request.Currency, request.BaseClaim), request.Multiplier,
                             request.LevelIndex, request.IsBonusLevel);
  }

  CurrencyAmountDouble BaseClaimAmount;
  float VideoMultiplier;
  int LevelIndex;
  int LevelNumber;
  bool IsBonusLevel;
  bool CanBeMultiplied;
};

// The window's result: the base amount, never the multiplied one.
class AfterLevelResult {
 public:
  AfterLevelResult(CurrencyAmountDouble baseClaimAmount, float videoMultiplier, bool multiplied)
      : BaseClaimAmount(baseClaimAmount), VideoMultiplier(videoMultiplier), Multiplied(multiplied) {}

  CurrencyAmountDouble BaseClaimAmount;
  float VideoMultiplier;
  bool Multiplied;
};

}  // namespace zindle
