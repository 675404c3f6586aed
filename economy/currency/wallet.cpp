/*
 * Builds a wallet's pockets and relays what they report. For each definition InitCurrencyPocket
 * takes the saved record of the same id, or creates a pocket and adds its record to the wallet
 * data, then files the pocket for lookup and subscribes to its signals. Lookups, fund checks and
 * display updates go through that id map, and the typed ones treat a pocket of the other kind as
 * absent. Dispose cuts the subscriptions before it lets the pockets go.
 */
#include "economy/currency/wallet.h"

#include <stdexcept>

#include "core/saving/a_save_object_dirty.h"
#include "core/variables/a_variable.h"

namespace zindle {

void BaseWalletData::AddCurrencyPocketSO(std::shared_ptr<ACurrencyPocketSO> record) {
  if (!_currencyPocketSOs) _currencyPocketSOs.emplace();
  for (const auto& r : *_currencyPocketSOs) {
    if (r && r->CurrencyID == record->CurrencyID) {
      throw std::runtime_error("[WalletSO] already contains definition for currency '" + record->CurrencyID + "'");
    }
  }
  _currencyPocketSOs->push_back(std::move(record));
}

// Records are matched by id and the target keeps its order: coins 10 overridden with coins 50 and
// gems 3 gives coins 50, then gems 3. A pocket copies its record's value when it is constructed,
// so a later override does not reach its balance, and its next change overwrites the record. Run
// this before the wallet is built.
RecordList& BaseWalletData::OverrideCurrencyPockets(RecordList& target, const RecordList& overrideWith) {
  for (const auto& incoming : overrideWith) {
    if (!incoming) continue;
    bool found = false;
    for (const auto& existing : target) {
      if (existing && existing->CurrencyID == incoming->CurrencyID) {
        // A record of the other kind returns false and keeps its value. It still counts as found,
        // since appending the incoming one would put two records of one id in the list.
        existing->OverrideWith(*incoming);
        found = true;
        break;
      }
    }
    // The pointer is shared, not cloned, so both lists now hold the same record object.
    if (!found) target.push_back(incoming);
  }
  return target;
}

Wallet::Wallet(std::string walletID, IWalletData* walletData, ISaveObjectDirty* saveObjectDirty,
               const std::vector<ABaseCurrencyDefinition*>& currencyDefinitions)
    : _walletID(std::move(walletID)), _walletData(walletData), _saveObjectDirty(saveObjectDirty) {
  for (ABaseCurrencyDefinition* definition : currencyDefinitions) InitCurrencyPocket(definition, nullptr);
}

Wallet::~Wallet() { Wallet::Dispose(); }

// The signal is made on first request and stays at one address until the wallet is destroyed. The
// pocket handlers test the pointer at each event, so a listener may connect before or after the
// pockets are built.
Wallet::ChangeSignal& Wallet::SignalOnCurrencyChange() {
  if (!_signalOnCurrencyChange) _signalOnCurrencyChange = std::make_unique<ChangeSignal>();
  return *_signalOnCurrencyChange;
}
Wallet::ChangeSignal& Wallet::SignalOnCurrencyDisplayValueChange() {
  if (!_signalOnCurrencyDisplayValueChange) _signalOnCurrencyDisplayValueChange = std::make_unique<ChangeSignal>();
  return *_signalOnCurrencyDisplayValueChange;
}
Wallet::AnimatedSignal& Wallet::SignalOnAnimatedValueChange() {
  if (!_signalOnAnimatedValueChange) _signalOnAnimatedValueChange = std::make_unique<AnimatedSignal>();
  return *_signalOnAnimatedValueChange;
}

ACurrencyPocket* Wallet::GetCurrencyPocket(const std::string& ID) const {
  // An empty id, an unknown id and a wallet without pockets, as after Dispose, all give null.
  if (ID.empty() || !_safePocketsDictionary) return nullptr;
  auto it = _safePocketsDictionary->find(ID);
  return it == _safePocketsDictionary->end() ? nullptr : it->second.get();
}
ACurrencyPocket* Wallet::GetCurrencyPocket(const ABaseCurrencyDefinition* definition) const {
  return definition == nullptr ? nullptr : GetCurrencyPocket(definition->UniqueID);
}
CurrencyPocketInt* Wallet::GetIntCurrencyPocket(const std::string& ID) const {
  return dynamic_cast<CurrencyPocketInt*>(GetCurrencyPocket(ID));
}
CurrencyPocketInt* Wallet::GetIntCurrencyPocket(const ABaseCurrencyDefinition* definition) const {
  return dynamic_cast<CurrencyPocketInt*>(GetCurrencyPocket(definition));
}
CurrencyPocketDouble* Wallet::GetDoubleCurrencyPocket(const std::string& ID) const {
  return dynamic_cast<CurrencyPocketDouble*>(GetCurrencyPocket(ID));
}
CurrencyPocketDouble* Wallet::GetDoubleCurrencyPocket(const ABaseCurrencyDefinition* definition) const {
  return dynamic_cast<CurrencyPocketDouble*>(GetCurrencyPocket(definition));
}

bool Wallet::HasEnoughCurrency(const std::string& ID, int minAmount) const {
  CurrencyPocketInt* p = GetIntCurrencyPocket(ID);
  return p != nullptr && p->Value() >= minAmount;
}
bool Wallet::HasEnoughCurrency(const std::string& ID, double minAmount) const {
  CurrencyPocketDouble* p = GetDoubleCurrencyPocket(ID);
  return p != nullptr && minAmount <= p->Value();
}
bool Wallet::HasEnoughCurrency(const CurrencyAmountInt& amount) const {
  return HasEnoughCurrency(amount.PocketID(), amount.Value);
}
bool Wallet::HasEnoughCurrency(const CurrencyAmountDouble& amount) const {
  return HasEnoughCurrency(amount.PocketID(), amount.Value);
}
// Each amount is compared with the full balance, and amounts of one currency are not added up:
// with 100 gems, two amounts of 60 both pass. An empty list passes like a null one.
bool Wallet::HasEnoughCurrency(const std::vector<CurrencyAmountInt>* amounts) const {
  if (amounts == nullptr) return true;
  for (const auto& a : *amounts) {
    if (!HasEnoughCurrency(a)) return false;
  }
  return true;
}
bool Wallet::HasEnoughCurrency(const std::vector<CurrencyAmountDouble>* amounts) const {
  if (amounts == nullptr) return true;
  for (const auto& a : *amounts) {
    if (!HasEnoughCurrency(a)) return false;
  }
  return true;
}

void Wallet::ApplyEntry(const IUpdateCurrencyDisplayValue& entry) {
  if (const auto* i = std::get_if<CurrencyPocketChangeEntryInt>(&entry)) i->ApplyToDisplayValue();
  if (const auto* d = std::get_if<CurrencyPocketChangeEntryDouble>(&entry)) d->ApplyToDisplayValue();
}

void Wallet::AddCurrencySilent(const std::vector<CurrencyAmountInt>& amounts,
                               const std::function<void(const CurrencyPocketChangeEntryInt&)>& callback, DirtyFlag flag) {
  for (const auto& a : amounts) {
    auto entry = AddCurrencySilent(a, flag);
    if (callback) callback(entry);
  }
}
void Wallet::AddCurrencySilent(const std::vector<CurrencyAmountDouble>& amounts,
                               const std::function<void(const CurrencyPocketChangeEntryDouble&)>& callback,
                               DirtyFlag flag) {
  for (const auto& a : amounts) {
    auto entry = AddCurrencySilent(a, flag);
    if (callback) callback(entry);
  }
}

namespace {
// Null or empty amounts return null even when the caller passed a list, so assigning the result
// back over that pointer would drop it. Otherwise entries are appended after those already there.
// Invalid entries are kept too, so 2 old entries and 3 amounts give 5.
template <class A, class F>
Wallet::EntryList SilentList(const std::vector<A>* amounts, Wallet::EntryList destList, F&& silent) {
  if (amounts == nullptr || amounts->empty()) return nullptr;
  if (!destList) {
    destList = std::make_shared<std::vector<IUpdateCurrencyDisplayValue>>();
    destList->reserve(amounts->size());
  }
  for (const auto& a : *amounts) destList->emplace_back(silent(a));
  return destList;
}
}  // namespace

Wallet::EntryList Wallet::AddCurrencySilent(const std::vector<CurrencyAmountInt>* amounts, EntryList destList,
                                            DirtyFlag flag) {
  return SilentList(amounts, std::move(destList), [&](const CurrencyAmountInt& a) { return AddCurrencySilent(a, flag); });
}
Wallet::EntryList Wallet::AddCurrencySilent(const std::vector<CurrencyAmountDouble>* amounts, EntryList destList,
                                            DirtyFlag flag) {
  return SilentList(amounts, std::move(destList),
                    [&](const CurrencyAmountDouble& a) { return AddCurrencySilent(a, flag); });
}

void Wallet::SetCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int value) {
  if (auto* p = GetIntCurrencyPocket(currency)) p->SetDisplayValue(value);
}
void Wallet::SetCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double value) {
  if (auto* p = GetDoubleCurrencyPocket(currency)) p->SetDisplayValue(value);
}
void Wallet::AddToCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount) {
  if (auto* p = GetIntCurrencyPocket(currency)) p->AddDisplayValue(amount);
}
void Wallet::AddToCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount) {
  if (auto* p = GetDoubleCurrencyPocket(currency)) p->AddDisplayValue(amount);
}
void Wallet::SubtractFromCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount) {
  if (auto* p = GetIntCurrencyPocket(currency)) p->SubtractDisplayValue(amount);
}
void Wallet::SubtractFromCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount) {
  if (auto* p = GetDoubleCurrencyPocket(currency)) p->SubtractDisplayValue(amount);
}

