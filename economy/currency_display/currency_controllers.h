#pragma once
// Currency displays bound to a pocket. While visible (and with auto-update on) a controller follows
// the pocket's display value, so a counter climbs as fly-in chunks land; showing it again catches
// up with what changed while it was hidden. GlobalCurrencyController takes its pocket from the
// currency service, CurrencyController from a given wallet.

#include "economy/currency/wallet.h"
#include "economy/currency_display/currency_display.h"
#include "economy/currency_display/linked_pocket.h"
#include "platform/signals/event.h"

namespace zindle {

class ACurrencyController : public CurrencyDisplay {
 public:
  // Raised after each followed change, after the typed event.
  engine::Event<ACurrencyController*> OnCurrencyChange;
  engine::Event<CurrencyChangeOf<int>> OnIntCurrencyChange;
  engine::Event<CurrencyChangeOf<double>> OnDoubleCurrencyChange;

  bool AutoUpdate() const { return _autoUpdate; }
  void SetAutoUpdate(bool value);

  // The followed pocket; none once its wallet dropped it.
  ACurrencyPocket* CurrencyPocket() const { return _currencyPocket.Get(); }
  // Unsubscribes from the old pocket, follows the new one and shows its value when visible.
  void LinkCurrencyPocket(ACurrencyPocket* pocket);

  virtual void UpdateValue();
  // Only with a pocket, a definition, the view visible and auto-update on; never twice.
  virtual void TryRegisterCallbacks();
  virtual void UnregisterCallbacks();
  virtual void OnCurrencyDisplayValueChange(ACurrencyPocketT<int>* pocket, CurrencyChangeOf<int> change);
  virtual void OnCurrencyDisplayValueChange(ACurrencyPocketT<double>* pocket, CurrencyChangeOf<double> change);

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

  // Set in the editor; on unless turned off.
  bool _autoUpdate = true;
  LinkedPocket _currencyPocket;
};

class CurrencyController : public ACurrencyController {
 public:
  // Changing the currency does not look the pocket up again: SetWallet does.
  void SetCurrencyDefinition(ABaseCurrencyDefinition* definition) override;

  // The wallet is not owned; it must outlive its use here (it is read when set).
  zindle::Wallet* Wallet() const { return _wallet; }
  void SetWallet(zindle::Wallet* wallet);
  // Stores the definition without refreshing the graphic, then SetWallet.
  void SetWalletAndCurrency(zindle::Wallet* wallet, ABaseCurrencyDefinition* definition);

 private:
  zindle::Wallet* _wallet = nullptr;
};

class GlobalCurrencyController : public ACurrencyController {
 public:
  void SetCurrencyDefinition(ABaseCurrencyDefinition* definition) override;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  // The currency service's pocket for the definition; none without a service.
  static ACurrencyPocket* ServicePocket(const ABaseCurrencyDefinition* definition);
};

}  // namespace zindle
