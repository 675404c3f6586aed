/*
 * Keeps a row of pooled items in step with the list of currencies it is given. Awake builds the
 * list object from the template and parent, and SetWindowCurrencies does nothing until that has
 * happened. On each call the items are bound by index first, then the used ones are switched on
 * and the rest off.
 */
#include "interface/overlay/currency_overlay.h"

#include <algorithm>

#include "economy/flyin/currency_chunks_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace zindle {

void CurrencyOverlay::Awake() {
  ACurrencyOverlay::Awake();
  _currencies = std::make_unique<CurrenciesList>();
  _currencies->Prefab = CurrecnyItemPrefab;
  engine::Transform* parent = ItemParentTransform.Get();
  _currencies->ParentTransform = parent != nullptr ? parent : GetTransform();
}

void CurrencyOverlay::OnDestroy() {
  // The list exists only if Awake ran, hence the check.
  if (_currencies) _currencies->Dispose();
  ACurrencyOverlay::OnDestroy();
}

void CurrencyOverlay::SetWindowCurrencies(const OptionalCurrencyList& windowCurrencies) {
  if (!_currencies) return;
  if (!windowCurrencies) {
    _currencies->DeactivateAll();
    return;
  }
  const int count = static_cast<int>(windowCurrencies->size());
  if (count > _currencies->Count() && !_currencies->Prefab) {
    // Without a template only the items already made can be bound.
    engine::Log::Error("[CurrencyOverlay] SetWindowCurrencies() - No item template");
  }
  // With a template the full count is usable, as the row can grow. Without one it is capped: 3
  // currencies asked and 2 items made gives 2, so the third currency is not shown.
  const int usable = _currencies->Prefab ? count : std::min(count, _currencies->Count());
  for (int i = 0; i < usable; ++i) {
    CurrencyOverlayItem* item = _currencies->GetObjectAt(i);
    if (item == nullptr) continue;
    ABaseCurrencyDefinition* currency = (*windowCurrencies)[static_cast<std::size_t>(i)].Get();
    if (GlobalCurrencyController* controller = item->CurrencyController.Get()) controller->SetCurrencyDefinition(currency);
    // The chunks manager is optional on an item, but when present it must follow the same currency
    // as the counter.
    if (auto* chunks = item->GetComponent<GlobalCurrencyChunksManager>()) chunks->SetCurrencyDefinition(currency);
  }
  _currencies->ActivateFirstXItems(usable, false);
  _currencies->DeactivateRest(usable);
}

void CurrencyOverlay::WillRequireCurrencies(const OptionalCurrencyList& windowCurrencies) { (void)windowCurrencies; }

void CurrencyOverlay::IndicateNotEnoughCurrency(ABaseCurrencyDefinition* currency) { (void)currency; }

}  // namespace zindle
