#pragma once
// The overlay that shows an item only for the currencies someone needs right now: those the window
// or screen in front requests, and those whose chunks are flying. Items are made from a template on
// demand, on the left or right container as the side lists say, and pooled once they have hidden.
// It also runs the fly-in of every watched currency's animated changes, and flashes an item red when
// a price cannot be paid.

#include <vector>

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency_display/linked_pocket.h"
#include "economy/flyin/multi_currency_chunks_manager.h"
#include "interface/overlay/dynamic_currency_overlay_item.h"
#include "meta/game_windows/a_currency_overlay.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/signals/event.h"
#include "platform/tween/tween.h"

namespace zindle {

class DynamicCurrencyOverlay : public ACurrencyOverlay {
 public:
  enum class Location : int { Left = 0, Right = 1 };

  engine::Ref<engine::Transform> LeftParentTransform;
  engine::Ref<engine::Transform> RightParentTransform;
  // The whole overlay's group.
  engine::Ref<engine::CanvasGroup> CanvasGroup;
  // Carries a DynamicCurrencyOverlayItem.
  engine::Ref<engine::Template> OverlayItemPrefab;
  engine::Ref<zindle::MultiCurrencyChunksManager> MultiCurrencyChunksManager;
  // The currencies the overlay can show, and on which side.
  std::vector<engine::Ref<ABaseCurrencyDefinition>> LeftCurrencies;
  std::vector<engine::Ref<ABaseCurrencyDefinition>> RightCurrencies;

  // Raised with an active item each time its shown amount changed.
  engine::Event<DynamicCurrencyOverlayItem*> OnDisplayedCurrencyUpdatedEvent;

  // The items in use, in the order they were taken.
  std::vector<engine::Ref<DynamicCurrencyOverlayItem>> ActiveItems;

  DynamicCurrencyOverlay();

  // ---- requests ----
  // Un-requests every item whose currency is not listed, then requests an item for each listed
  // currency, in order. None un-requests everything.
  void SetWindowCurrencies(const OptionalCurrencyList& windowCurrencies) override;
  // Only the un-requesting half: a window that is opening tells which items may go.
  void WillRequireCurrencies(const OptionalCurrencyList& windowCurrencies) override;
  // Every active item of a currency with the same id plays the not-enough flash.
  void IndicateNotEnoughCurrency(ABaseCurrencyDefinition* currency) override;

  // ---- pocket watching ----
  // An int or double pocket's animated changes start fly-ins here; nothing for none.
  virtual void TryRegisterCallbacks(ACurrencyPocket* pocket);
  virtual void UnregisterCallbacks(ACurrencyPocket* pocket);
  virtual void OnCurrencyDisplayValueChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change);
  virtual void OnCurrencyDisplayValueChange(ACurrencyPocketT<double>* pocket, CurrencyAnimatedChange<double> change);

  // ---- items ----
  // The active item of that very definition; else a new or pooled one on the currency's side;
  // none for a currency in neither side list (or when no item can be made).
  DynamicCurrencyOverlayItem* GetActivatedItem(ABaseCurrencyDefinition* currency);
  DynamicCurrencyOverlayItem* AddOverlayItem(Location location, ABaseCurrencyDefinition* currency);
  // Throws std::out_of_range naming "location" for a value other than Left or Right.
  engine::Transform* GetParent(Location location) const;
  // Idle items waiting for reuse, newest last.
  const std::vector<engine::Ref<DynamicCurrencyOverlayItem>>& IdleItems() const { return _items; }

  // ---- animations ----
  void AnimateNotEnoughCurrency(DynamicCurrencyOverlayItem* item);
  // Jumps the item's running flash to its end.
  void CancelAnimationNotEnoughCurrency(DynamicCurrencyOverlayItem* item);
  // The overlay's group from 0 to 1, or from 1 to 0, over duration seconds of real time.
  void AnimateIn(float duration);
  void AnimateOut(float duration);

  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnShow() override;

 private:
  using ItemHandler = engine::Event<DynamicCurrencyOverlayItem*>::Handler;

  // Watches the pockets of the side lists that are not watched yet.
  void RegisterSideCurrencies();
  void RegisterCurrency(ABaseCurrencyDefinition* currency);
  void Unrequest(const OptionalCurrencyList& keep);
  void HandleItemStateChangedEvent(DynamicCurrencyOverlayItem* item);
  void HandleCurrencyUpdatedEvent(DynamicCurrencyOverlayItem* item);
  void ReleaseItem(DynamicCurrencyOverlayItem* item);
  void Subscribe(DynamicCurrencyOverlayItem* item);
  void Unsubscribe(DynamicCurrencyOverlayItem* item);
  template <class T>
  void FlyIn(ACurrencyPocketT<T>* pocket, const CurrencyAnimatedChange<T>& change);
  void PruneDeadItems();
  void Fade(float from, float to, float duration);

  std::vector<engine::Ref<DynamicCurrencyOverlayItem>> _items;
  // The pockets subscribed to, so that they are let go of when the overlay goes.
  std::vector<LinkedPocket> _watchedPockets;
  engine::Tween _fade;
};

}  // namespace zindle
