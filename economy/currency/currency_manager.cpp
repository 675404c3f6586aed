/*
 * Loads the currency save data, builds one wallet over it and passes money operations on to that
 * wallet. Initialize creates the storage, loads it directly or asynchronously, and BuildWallet
 * then repairs records of the wrong kind before the wallet sees them. The storage owns the save
 * object, and the wallet works on it through raw pointers, so the storage has to outlive the
 * wallet. The external variant swaps in its own storage and merges imported text into the records
 * the running pockets already use.
 */
#include "economy/currency/currency_manager.h"
#include "core/saving/dirty_flag.h"
#include "core/saving/i_savable_object.h"
#include "economy/currency/currency_so.h"
#include "economy/currency/i_currency_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/saving/storage_settings.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"

namespace zindle {

CurrencyManager::~CurrencyManager() {
  // The wallet points into the save object that the storage owns, so it goes first. The storage is
  // null if Initialize never ran.
  _globalWallet.reset();
  if (_storage) _storage->Dispose();
}

void CurrencyManager::Awake() {
  AServiceManager<ICurrencyManager>::Awake();
  Initialize();
}

void CurrencyManager::OnDestroy() { AServiceManager<ICurrencyManager>::OnDestroy(); }

std::unique_ptr<JsonDataStorageDirty<CurrencySO>> CurrencyManager::CreateStorage(const std::string& keyWord) {
  return std::make_unique<JsonDataStorageDirty<CurrencySO>>(DataStorageSaveName, keyWord, false, "dat");
}

// Drops references that resolve to nothing, so callers can use each returned pointer without a
// null test. Order is kept.
std::vector<ABaseCurrencyDefinition*> CurrencyManager::Definitions() const {
  std::vector<ABaseCurrencyDefinition*> out;
  out.reserve(CurrencyDefinitions.size());
  for (const auto& d : CurrencyDefinitions) {
    if (d.Get() != nullptr) out.push_back(d.Get());
  }
  return out;
}

void CurrencyManager::Initialize() {
  // The tags have to be known before loading, because the records in the file are read through
  // their base class.
  RegisterCurrencyJsonTypes();
  _storage = CreateStorage(StorageSettings::Current()->KeyWord(DataStorageSaveName));
  // Not an owning pointer: it is good only as long as _storage lives and keeps this object, which
  // is why an import fetches it again.
  _saveObject = _storage->Data();
  _dataStorage = _storage.get();
  if (UseAsyncLoad) {
    // The callback captures a bare this. The weak pointer expires with the component, so a late
    // completion can tell that this must no longer be touched.
    std::weak_ptr<int> alive = _alive;
    _storage->LoadAsync([this, alive](ISavableObject* record) {
      // A null record ends here without a wallet, so operations keep taking the no-wallet path.
      if (alive.expired() || record == nullptr) return;
      // The wallet is only ever built and published on the main thread.
      if (AJsonDataStorage::OnStorageWorker()) {
        // The token is tested again inside the posted task, since the component can be destroyed
        // between posting and running.
        engine::MainThreadQueue::Main().Post([this, alive] {
          if (!alive.expired()) BuildWallet();
        });
        return;
      }
      BuildWallet();
    });
    return;
  }
  // A file that cannot be read leaves the storage at its defaults (logged there, and never written
  // over): the coins are paid in memory.
  _storage->Load(true);
  BuildWallet();
}

// Swaps a saved record for one of the other numeric kind when its definition no longer accepts it.
// An int 250 becomes 250.0; a double 12.5 becomes 13, since std::round takes halves away from
// zero. Only the first record with a definition's id is looked at, because the inner loop breaks
// after it.
void CurrencyManager::ConvertMismatchedRecords() {
  std::optional<RecordList>& list = _saveObject->GlobalWalletData->CurrencyPocketSOs();
  if (!list) return;
  for (ABaseCurrencyDefinition* definition : Definitions()) {
    for (auto& record : *list) {
      if (!record || record->CurrencyID != definition->UniqueID) continue;
      if (!definition->CanInitializeFrom(record.get())) {
        // A build that changed a currency's kind must not leave the player without money.
        std::shared_ptr<ACurrencyPocketSO> converted;
        if (auto* asInt = dynamic_cast<CurrencyPocketIntSO*>(record.get())) {
          converted = std::make_shared<CurrencyPocketDoubleSO>(asInt->CurrencyID, static_cast<double>(asInt->Value));
        } else if (auto* asDouble = dynamic_cast<CurrencyPocketDoubleSO*>(record.get())) {
          // NaN and infinities become 0, since they have no int counterpart.
          double v = std::isfinite(asDouble->Value) ? std::round(asDouble->Value) : 0.0;
          // Clamping has to precede the cast: converting a double beyond the int range is
          // undefined behaviour. A balance of 3e9 ends as 2147483647.
          v = std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                         static_cast<double>(std::numeric_limits<int>::max()));
          converted = std::make_shared<CurrencyPocketIntSO>(asDouble->CurrencyID, static_cast<int>(v));
        }
        // A record that is neither int nor double leaves converted empty and stays in the list as
        // it was.
        if (converted) {
          engine::Log::Warning("[CurrencyManager] Currency type mismatch for '" + definition->UniqueID +
                               "'. Definition is " + definition->KindName() + ", SO is " + record->KindName() +
                               "; the record is converted to " + converted->KindName() + ", value kept");
          // Replaces the list element in place, through the reference. It comes after the log
          // line, which still reads the old record's kind and the converted one's.
          record = std::move(converted);
        }
      }
      break;
    }
  }
}

