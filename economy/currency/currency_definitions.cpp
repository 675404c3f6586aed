/*
 * Searches the list asset for a currency id and fetches that list from GlobalData, where its type
 * id is registered by a static initialiser.
 */
#include "economy/currency/currency_definitions.h"

#include "core/reload/global_data.h"

namespace zindle {

namespace {
const bool kTypeId = GlobalData::RegisterTypeId<CurrencyDefinitions>("CurrencyDefinitions");
}

ABaseCurrencyDefinition* CurrencyDefinitions::GetCurrencyDefinition(const std::string& uniqueID) const {
  for (const auto& entry : _availableCurrencies) {
    ABaseCurrencyDefinition* d = entry.Get();
    // References that resolve to nothing are skipped, so one missing asset does not end the
    // search.
    if (d != nullptr && d->UniqueID == uniqueID) return d;
  }
  return nullptr;
}

CurrencyDefinitions* CurrencyDefinitions::Global() {
  (void)kTypeId;
  return GlobalData::Get<CurrencyDefinitions>();
}

}  // namespace zindle
