/*
 * Reads the coin balance from two sides: ReadSavedBalance loads the currency data from storage,
 * while CoinsHeld and CoinsShown ask the running game's pocket. Comparing the two shows whether a
 * balance has been saved yet.
 */
#include "content/play/saved_balance.h"

#include <fmt/format.h>

#include <memory>

#include "core/game/a_game.h"
#include "core/saving/a_data_storage.h"
#include "core/saving/storage_settings.h"
#include "economy/currency/currency_manager.h"
#include "economy/currency/currency_pocket_so.h"
#include "economy/currency/currency_so.h"
#include "economy/currency/i_currency_manager.h"

namespace zindle::content {

std::string SavedBalanceReading::Text() const {
  // A value wins over the flag; without one, the flag tells a failed load from a balance that is
  // simply not there.
  if (value) return fmt::format("{}", *value);
  return unreadable ? "unreadable" : "nothing";
}

SavedBalanceReading ReadSavedBalance(const std::string& currencyID) {
  // The file the game's own currency service writes.
  auto* live = dynamic_cast<CurrencyManager*>(AGame::Service<ICurrencyManager>());
  // Without the live service the save's name is unknown, so the result is "nothing", not
  // "unreadable".
  if (live == nullptr) return {};
  const std::string name = live->DataStorageSaveName;
  const std::shared_ptr<const StorageSettings> settings = StorageSettings::Current();
  if (!settings || !settings->HasKeyWord(name)) return {};
  // A storage of its own, built with the live service's name and key word, so the values come from
  // a fresh load and not from the service's memory.
  auto storage = std::make_unique<JsonDataStorageDirty<CurrencySO>>(name, settings->KeyWord(name), true, "dat");
  // Whatever the storage fell back from (a bad file, or one it could not read) is no saved value.
  const LoadResult loaded = storage->LastLoadResult();
  if (loaded != LoadResult::Loaded && loaded != LoadResult::Missing) return {std::nullopt, true};
  const CurrencySO* data = storage->Data();
  if (data == nullptr || !data->GlobalWalletData || !data->GlobalWalletData->_currencyPocketSOs) return {};
  for (const auto& record : *data->GlobalWalletData->_currencyPocketSOs) {
    if (record == nullptr || record->CurrencyID != currencyID) continue;
    // A record with the right ID but another value type is passed over and the search goes on.
    if (const auto* value = dynamic_cast<const CurrencyPocketDoubleSO*>(record.get())) return {value->Value, false};
  }
  return {};
}

std::optional<double> SavedBalance(const std::string& currencyID) { return ReadSavedBalance(currencyID).value; }

namespace {

// Null while the service or the pocket is absent; both readers below turn that into 0.
CurrencyPocketDouble* CoinsPocket() {
  ICurrencyManager* currencies = AGame::Service<ICurrencyManager>();
  return currencies != nullptr ? currencies->GetDoubleCurrencyPocket("coins") : nullptr;
}

}  // namespace

double CoinsHeld() {
  CurrencyPocketDouble* coins = CoinsPocket();
  return coins != nullptr ? coins->Value() : 0.0;
}

// Reads the pocket's display value, which is kept apart from the value CoinsHeld returns, so the
// two can differ.
double CoinsShown() {
  CurrencyPocketDouble* coins = CoinsPocket();
  return coins != nullptr ? coins->DisplayValue() : 0.0;
}

}  // namespace zindle::content