// Expects the save object to be loaded already. Without one it returns quietly and the manager
// stays without a wallet.
void CurrencyManager::BuildWallet() {
  if (_saveObject == nullptr) return;
  if (!_saveObject->GlobalWalletData) _saveObject->WriteDefaults();
  // Must run before the wallet is made: a definition's InitCurrencyPocket returns null for a
  // record of the other kind, so an unconverted balance would get no pocket from it.
  ConvertMismatchedRecords();
  _globalWallet = std::make_unique<Wallet>(GlobalWalletID, _saveObject->GlobalWalletData.get(), _saveObject, Definitions());
}

void CurrencyManager::NoWallet() const {
  engine::Log::Warning("[CurrencyManager] no wallet yet: the operation is skipped");
}

// Null until the wallet exists, so with UseAsyncLoad a subscriber that comes too early gets
// nothing to connect to and has to ask again later.
Wallet::ChangeSignal* CurrencyManager::SignalOnCurrencyChange() {
  return _globalWallet ? &_globalWallet->SignalOnCurrencyChange() : nullptr;
}
Wallet::ChangeSignal* CurrencyManager::SignalOnCurrencyDisplayValueChange() {
  return _globalWallet ? &_globalWallet->SignalOnCurrencyDisplayValueChange() : nullptr;
}
Wallet::AnimatedSignal* CurrencyManager::SignalOnAnimatedValueChange() {
  return _globalWallet ? &_globalWallet->SignalOnAnimatedValueChange() : nullptr;
}

ACurrencyPocket* CurrencyManager::GetCurrencyPocket(const ABaseCurrencyDefinition* d) {
  // The null definition is stopped here; the typed lookups below hand theirs to the wallet as it
  // is.
  return d == nullptr || !_globalWallet ? nullptr : _globalWallet->GetCurrencyPocket(d);
}
ACurrencyPocket* CurrencyManager::GetCurrencyPocket(const std::string& ID) {
  return _globalWallet ? _globalWallet->GetCurrencyPocket(ID) : nullptr;
}
CurrencyPocketDouble* CurrencyManager::GetDoubleCurrencyPocket(const std::string& ID) {
  return _globalWallet ? _globalWallet->GetDoubleCurrencyPocket(ID) : nullptr;
}
CurrencyPocketDouble* CurrencyManager::GetDoubleCurrencyPocket(const ABaseCurrencyDefinition* d) {
  return _globalWallet ? _globalWallet->GetDoubleCurrencyPocket(d) : nullptr;
}
CurrencyPocketInt* CurrencyManager::GetIntCurrencyPocket(const std::string& ID) {
  return _globalWallet ? _globalWallet->GetIntCurrencyPocket(ID) : nullptr;
}
CurrencyPocketInt* CurrencyManager::GetIntCurrencyPocket(const ABaseCurrencyDefinition* d) {
  return _globalWallet ? _globalWallet->GetIntCurrencyPocket(d) : nullptr;
}
// False also when there is no wallet yet, so a false answer during loading does not mean the
// currency is unsupported.
bool CurrencyManager::CanHoldCurrency(const ABaseCurrencyDefinition* d) { return GetCurrencyPocket(d) != nullptr; }

