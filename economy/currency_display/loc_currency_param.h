#pragma once
// Puts an amount of a currency into a localised sentence: the number (bold and in the currency's
// text colour by default) followed by the currency's inline sprite. The rich text is built once
// and kept until one of its inputs is set.

#include <optional>
#include <string>
#include <string_view>

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_definition.h"
#include "platform/engine/component.h"
#include "view/loc/localize.h"

namespace zindle {

class LocCurrencyParam : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  // Answer only for ParamName.
  bool CheckParamName = false;
  std::string ParamName;

  // None when CheckParamName is on and the name differs; else the cached text.
  std::optional<std::string> GetParameterValue(std::string_view paramName) override;

  bool ApplyCurrencyColor() const { return _applyCurrencyColor; }
  void SetApplyCurrencyColor(bool value);
  bool ApplyIconColor() const { return _applyIconColor; }
  void SetApplyIconColor(bool value);
  bool DisplayNumberInBold() const { return _displayNumberInBold; }
  void SetDisplayNumberInBold(bool value);
  const CurrencyAmountInt& CurrencyAmount() const { return _currencyAmount; }
  // Stores the amount, rebuilds the text and localises the sentence again.
  void SetCurrencyAmount(const CurrencyAmountInt& amount);

  void UpdateParamValue();
  // Asks the localisation component on this object to show the sentence again at once.
  void OnLocalize();

  // "<b><color=#RRGGBB>25</color></b> <sprite name="coin" color=#RRGGBB>" with every option on;
  // the plain number for an amount without a currency.
  static std::string GetParamValue(const CurrencyAmountInt& amount, bool numberInBold, bool numberColored,
                                   bool iconColored);

  bool _applyCurrencyColor = true;
  bool _applyIconColor = true;
  bool _displayNumberInBold = true;
  CurrencyAmountInt _currencyAmount;

 private:
  std::optional<std::string> _paramValue;
};

}  // namespace zindle
