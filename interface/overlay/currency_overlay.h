#pragma once
// The plain overlay: a row with one item per currency the window in front asks for, in its order.
// Items are made from the template as the row grows and switched off when fewer are asked for.

#include <memory>

#include "interface/overlay/currency_overlay_item.h"
#include "interface/widgets/dynamic_game_object_list.h"
#include "meta/game_windows/a_currency_overlay.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace zindle {

class CurrencyOverlay : public ACurrencyOverlay {
 public:
  using CurrenciesList = DynamicGameObjectList<CurrencyOverlayItem>;

  // The item template (the name is spelled so in the scenes).
  engine::Ref<engine::Template> CurrecnyItemPrefab;
  // Where items go; the overlay's own transform when not set.
  engine::Ref<engine::Transform> ItemParentTransform;

  // Binds item i to currency i, switches on the first n items and off the rest; none switches
  // every item off.
  void SetWindowCurrencies(const OptionalCurrencyList& windowCurrencies) override;
  void WillRequireCurrencies(const OptionalCurrencyList& windowCurrencies) override;
  void IndicateNotEnoughCurrency(ABaseCurrencyDefinition* currency) override;

  // The row; none before the overlay woke.
  CurrenciesList* Currencies() const { return _currencies.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<CurrenciesList> _currencies;
};

}  // namespace zindle