// These tests fail quietly without a wallet: false can mean too little money or not loaded yet,
// and unlike the forwarded operations nothing is logged.
bool CurrencyManager::HasEnoughCurrency(const CurrencyAmountDouble& a) {
  return _globalWallet && _globalWallet->HasEnoughCurrency(a);
}
bool CurrencyManager::HasEnoughCurrency(const std::string& ID, int minAmount) {
  return _globalWallet && _globalWallet->HasEnoughCurrency(ID, minAmount);
}
bool CurrencyManager::HasEnoughCurrency(const std::string& ID, double minAmount) {
  return _globalWallet && _globalWallet->HasEnoughCurrency(ID, minAmount);
}
bool CurrencyManager::HasEnoughCurrency(const CurrencyAmountInt& a) {
  return _globalWallet && _globalWallet->HasEnoughCurrency(a);
}
bool CurrencyManager::HasEnoughCurrency(const std::vector<CurrencyAmountInt>* a) {
  return _globalWallet && _globalWallet->HasEnoughCurrency(a);
}
bool CurrencyManager::HasEnoughCurrency(const std::vector<CurrencyAmountDouble>* a) {
  return _globalWallet && _globalWallet->HasEnoughCurrency(a);
}

// Without a wallet, Forward logs a warning and returns a value-initialised entry, so the caller
// should check the entry before acting on the change.
CurrencyPocketChangeEntryDouble CurrencyManager::AddCurrencySilent(const CurrencyAmountDouble& a, DirtyFlag flag) {
  return Forward<true>([&](Wallet& w) { return w.AddCurrencySilent(a, flag); });
}
CurrencyPocketChangeEntryDouble CurrencyManager::SpendCurrencySilent(const CurrencyAmountDouble& a, DirtyFlag flag) {
  return Forward<true>([&](Wallet& w) { return w.SpendCurrencySilent(a, flag); });
}
void CurrencyManager::SpendCurrency(const CurrencyAmountDouble& a, DirtyFlag flag) {
  Forward<false>([&](Wallet& w) { w.SpendCurrency(a, flag); });
}
void CurrencyManager::AddToCurrencyDisplayValue(const CurrencyDefinitionInt* c, int amount) {
  Forward<false>([&](Wallet& w) { w.AddToCurrencyDisplayValue(c, amount); });
}
void CurrencyManager::AddToCurrencyDisplayValue(const CurrencyDefinitionDouble* c, double amount) {
  Forward<false>([&](Wallet& w) { w.AddToCurrencyDisplayValue(c, amount); });
}
void CurrencyManager::SetCurrencyDisplayValue(const CurrencyDefinitionInt* c, int value) {
  Forward<false>([&](Wallet& w) { w.SetCurrencyDisplayValue(c, value); });
}
void CurrencyManager::SetCurrencyDisplayValue(const CurrencyDefinitionDouble* c, double value) {
  Forward<false>([&](Wallet& w) { w.SetCurrencyDisplayValue(c, value); });
}
void CurrencyManager::SubtractFromCurrencyDisplayValue(const CurrencyDefinitionInt* c, int amount) {
  Forward<false>([&](Wallet& w) { w.SubtractFromCurrencyDisplayValue(c, amount); });
}
void CurrencyManager::SubtractFromCurrencyDisplayValue(const CurrencyDefinitionDouble* c, double amount) {
  Forward<false>([&](Wallet& w) { w.SubtractFromCurrencyDisplayValue(c, amount); });
}
// Results arrive through the callback instead of a return value. With no wallet the callback is
// not called at all, so follow-up work must not depend on it running.
void CurrencyManager::AddCurrencySilentCallback(const std::vector<CurrencyAmountInt>& amounts,
                                                const std::function<void(const CurrencyPocketChangeEntryInt&)>& callback,
                                                DirtyFlag flag) {
  Forward<false>([&](Wallet& w) { w.AddCurrencySilent(amounts, callback, flag); });
}
void CurrencyManager::AddCurrencySilentCallback(
    const std::vector<CurrencyAmountDouble>& amounts,
    const std::function<void(const CurrencyPocketChangeEntryDouble&)>& callback, DirtyFlag flag) {
  Forward<false>([&](Wallet& w) { w.AddCurrencySilent(amounts, callback, flag); });
}