// Null means there is nothing to load and tells InitCurrencyPocket to create a pocket. A record of
// the right id but the wrong kind throws instead, because treating it as absent would lead to
// another record for an id already in the list.
std::shared_ptr<ACurrencyPocket> Wallet::TryLoadCurrencyPocket(ABaseCurrencyDefinition* definition) {
  if (_walletData == nullptr) return nullptr;
  std::optional<RecordList>& list = _walletData->CurrencyPocketSOs();
  if (!list) return nullptr;
  for (const auto& record : *list) {
    if (!record || record->CurrencyID != definition->UniqueID) continue;
    if (!definition->CanInitializeFrom(record.get())) {
      throw std::runtime_error("Currency type mismatch for '" + definition->UniqueID + "'. Definition is " +
                               definition->KindName() + ", SO is " + record->KindName());
    }
    return definition->InitCurrencyPocket(record, _saveObjectDirty);
  }
  return nullptr;
}

// The wallet is passed as the connection's owner, which is the key Dispose disconnects by. The
// handlers capture it as a raw pointer, so they must not outlive it. The kind is a template
// argument because the signals belong to ACurrencyPocketT, not to the untyped pocket.
template <class T>
void Wallet::Subscribe(ACurrencyPocketT<T>* pocket) {
  using Change = CurrencyChangeOf<T>;
  pocket->SignalOnCurrencyChange().Connect(this, [this](ACurrencyPocketT<T>* p, Change c) {
    // This carries the bare previous value. A change made through ChangeSilent then raises the
    // same signal again with the whole change, so listeners must check which alternative the
    // variant holds: for 100 to 70 they get 100, then the change from 100 to 70.
    if (_signalOnCurrencyChange) _signalOnCurrencyChange->Emit(p, CurrencyValue(c.PreviousValue));
  });
  pocket->SignalOnCurrencyDisplayValueChange().Connect(this, [this](ACurrencyPocketT<T>* p, Change c) {
    if (_signalOnCurrencyDisplayValueChange) _signalOnCurrencyDisplayValueChange->Emit(p, CurrencyValue(c.PreviousValue));
  });
  pocket->SignalOnCurrencyAnimateChange().Connect(this, [this](ACurrencyPocketT<T>* p, CurrencyAnimatedChange<T> c) {
    if (_signalOnAnimatedValueChange) {
      // The value here is the difference, not a previous value: a change from 100 to 70 sends -30.
      _signalOnAnimatedValueChange->Emit(p, CurrencyValue(T(c.Change.CurrentValue - c.Change.PreviousValue)),
                                         c.FromPosition);
    }
  });
}

