#pragma once
// The base of the strip of currency amounts drawn above the interface. The window-extensions
// service tells it which currencies the window or screen in front wants; an absent list wants none.

#include <optional>
#include <vector>

#include "economy/currency/currency_definition.h"
#include "platform/engine/object.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

// A window's or screen's overlay currencies. std::nullopt is "no list", which the overlays treat
// like an empty one.
using CurrencyDefinitionList = std::vector<engine::Ref<ABaseCurrencyDefinition>>;
using OptionalCurrencyList = std::optional<CurrencyDefinitionList>;

class ACurrencyOverlay : public ParentViewBehaviour {
 public:
  virtual void SetWindowCurrencies(const OptionalCurrencyList& windowCurrencies) = 0;
  virtual void WillRequireCurrencies(const OptionalCurrencyList& windowCurrencies) = 0;
  virtual void IndicateNotEnoughCurrency(ABaseCurrencyDefinition* currency) = 0;
};

}  // namespace zindle
