#include "economy/flyin/wallet_chunks_wrapper.h"

#include <algorithm>
#include <cstdint>

#include "economy/flyin/chunk_flights.h"

namespace zindle {

namespace {
using WrapperIntAnimate = void (AWalletChunksWrapper::*)(ACurrencyPocketT<int>*, CurrencyAnimatedChange<int>);
using WrapperDoubleAnimate = void (AWalletChunksWrapper::*)(ACurrencyPocketT<double>*, CurrencyAnimatedChange<double>);
constexpr WrapperIntAnimate kWrapperIntAnimate = &AWalletChunksWrapper::OnCurrencyAnimateChange;
constexpr WrapperDoubleAnimate kWrapperDoubleAnimate = &AWalletChunksWrapper::OnCurrencyAnimateChange;
}  // namespace

void AWalletChunksWrapper::SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
  UnregisterCallbacks();
  _currencyDefinition = definition;
  TryRegisterCallbacks();
}

void AWalletChunksWrapper::SetAutoUpdate(bool value) {
  _autoUpdate = value;
  if (value) {
    TryRegisterCallbacks();
  } else {
    UnregisterCallbacks();
  }
}

void AWalletChunksWrapper::LinkCurrencyPocket(ACurrencyPocket* pocket) {
  UnregisterCallbacks();
  _currencyPocket.Set(pocket);
  TryRegisterCallbacks();
}

void AWalletChunksWrapper::UpdateCurrency(int chunkSize) {
  if (auto* pocket = _currencyPocket.Int()) {
    pocket->AddDisplayValue(chunkSize);
  } else if (auto* pocketD = _currencyPocket.Double()) {
    pocketD->AddDisplayValue(static_cast<double>(chunkSize));
  }
}

void AWalletChunksWrapper::TryRegisterCallbacks() {
  if (!_currencyPocket || CurrencyDefinition() == nullptr || !IsVisible() || !_autoUpdate) return;
  if (auto* pocket = _currencyPocket.Int()) {
    auto& signal = pocket->SignalOnCurrencyAnimateChange();
    if (!signal.IsConnected(this, kWrapperIntAnimate)) signal.Connect(this, kWrapperIntAnimate);
  } else if (auto* pocketD = _currencyPocket.Double()) {
    auto& signal = pocketD->SignalOnCurrencyAnimateChange();
    if (!signal.IsConnected(this, kWrapperDoubleAnimate)) signal.Connect(this, kWrapperDoubleAnimate);
  }
}

void AWalletChunksWrapper::UnregisterCallbacks() {
  if (auto* pocket = _currencyPocket.Int()) pocket->SignalOnCurrencyAnimateChange().Disconnect(this, kWrapperIntAnimate);
  if (auto* pocket = _currencyPocket.Double()) pocket->SignalOnCurrencyAnimateChange().Disconnect(this, kWrapperDoubleAnimate);
}

void AWalletChunksWrapper::OnCurrencyAnimateChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change) {
  (void)pocket;
  if (OnCurrencyChanged.Count() == 0) return;
  auto* definition = dynamic_cast<CurrencyDefinitionInt*>(CurrencyDefinition());
  if (definition == nullptr) {
    throw InvalidCastError("[AWalletChunksWrapper] OnCurrencyAnimateChange() - the definition of an int pocket is not a CurrencyDefinitionInt");
  }
  const std::int64_t delta = static_cast<std::int64_t>(change.Change.CurrentValue) - change.Change.PreviousValue;
  OnCurrencyChanged.Invoke(static_cast<int>(std::clamp<std::int64_t>(delta, INT32_MIN, INT32_MAX)), change.FromPosition,
                           definition);
}

void AWalletChunksWrapper::OnCurrencyAnimateChange(ACurrencyPocketT<double>* pocket,
                                                   CurrencyAnimatedChange<double> change) {
  if (OnCurrencyChanged.Count() == 0) return;
  auto* definition = dynamic_cast<CurrencyDefinitionDouble*>(CurrencyDefinition());
  if (definition == nullptr) {
    throw InvalidCastError("[AWalletChunksWrapper] OnCurrencyAnimateChange() - the definition of a double pocket is not a CurrencyDefinitionDouble");
  }
  const double diff = change.Change.CurrentValue - change.Change.PreviousValue;
  const int delta = flyin::TruncateToInt(diff);
  // The listener's chunks carry whole units only: a credit's fractional rest goes to the counter
  // now, so it ends on the balance.
  if (diff > 0.0 && pocket != nullptr) {
    const double rest = diff - static_cast<double>(delta);
    if (rest != 0.0) pocket->AddDisplayValue(rest);
  }
  OnCurrencyChanged.Invoke(delta, change.FromPosition, definition);
}

void AWalletChunksWrapper::OnShow() {
  AViewBehaviour::OnShow();
  if (_autoUpdate) TryRegisterCallbacks();
}

void AWalletChunksWrapper::OnHide() {
  AViewBehaviour::OnHide();
  UnregisterCallbacks();
}

void AWalletChunksWrapper::OnDestroy() {
  AViewBehaviour::OnDestroy();
  UnregisterCallbacks();
}

// ---- WalletChunksWrapper ----

void WalletChunksWrapper::SetWallet(zindle::Wallet* wallet) {
  LinkCurrencyPocket(wallet != nullptr ? wallet->GetCurrencyPocket(CurrencyDefinition()) : nullptr);
  _wallet = wallet;
}

void WalletChunksWrapper::SetWalletAndCurrency(zindle::Wallet* wallet, ABaseCurrencyDefinition* definition) {
  _currencyDefinition = definition;
  SetWallet(wallet);
}

void WalletChunksWrapper::SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
  AWalletChunksWrapper::SetCurrencyDefinition(definition);
}

}  // namespace zindle