ACurrencyPocket* Wallet::InitCurrencyPocket(ABaseCurrencyDefinition* definition,
                                            const std::function<void(ACurrencyPocket*)>& onNewlyCreatedCallback) {
  if (definition == nullptr) throw std::invalid_argument("[Wallet] InitCurrencyPocket() - definition is null");
  std::shared_ptr<ACurrencyPocket> pocket = TryLoadCurrencyPocket(definition);
  if (!pocket) {
    pocket = definition->CreateNewCurrencyPocket(_saveObjectDirty);
    if (_walletData != nullptr) {
      // The pocket's own record goes into the list, so both always agree.
      std::shared_ptr<ACurrencyPocketSO> record;
      if (auto* d = dynamic_cast<CurrencyPocketDouble*>(pocket.get())) record = d->Record();
      if (auto* i = dynamic_cast<CurrencyPocketInt*>(pocket.get())) record = i->Record();
      _walletData->AddCurrencyPocketSO(record);
    }
    // The pocket is not yet in the map or subscribed, so a starting balance set by the callback
    // raises no wallet signal, and the sync below carries it into the display value.
    if (onNewlyCreatedCallback) onNewlyCreatedCallback(pocket.get());
  }
  if (!_safePocketsDictionary) _safePocketsDictionary.emplace();
  if (!_safePocketsDictionary->emplace(definition->UniqueID, pocket).second) {
    throw std::invalid_argument("[Wallet] An item with the same key has already been added. Key: " + definition->UniqueID);
  }
  _pocketOrder.push_back(pocket);
  // The display value starts at zero and has to catch up with the balance. Doing it before
  // Subscribe keeps this first sync off the wallet's display signal.
  pocket->SyncDisplayValue();
  if (auto* d = dynamic_cast<CurrencyPocketDouble*>(pocket.get())) Subscribe<double>(d);
  if (auto* i = dynamic_cast<CurrencyPocketInt*>(pocket.get())) Subscribe<int>(i);
  return pocket.get();
}

