#pragma once
// A button that pays a soft-currency price. It is dimmed (and stays pressable) while the player
// cannot afford the price; a press spends the coins, drops the shown balance at once and lets the
// coins fly out from the button, or shows the insufficient-funds toast. The owner hears success or
// failure through the signals and grants the bought thing itself.
//
// The spend is written to disk at once, before the owner hears of the purchase, so it is on disk
// no later than what it paid for.

#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/wallet.h"
#include "economy/currency_display/currency_display.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/signals/signal.h"
#include "view/tree/a_view_behaviour.h"

#include <string>

namespace zindle {

class ACurrencyPocket;

class BuyButton : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<engine::Button> _button;
  // Shows the price; may be empty.
  engine::Ref<zindle::CurrencyDisplay> _currencyDisplay;
  // Dimmed while the price cannot be paid; may be empty (the button's graphic is dimmed then).
  engine::Ref<engine::CanvasGroup> _targetCanvasGroup;

  // ---- signals ----
  engine::Signal<> SignalInsufficientFunds;
  engine::Signal<> SignalPurchaseSuccess;

  // The button, taken from this object when none is set.
  engine::Button* Button();
  zindle::CurrencyDisplay* CurrencyDisplay() const { return _currencyDisplay.Get(); }
  const CurrencyAmountDouble& PurchaseCost() const { return _purchaseCost; }

  void SetPurchaseCost(const CurrencyAmountDouble& cost);
  void UpdateVisualState();
  void OnCurrencyChanged(ACurrencyPocket* pocket, CurrencyValue data);

  void OnShow() override;
  void OnHide() override;

  // ---- the button's own operations ----
  virtual void OnInsufficientFunds();
  virtual void OnPurchaseSuccess();
  virtual void OnClick();
  virtual void SetState(bool ready);
  virtual void ShowMessage(const std::string& term);

 private:
  bool CanAfford() const;

  bool _isClickListenerRegistered = false;
  engine::Ref<engine::Button> _clickSource;
  CurrencyAmountDouble _purchaseCost;
};

}  // namespace zindle
