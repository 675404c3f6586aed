#pragma once
// What the rest of the game asks of the currency service: its pockets, its money operations and
// the display values the fly-ins move.

#include <string>

#include "core/saving/dirty_flag.h"
#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency/wallet.h"

namespace zindle {

class ICurrencyManager {
 public:
  virtual ~ICurrencyManager() = default;
  // None while there is no wallet.
  virtual Wallet::ChangeSignal* SignalOnCurrencyChange() = 0;
  virtual ACurrencyPocket* GetCurrencyPocket(const ABaseCurrencyDefinition* currencyDefinition) = 0;
  virtual CurrencyPocketDouble* GetDoubleCurrencyPocket(const std::string& ID) = 0;
  virtual CurrencyPocketDouble* GetDoubleCurrencyPocket(const ABaseCurrencyDefinition* currencyDefinition) = 0;
  virtual bool HasEnoughCurrency(const CurrencyAmountDouble& currencyAmount) = 0;
  virtual CurrencyPocketChangeEntryDouble AddCurrencySilent(const CurrencyAmountDouble& currencyAmount, DirtyFlag flag) = 0;
  virtual void AddToCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount) = 0;
  virtual void AddToCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount) = 0;
  virtual void SpendCurrency(const CurrencyAmountDouble& currencyAmount, DirtyFlag flag) = 0;
  virtual CurrencyPocketChangeEntryDouble SpendCurrencySilent(const CurrencyAmountDouble& currencyAmount, DirtyFlag flag) = 0;
};

}  // namespace zindle
