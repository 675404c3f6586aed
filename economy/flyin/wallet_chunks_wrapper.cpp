/*
 * Turns a pocket's change into one OnCurrencyChanged event with a whole-unit delta, and takes the
 * display value back through UpdateCurrency as the listener's chunks land. Pocket callbacks are
 * registered on show, when auto update is on, and dropped on hide and on destroy. The wallet-bound
 * subclass finds its pocket by currency, so the definition has to be in place before the wallet is
 * set.
 */
#include "economy/flyin/wallet_chunks_wrapper.h"

#include "economy/flyin/chunk_flights.h"

namespace zindle {

void AWalletChunksWrapper::UpdateCurrency(int chunkSize) { _currencyPocket.AddDisplayValue(chunkSize); }

void AWalletChunksWrapper::OnCurrencyAnimateChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change) {
  (void)pocket;
  if (OnCurrencyChanged.Count() == 0) return;
  auto* definition = dynamic_cast<CurrencyDefinitionInt*>(CurrencyDefinition());
  if (definition == nullptr) {
    throw InvalidCastError("[AWalletChunksWrapper] OnCurrencyAnimateChange() - the definition of an int pocket is not a CurrencyDefinitionInt");
  }
  OnCurrencyChanged.Invoke(flyin::ClampedDifference(change.Change.CurrentValue, change.Change.PreviousValue),
                           change.FromPosition, definition);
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
    // A balance going from 10.0 to 12.75 gives delta 2 for the chunks, and the remaining 0.75 goes
    // to the pocket here; together they make the full 2.75.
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
  // Stored first because SetWallet looks the pocket up by CurrencyDefinition(); in the other order
  // it would link the pocket of the previous currency.
  _currencyDefinition = definition;
  SetWallet(wallet);
}

void WalletChunksWrapper::SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
  AWalletChunksWrapper::SetCurrencyDefinition(definition);
}

}  // namespace zindle
