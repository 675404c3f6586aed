#pragma once
// Links the game's windows and screens with the currency overlay, and opens the shop window, one
// at a time. Without an overlay the overlay calls do nothing.

#include "core/game/a_service_manager.h"
#include "meta/game_windows/a_currency_overlay.h"
#include "platform/engine/object.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"

namespace zindle {

class WindowExtensions : public AServiceManager<WindowExtensions> {
 public:
  engine::Ref<WindowDefinition> ShopWindowDefinition;

  ACurrencyOverlay* CurrencyOverlay() const { return _currencyOverlay.Get(); }
  void SetCurrencyOverlay(ACurrencyOverlay* overlay) { _currencyOverlay = overlay; }

  void SetRequiredCurrencies(const OptionalCurrencyList& currencies);
  void WillRequireCurrencies(const OptionalCurrencyList& currencies);
  void IndicateOnNotEnoughCurrency(ABaseCurrencyDefinition* currency);
  // Opens the shop with the currency as its context, unless a shop window it opened is open.
  void ShowShop(ABaseCurrencyDefinition* currency);

  // The shop window this service opened, while it is open.
  WindowDetailPtr ShopWindowDetail() const;

  void Start() override;

 private:
  engine::Ref<ACurrencyOverlay> _currencyOverlay;
  WindowDetailPtr _shopWindowDetail;
  // Records are reused for other windows: the id tells whether the record is still the shop's.
  int _shopWindowUniqueID = 0;
};

}  // namespace zindle