// ---- external ----

std::unique_ptr<JsonDataStorageDirty<CurrencySO>> CurrencyManagerExternal::CreateStorage(const std::string& keyWord) {
  auto storage = std::make_unique<JsonDataStorageDirtyExternal<CurrencySO>>(DataStorageSaveName, keyWord, false, "dat");
  // Keeps the concrete type, which the base class's _storage pointer hides. Ownership still passes
  // to the caller, so this pointer is valid only while that storage lives.
  _external = storage.get();
  return storage;
}

std::string CurrencyManagerExternal::ExternalSaveData(bool disableEncryption) {
  return _external != nullptr ? _external->ExternalSaveData(disableEncryption) : std::string();
}

// Imports in a fixed order: remember the current records, let the storage load the text, merge
// what was read into the remembered records, put those back, then refresh the running pockets.
// Returns false without touching anything if Initialize has not run.
bool CurrencyManagerExternal::ExternalLoadData(const std::string& data, bool overrideExisting, bool disableEncryption) {
  if (_external == nullptr || _saveObject == nullptr) return false;
  if (!overrideExisting && _globalWallet) {
    // A new save object would leave the running wallet over a dead one: the import is merged.
    engine::Log::Warning("[CurrencyManagerExternal] ExternalLoadData() - a running wallet keeps its save object; "
                         "the import is merged into it");
    overrideExisting = true;
  }
  BaseWalletData* walletData = _saveObject->GlobalWalletData.get();
  // Copies the list but not the records: the shared pointers still lead to the same objects, so
  // merging into them changes existing records and not duplicates.
  std::optional<RecordList> remembered = walletData != nullptr ? walletData->CurrencyPocketSOs() : std::nullopt;
  const bool ok = _external->ExternalLoadData(data, overrideExisting, disableEncryption);
  // Loading may have put another save object in place, so both it and the wallet data are fetched
  // again before use.
  _saveObject = _external->Data();
  if (!_saveObject->GlobalWalletData) _saveObject->WriteDefaults();
  walletData = _saveObject->GlobalWalletData.get();
  if (!ok) {
    // A failed load may have disturbed the list, so the earlier records go back and the pockets
    // and the save data agree again.
    walletData->SetCurrencyPocketSOs(std::move(remembered));
    return false;
  }
  if (remembered) {
    const std::optional<RecordList> read = walletData->CurrencyPocketSOs();
    // Imported values are written over the remembered records, and those, not the freshly read
    // ones, go back into the save data. If nothing was remembered, the imported list simply stays.
    if (read) BaseWalletData::OverrideCurrencyPockets(*remembered, *read);
    walletData->SetCurrencyPocketSOs(std::move(remembered));
  }
  if (_globalWallet) {
    // The running pockets take the merged values and the file is written at once.
    for (const auto& pocket : _globalWallet->Pockets()) {
      if (auto* d = dynamic_cast<CurrencyPocketDouble*>(pocket.get())) {
        // The record already holds the merged value; passing it through the wallet brings the
        // pocket in line. NoChange leaves the save request to the single SetDirty after the loop.
        _globalWallet->SetCurrencySilent(d->Definition(), d->Record()->Value, DirtyFlag::NoChange);
        // Runs after the value is set, so the displayed amount follows the imported balance and
        // not the old one.
        d->SyncDisplayValue();
      } else if (auto* i = dynamic_cast<CurrencyPocketInt*>(pocket.get())) {
        _globalWallet->SetCurrencySilent(i->Definition(), i->Record()->Value, DirtyFlag::NoChange);
        i->SyncDisplayValue();
      }
    }
    _saveObject->SetDirty(DirtyFlag::Immediate);
  }
  return true;
}

}  // namespace zindle
