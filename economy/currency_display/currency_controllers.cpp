/*
 * Feeds a currency display from a linked pocket: the pocket's display-value signal rewrites the
 * amount, then raises the change events. Linking, showing and the setters all go through
 * TryRegisterCallbacks, which holds the conditions for subscribing, so callers may try at any
 * time. The wallet-bound and service-bound controllers differ in where the pocket comes from and
 * when it is looked up.
 */
#include "economy/currency_display/currency_controllers.h"

#include "core/game/a_game.h"

namespace zindle {

namespace {
using IntHandler = void (ACurrencyController::*)(ACurrencyPocketT<int>*, CurrencyChangeOf<int>);
using DoubleHandler = void (ACurrencyController::*)(ACurrencyPocketT<double>*, CurrencyChangeOf<double>);
// The pointer type picks the int or double overload. Connecting and disconnecting must pass the
// same pair, and calls through it still reach overrides.
constexpr IntHandler kIntHandler = &ACurrencyController::OnCurrencyDisplayValueChange;
constexpr DoubleHandler kDoubleHandler = &ACurrencyController::OnCurrencyDisplayValueChange;
}  // namespace

// ---- ACurrencyController ----

void ACurrencyController::SetAutoUpdate(bool value) {
  _autoUpdate = value;
  if (value) {
    TryRegisterCallbacks();
  } else {
    UnregisterCallbacks();
  }
}

void ACurrencyController::LinkCurrencyPocket(ACurrencyPocket* pocket) {
  // Must come before Set: afterwards the disconnect would go to the new pocket and leave the old
  // one subscribed.
  UnregisterCallbacks();
  _currencyPocket.Set(pocket);
  TryRegisterCallbacks();
  // The signal tells of later changes, so the present value is pulled once here.
  if (IsVisible()) UpdateValue();
}

namespace {
struct DisplayValueSignal {
  template <class Pocket>
  auto& operator()(Pocket& pocket) const {
    return pocket.SignalOnCurrencyDisplayValueChange();
  }
};
}  // namespace

void ACurrencyController::TryRegisterCallbacks() {
  if (!_currencyPocket || CurrencyDefinition() == nullptr || !IsVisible() || !_autoUpdate) return;
  _currencyPocket.ConnectOnce(this, kIntHandler, kDoubleHandler, DisplayValueSignal{});
}

void ACurrencyController::UnregisterCallbacks() {
  _currencyPocket.Disconnect(this, kIntHandler, kDoubleHandler, DisplayValueSignal{});
}

void ACurrencyController::UpdateValue() {
  // The pocket's kind picks the branch; with no pocket neither runs and the last amount stays
  // shown.
  if (auto* pocket = _currencyPocket.Int()) {
    SetAmount(pocket->DisplayValue());
  } else if (auto* pocketD = _currencyPocket.Double()) {
    SetAmount(pocketD->DisplayValue());
  }
}

void ACurrencyController::OnCurrencyDisplayValueChange(ACurrencyPocketT<int>* pocket, CurrencyChangeOf<int> change) {
  // Written before the events, so their listeners already read the new amount from this
  // controller.
  SetAmount(pocket->DisplayValue());
  OnIntCurrencyChange.Invoke(change);
  OnCurrencyChange.Invoke(this);
}

void ACurrencyController::OnCurrencyDisplayValueChange(ACurrencyPocketT<double>* pocket, CurrencyChangeOf<double> change) {
  SetAmount(pocket->DisplayValue());
  OnDoubleCurrencyChange.Invoke(change);
  OnCurrencyChange.Invoke(this);
}

void ACurrencyController::OnShow() {
  AViewBehaviour::OnShow();
  UpdateGraphic();
  if (_autoUpdate) {
    TryRegisterCallbacks();
    UpdateGraphic();
    // Catches up with changes missed while unsubscribed. With auto-update off, showing leaves the
    // amount as it was last set.
    UpdateValue();
  }
}

void ACurrencyController::OnHide() {
  AViewBehaviour::OnHide();
  UnregisterCallbacks();
}

void ACurrencyController::OnDestroy() {
  CurrencyDisplay::OnDestroy();
  // A pocket that outlives this view must not call into it.
  UnregisterCallbacks();
}

// ---- CurrencyController ----

void CurrencyController::SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
  // A subscription needs a definition, so it is dropped and tried again: a null definition leaves
  // the pocket linked but not followed.
  UnregisterCallbacks();
  SetCurrencyDefinitionInternal(definition);
  TryRegisterCallbacks();
  if (IsVisible()) UpdateValue();
}

void CurrencyController::SetWallet(zindle::Wallet* wallet) {
  LinkCurrencyPocket(wallet != nullptr ? wallet->GetCurrencyPocket(CurrencyDefinition()) : nullptr);
  _wallet = wallet;
}

void CurrencyController::SetWalletAndCurrency(zindle::Wallet* wallet, ABaseCurrencyDefinition* definition) {
  // Stored first because SetWallet looks the pocket up by the current definition.
  _currencyDefinition = definition;
  SetWallet(wallet);
}

// ---- GlobalCurrencyController ----

ACurrencyPocket* GlobalCurrencyController::ServicePocket(const ABaseCurrencyDefinition* definition) {
  ICurrencyManager* service = AGame::Service<ICurrencyManager>();
  return service != nullptr ? service->GetCurrencyPocket(definition) : nullptr;
}

void GlobalCurrencyController::SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
  UnregisterCallbacks();
  SetCurrencyDefinitionInternal(definition);
  TryRegisterCallbacks();
  LinkCurrencyPocket(ServicePocket(definition));
}

void GlobalCurrencyController::OnShow() {
  // Linked before the base shows, so that registration and the value pull there use the service's
  // current pocket.
  if (ABaseCurrencyDefinition* definition = CurrencyDefinition()) LinkCurrencyPocket(ServicePocket(definition));
  ACurrencyController::OnShow();
}

void GlobalCurrencyController::OnHide() {
  ACurrencyController::OnHide();
  // No pocket is held while hidden, which is why OnShow looks it up afresh.
  LinkCurrencyPocket(nullptr);
}

}  // namespace zindle