// A second call finds no pockets and only clears the signals again. The pockets are released, not
// disposed, so one that is still held elsewhere keeps working without this wallet.
void Wallet::Dispose() {
  if (_signalOnCurrencyChange) _signalOnCurrencyChange->Clear();
  if (_signalOnCurrencyDisplayValueChange) _signalOnCurrencyDisplayValueChange->Clear();
  if (_signalOnAnimatedValueChange) _signalOnAnimatedValueChange->Clear();
  for (const auto& p : _pocketOrder) {
    if (auto* d = dynamic_cast<CurrencyPocketDouble*>(p.get())) {
      // A pocket can outlive the wallet through a copied shared pointer, and its next change would
      // then call a handler whose captured wallet is gone.
      d->SignalOnCurrencyChange().DisconnectAll(this);
      d->SignalOnCurrencyDisplayValueChange().DisconnectAll(this);
      d->SignalOnCurrencyAnimateChange().DisconnectAll(this);
    }
    if (auto* i = dynamic_cast<CurrencyPocketInt*>(p.get())) {
      i->SignalOnCurrencyChange().DisconnectAll(this);
      i->SignalOnCurrencyDisplayValueChange().DisconnectAll(this);
      i->SignalOnCurrencyAnimateChange().DisconnectAll(this);
    }
  }
  _safePocketsDictionary.reset();
  _pocketOrder.clear();
  _walletData = nullptr;
  _saveObjectDirty = nullptr;
}

}  // namespace zindle
