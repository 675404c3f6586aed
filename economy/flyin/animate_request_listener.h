#pragma once
// What the wallet fly-ins (AWalletChunksManager, AWalletChunksWrapper) share: the currency, the
// auto-update switch and the linked pocket, and the rule that the pocket's animate requests reach
// Self's OnCurrencyAnimateChange only while Self is visible with all three set. Every setter
// unsubscribes first and subscribes again after, so a change never leaves a stale connection.
//
// Self derives from this and from a view behaviour; it owns the two handlers and subscribes on
// show, unsubscribes on hide and destroy from its own hooks.

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency_display/linked_pocket.h"
#include "platform/engine/object.h"

namespace zindle {

template <class Self>
class AnimateRequestListener {
 public:
  virtual ABaseCurrencyDefinition* CurrencyDefinition() const { return _currencyDefinition.Get(); }
  // Unsubscribes, stores, subscribes again when it may.
  virtual void SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
    UnregisterCallbacks();
    _currencyDefinition = definition;
    TryRegisterCallbacks();
  }
  bool AutoUpdate() const { return _autoUpdate; }
  void SetAutoUpdate(bool value) {
    _autoUpdate = value;
    if (value) {
      TryRegisterCallbacks();
    } else {
      UnregisterCallbacks();
    }
  }
  ACurrencyPocket* CurrencyPocket() const { return _currencyPocket.Get(); }
  void LinkCurrencyPocket(ACurrencyPocket* pocket) {
    UnregisterCallbacks();
    _currencyPocket.Set(pocket);
    TryRegisterCallbacks();
  }

  // Only with a pocket, a definition, Self visible and auto-update on; never twice.
  virtual void TryRegisterCallbacks() {
    if (!_currencyPocket || CurrencyDefinition() == nullptr || !AsSelf().IsVisible() || !_autoUpdate) return;
    _currencyPocket.ConnectOnce(&AsSelf(), IntSlot(), DoubleSlot(), AnimateSignal{});
  }
  virtual void UnregisterCallbacks() { _currencyPocket.Disconnect(&AsSelf(), IntSlot(), DoubleSlot(), AnimateSignal{}); }

 protected:
  AnimateRequestListener() = default;
  ~AnimateRequestListener() = default;

  engine::Ref<ABaseCurrencyDefinition> _currencyDefinition;
  bool _autoUpdate = true;
  LinkedPocket _currencyPocket;

 private:
  struct AnimateSignal {
    template <class Pocket>
    auto& operator()(Pocket& pocket) const {
      return pocket.SignalOnCurrencyAnimateChange();
    }
  };
  static constexpr auto IntSlot() {
    return static_cast<void (Self::*)(ACurrencyPocketT<int>*, CurrencyAnimatedChange<int>)>(
        &Self::OnCurrencyAnimateChange);
  }
  static constexpr auto DoubleSlot() {
    return static_cast<void (Self::*)(ACurrencyPocketT<double>*, CurrencyAnimatedChange<double>)>(
        &Self::OnCurrencyAnimateChange);
  }
  Self& AsSelf() { return static_cast<Self&>(*this); }
  const Self& AsSelf() const { return static_cast<const Self&>(*this); }
};

}  // namespace zindle
