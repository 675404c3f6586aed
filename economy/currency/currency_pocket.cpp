/*
 * Implements how int and double definitions produce pockets. A saved record is wrapped by
 * InitCurrencyPocket if its kind matches, while CreateNewCurrencyPocket first makes a record from
 * the definition's id and a starting amount. Both paths give the pocket the definition, the record
 * and the save object.
 */
#include "economy/currency/currency_pocket.h"
#include "core/saving/a_save_object_dirty.h"

#include <fmt/format.h>

#include "platform/engine/log.h"

namespace zindle {

// Only writes the warning; refusing the change is up to the caller. Taking doubles serves both
// kinds, as a 32-bit int converts to double exactly.
void LogRefusedCurrencyChange(const char* pocketClass, const char* operation, const std::string& currencyID,
                              double amount, double balance) {
  engine::Log::Warning(fmt::format("[{}] {} - {} is refused for '{}': the balance stays {}", pocketClass, operation,
                                   amount, currencyID, balance));
}

namespace {
template <class Pocket, class Record, class Def, class T>
std::shared_ptr<ACurrencyPocket> MakeNew(Def* definition, ISaveObjectDirty* saveObject, T amount) {
  // The record takes its id from the definition, and that id is what matches it to a definition
  // again after loading.
  auto record = std::make_shared<Record>(definition->UniqueID, amount);
  return std::make_shared<Pocket>(definition, std::move(record), saveObject);
}
}  // namespace

bool CurrencyDefinitionInt::CanInitializeFrom(const ACurrencyPocketSO* record) const {
  // A null record gives false too, since dynamic_cast of a null pointer yields null.
  return dynamic_cast<const CurrencyPocketIntSO*>(record) != nullptr;
}
std::shared_ptr<ACurrencyPocket> CurrencyDefinitionInt::InitCurrencyPocket(std::shared_ptr<ACurrencyPocketSO> record,
                                                                           ISaveObjectDirty* saveObject) {
  // The cast shares ownership instead of copying, so the pocket works on the very record the
  // caller passed in.
  auto typed = std::dynamic_pointer_cast<CurrencyPocketIntSO>(record);
  if (!typed) return nullptr;
  return std::make_shared<CurrencyPocketInt>(this, std::move(typed), saveObject);
}
std::shared_ptr<ACurrencyPocket> CurrencyDefinitionInt::CreateNewCurrencyPocket(ISaveObjectDirty* saveObject) {
  // InitialAmount counts only for new pockets; a restored one keeps its record's value.
  return CreateNewCurrencyPocket(saveObject, InitialAmount);
}
std::shared_ptr<ACurrencyPocket> CurrencyDefinitionInt::CreateNewCurrencyPocket(ISaveObjectDirty* saveObject,
                                                                                int initialAmount) {
  return MakeNew<CurrencyPocketInt, CurrencyPocketIntSO>(this, saveObject, initialAmount);
}

bool CurrencyDefinitionDouble::CanInitializeFrom(const ACurrencyPocketSO* record) const {
  // The kinds are strict: an int record is rejected even though its value would fit a double. This
  // answer is what makes the manager convert the record.
  return dynamic_cast<const CurrencyPocketDoubleSO*>(record) != nullptr;
}
std::shared_ptr<ACurrencyPocket> CurrencyDefinitionDouble::InitCurrencyPocket(std::shared_ptr<ACurrencyPocketSO> record,
                                                                              ISaveObjectDirty* saveObject) {
  auto typed = std::dynamic_pointer_cast<CurrencyPocketDoubleSO>(record);
  // A wrong kind or a null record gives a null pocket and no exception, so callers have to test
  // the result.
  if (!typed) return nullptr;
  return std::make_shared<CurrencyPocketDouble>(this, std::move(typed), saveObject);
}
std::shared_ptr<ACurrencyPocket> CurrencyDefinitionDouble::CreateNewCurrencyPocket(ISaveObjectDirty* saveObject) {
  return CreateNewCurrencyPocket(saveObject, InitialAmount);
}
std::shared_ptr<ACurrencyPocket> CurrencyDefinitionDouble::CreateNewCurrencyPocket(ISaveObjectDirty* saveObject,
                                                                                   double initialAmount) {
  // The amount is used as given, with no range check here.
  return MakeNew<CurrencyPocketDouble, CurrencyPocketDoubleSO>(this, saveObject, initialAmount);
}

}  // namespace zindle
