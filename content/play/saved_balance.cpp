#include "content/play/saved_balance.h"

#include <memory>

#include "core/game/a_game.h"
#include "core/saving/storage_settings.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency/currency_pocket_so.h"
#include "economy/currency/currency_so.h"
#include "economy/currency/i_currency_manager.h"

namespace zindle::content {

std::optional<double> SavedBalance(const std::string& currencyID) {
  // The file the game's own currency service writes.
  auto* live = dynamic_cast<CurrencyManager*>(AGame::Service<ICurrencyManager>());
  if (live == nullptr) return std::nullopt;
  const std::string name = live->DataStorageSaveName;
  const std::shared_ptr<const StorageSettings> settings = StorageSettings::Current();
  if (!settings || !settings->HasKeyWord(name)) return std::nullopt;
  JsonDataStorageDirty<CurrencySO> storage(name, settings->KeyWord(name), true, "dat");
  const CurrencySO* data = storage.Data();
  if (data == nullptr || !data->GlobalWalletData || !data->GlobalWalletData->_currencyPocketSOs) return std::nullopt;
  for (const auto& record : *data->GlobalWalletData->_currencyPocketSOs) {
    if (record == nullptr || record->CurrencyID != currencyID) continue;
    if (const auto* value = dynamic_cast<const CurrencyPocketDoubleSO*>(record.get())) return value->Value;
  }
  return std::nullopt;
}

namespace {

CurrencyPocketDouble* CoinsPocket() {
  ICurrencyManager* currencies = AGame::Service<ICurrencyManager>();
  return currencies != nullptr ? currencies->GetDoubleCurrencyPocket("coins") : nullptr;
}

}  // namespace

double CoinsHeld() {
  CurrencyPocketDouble* coins = CoinsPocket();
  return coins != nullptr ? coins->Value() : 0.0;
}

double CoinsShown() {
  CurrencyPocketDouble* coins = CoinsPocket();
  return coins != nullptr ? coins->DisplayValue() : 0.0;
}

}  // namespace zindle::content
