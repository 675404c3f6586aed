/*
 * Turns a currency amount into a rich-text parameter for a localised sentence. GetParameterValue
 * hands out the cached _paramValue and builds it on the first request; every setter rebuilds it
 * through UpdateParamValue, which relies on the static GetParamValue. Only SetCurrencyAmount goes
 * on to call OnLocalize.
 */
#include "economy/currency_display/loc_currency_param.h"

#include "view/loc/relocalize_own_object.h"
#include "view/loc/rich_text_builder.h"

namespace zindle {

std::optional<std::string> LocCurrencyParam::GetParameterValue(std::string_view paramName) {
  if (CheckParamName && paramName != ParamName) return std::nullopt;
  if (!_paramValue) UpdateParamValue();
  return _paramValue;
}

// Rebuilds the cached text but does not localise again, so a sentence already shown keeps its old
// look until something localises it.
void LocCurrencyParam::SetApplyCurrencyColor(bool value) {
  _applyCurrencyColor = value;
  UpdateParamValue();
}

void LocCurrencyParam::SetApplyIconColor(bool value) {
  _applyIconColor = value;
  UpdateParamValue();
}

void LocCurrencyParam::SetDisplayNumberInBold(bool value) {
  _displayNumberInBold = value;
  UpdateParamValue();
}

void LocCurrencyParam::SetCurrencyAmount(const CurrencyAmountInt& amount) {
  _currencyAmount = amount;
  UpdateParamValue();
  OnLocalize();
}

void LocCurrencyParam::UpdateParamValue() {
  _paramValue = GetParamValue(_currencyAmount, _displayNumberInBold, _applyCurrencyColor, _applyIconColor);
}

void LocCurrencyParam::OnLocalize() { RelocalizeOwnObject(this); }

std::string LocCurrencyParam::GetParamValue(const CurrencyAmountInt& amount, bool numberInBold, bool numberColored,
                                            bool iconColored) {
  const std::string number = std::to_string(amount.Value);
  const CurrencyDefinitionInt* definition = amount.CurrencyDefinition;
  // Without a definition there is no colour or sprite to read, so 25 comes out as a bare "25", not
  // bold even with numberInBold on.
  if (definition == nullptr) return number;
  RichTextBuilder& builder = RichTextBuilder::CachedBuilder();
  // CachedBuilder is shared, so text left by an earlier use has to be cleared first.
  builder.Reset();
  if (numberInBold) builder.BeginBold();
  if (numberColored) {
    builder.BeginColorRGB(definition->TextColor).AddText(number).EndColor();
  } else {
    builder.AddText(number);
  }
  if (numberInBold) builder.EndBold();
  if (!definition->TextSpriteName.empty()) {
    if (iconColored) {
      builder.AddTextColoredRGBSprite(definition->TextSpriteName, definition->IconColor);
    } else {
      builder.AddTextSprite(definition->TextSpriteName);
    }
  }
  return builder.Export(true);
}

}  // namespace zindle
