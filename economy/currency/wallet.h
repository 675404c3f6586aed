/*
 * Takes money requests in many forms and carries them out on pockets, keeping the int and double
 * kinds apart. ZINDLE_WALLET_FORMS generates the add, spend and set overloads, which lead to
 * ChangeSilent with an id and an amount. ChangeSilent finds the pocket of that kind, lets it
 * accept or refuse the change, and only then signals and marks the save. A missing pocket gives an
 * empty or invalid entry, on which the display step does nothing. Pockets come from the
 * constructor or InitCurrencyPocket, and after Dispose none is found.
 */
#pragma once
// A wallet: one pocket per currency definition over a wallet save record. Every change of money
// goes through here: it changes the real value, raises the wallet signals, marks the save object
// dirty with the caller's flag and returns the change entry for the caller to apply or animate.
//
// Silent forms change the real value only; the plain form of the same name also applies the entry
// to the display value at once. Nothing checks funds: spending below zero is allowed.

#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/saving/a_save_object_dirty.h"
#include "core/saving/dirty_flag.h"
#include "core/variables/a_variable.h"
#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_change.h"
#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_pocket.h"
#include "platform/signals/signal.h"

namespace zindle {

using RecordList = std::vector<std::shared_ptr<ACurrencyPocketSO>>;

// The list a wallet loads its pockets from and adds new records to. The wallet borrows it by raw
// pointer, so the implementation must stay alive until the wallet is disposed or destroyed.
class IWalletData {
 public:
  virtual ~IWalletData() = default;
  virtual std::optional<RecordList>& CurrencyPocketSOs() = 0;
  virtual void AddCurrencyPocketSO(std::shared_ptr<ACurrencyPocketSO> record) = 0;
};

class BaseWalletData : public IWalletData {
 public:
  std::optional<RecordList> _currencyPocketSOs;

  std::optional<RecordList>& CurrencyPocketSOs() override { return _currencyPocketSOs; }
  void SetCurrencyPocketSOs(std::optional<RecordList> list) { _currencyPocketSOs = std::move(list); }
  // Throws std::runtime_error when a record of that id is already held.
  void AddCurrencyPocketSO(std::shared_ptr<ACurrencyPocketSO> record) override;
  // Dropping the list makes the next wallet built on this data create its pockets from the
  // definitions. Pockets that already exist hold their records by shared pointer, so their
  // balances do not change here.
  virtual void WriteDefaults() { _currencyPocketSOs.reset(); }

  // Records of known ids take the other list's values (kind permitting); new ids are appended.
  static RecordList& OverrideCurrencyPockets(RecordList& target, const RecordList& overrideWith);

  template <class V>
  void Describe(V& v) {
    v("CItms", _currencyPocketSOs);
  }
};

// The untyped payload of the wallet signals: a previous value or a change, of either kind.
using CurrencyValue = std::variant<int, double, CurrencyChangeOf<int>, CurrencyChangeOf<double>>;

class Wallet {
 public:
  using ChangeSignal = engine::Signal<ACurrencyPocket*, CurrencyValue>;
  using AnimatedSignal = engine::Signal<ACurrencyPocket*, CurrencyValue, std::optional<glm::vec3>>;

  // Throws on a record of the wrong kind for a definition and on two definitions with one id.
  Wallet(std::string walletID, IWalletData* walletData, ISaveObjectDirty* saveObjectDirty,
         const std::vector<ABaseCurrencyDefinition*>& currencyDefinitions);
  virtual ~Wallet();
  // The pocket handlers capture this wallet's address, so a copy would share pockets that still
  // report to the original.
  Wallet(const Wallet&) = delete;
  Wallet& operator=(const Wallet&) = delete;

  const std::string& WalletID() const { return _walletID; }
  void SetWalletID(std::string id) { _walletID = std::move(id); }

  ChangeSignal& SignalOnCurrencyChange();
  ChangeSignal& SignalOnCurrencyDisplayValueChange();
  AnimatedSignal& SignalOnAnimatedValueChange();

  // ---- lookup ----
  ACurrencyPocket* GetCurrencyPocket(const std::string& ID) const;
  ACurrencyPocket* GetCurrencyPocket(const ABaseCurrencyDefinition* definition) const;
  CurrencyPocketInt* GetIntCurrencyPocket(const std::string& ID) const;
  CurrencyPocketInt* GetIntCurrencyPocket(const ABaseCurrencyDefinition* definition) const;
  CurrencyPocketDouble* GetDoubleCurrencyPocket(const std::string& ID) const;
  CurrencyPocketDouble* GetDoubleCurrencyPocket(const ABaseCurrencyDefinition* definition) const;

  // ---- funds (real values) ----
  bool HasEnoughCurrency(const std::string& ID, int minAmount) const;
  bool HasEnoughCurrency(const std::string& ID, double minAmount) const;
  bool HasEnoughCurrency(const CurrencyAmountInt& amount) const;
  bool HasEnoughCurrency(const CurrencyAmountDouble& amount) const;
  // True for none; else every amount passes, checked in order.
  bool HasEnoughCurrency(const std::vector<CurrencyAmountInt>* amounts) const;
  bool HasEnoughCurrency(const std::vector<CurrencyAmountDouble>* amounts) const;

  // ---- changes ----
  enum class Op { Add, Spend, Set };
  // T picks the kind of pocket as well as the type of the amount, and nothing is converted: an int
  // amount for an id whose pocket holds doubles finds no pocket and returns an invalid entry. With
  // the overloads below this means passing 5.0, not 5, for such a currency.
  template <class T>
  CurrencyPocketChangeEntry<T> ChangeSilent(Op op, const std::string& currencyID, T amount, DirtyFlag flag);

// Generates the overloads of one operation. Amount forms find the pocket and pass its definition
// on, definition forms pass the id on, and the id form calls ChangeSilent, so a subclass that
// overrides the virtual silent id form also catches the forms above it. Plain forms for a single
// amount call their silent twin and apply the entry, which does nothing when invalid. Lists run
// one amount at a time without rollback: if the second of three is refused, the first and third
// still take effect.
#define ZINDLE_WALLET_FORMS(Name, OP)                                                                                \
  virtual CurrencyPocketChangeEntryInt Name##Silent(const std::string& id, int amount, DirtyFlag flag) {             \
    return ChangeSilent<int>(Op::OP, id, amount, flag);                                                              \
  }                                                                                                                  \
  virtual CurrencyPocketChangeEntryInt Name##Silent(const ACurrencyDefinition<int>* d, int amount, DirtyFlag flag) { \
    return d == nullptr ? CurrencyPocketChangeEntryInt::GetInvalid() : Name##Silent(d->UniqueID, amount, flag);     \
  }                                                                                                                  \
  virtual void Name(const std::string& id, int amount, DirtyFlag flag) {                                             \
    Name##Silent(id, amount, flag).ApplyToDisplayValue();                                                            \
  }                                                                                                                  \
  virtual void Name(const ACurrencyDefinition<int>* d, int amount, DirtyFlag flag) {                                 \
    Name##Silent(d, amount, flag).ApplyToDisplayValue();                                                             \
  }                                                                                                                  \
  virtual CurrencyPocketChangeEntryDouble Name##Silent(const std::string& id, double amount, DirtyFlag flag) {       \
    return ChangeSilent<double>(Op::OP, id, amount, flag);                                                           \
  }                                                                                                                  \
  virtual CurrencyPocketChangeEntryDouble Name##Silent(const ACurrencyDefinition<double>* d, double amount,          \
                                                       DirtyFlag flag) {                                             \
    return d == nullptr ? CurrencyPocketChangeEntryDouble::GetInvalid() : Name##Silent(d->UniqueID, amount, flag);  \
  }                                                                                                                  \
  virtual void Name(const std::string& id, double amount, DirtyFlag flag) {                                          \
    Name##Silent(id, amount, flag).ApplyToDisplayValue();                                                            \
  }                                                                                                                  \
  virtual void Name(const ACurrencyDefinition<double>* d, double amount, DirtyFlag flag) {                           \
    Name##Silent(d, amount, flag).ApplyToDisplayValue();                                                             \
  }                                                                                                                  \
  CurrencyPocketChangeEntryInt Name##Silent(const CurrencyAmountInt& a, DirtyFlag flag) {                            \
    CurrencyPocketInt* p = GetIntCurrencyPocket(a.PocketID());                                                       \
    return p == nullptr ? CurrencyPocketChangeEntryInt::GetInvalid() : Name##Silent(p->Definition(), a.Value, flag); \
  }                                                                                                                  \
  CurrencyPocketChangeEntryDouble Name##Silent(const CurrencyAmountDouble& a, DirtyFlag flag) {                      \
    CurrencyPocketDouble* p = GetDoubleCurrencyPocket(a.PocketID());                                                 \
    return p == nullptr ? CurrencyPocketChangeEntryDouble::GetInvalid()                                              \
                        : Name##Silent(p->Definition(), a.Value, flag);                                              \
  }                                                                                                                  \
  void Name(const CurrencyAmountInt& a, DirtyFlag flag) { Name##Silent(a, flag).ApplyToDisplayValue(); }             \
  void Name(const CurrencyAmountDouble& a, DirtyFlag flag) { Name##Silent(a, flag).ApplyToDisplayValue(); }          \
  IUpdateCurrencyDisplayValue Name##Silent(const ICurrencyAmount& a, DirtyFlag flag) {                               \
    return Untyped(a, flag, [this](const auto& typed, DirtyFlag f) { return Name##Silent(typed, f); });              \
  }                                                                                                                  \
  void Name(const ICurrencyAmount& a, DirtyFlag flag) { ApplyEntry(Name##Silent(a, flag)); }                         \
  void Name(const std::vector<CurrencyAmountInt>& amounts, DirtyFlag flag) {                                         \
    for (const auto& a : amounts) Name(a, flag);                                                                     \
  }                                                                                                                  \
  void Name(const std::vector<CurrencyAmountDouble>& amounts, DirtyFlag flag) {                                      \
    for (const auto& a : amounts) Name(a, flag);                                                                     \
  }

  // The display moves by the size of the change, not to the new balance, so changes still waiting
  // to be shown are not lost. With balance 100, display 80 and an entry of 20 pending, setting 50
  // moves the display by -50 to 30; applying the pending entry later brings it to 50.
  ZINDLE_WALLET_FORMS(AddCurrency, Add)
  ZINDLE_WALLET_FORMS(SpendCurrency, Spend)
  ZINDLE_WALLET_FORMS(SetCurrency, Set)
#undef ZINDLE_WALLET_FORMS

  // Silent adds of many amounts, each entry handed to the callback when there is one.
  void AddCurrencySilent(const std::vector<CurrencyAmountInt>& amounts,
                         const std::function<void(const CurrencyPocketChangeEntryInt&)>& callback, DirtyFlag flag);
  void AddCurrencySilent(const std::vector<CurrencyAmountDouble>& amounts,
                         const std::function<void(const CurrencyPocketChangeEntryDouble&)>& callback, DirtyFlag flag);
  // None for none or empty amounts; else destList (or a new list) with one entry per amount.
  using EntryList = std::shared_ptr<std::vector<IUpdateCurrencyDisplayValue>>;
  EntryList AddCurrencySilent(const std::vector<CurrencyAmountInt>* amounts, EntryList destList, DirtyFlag flag);
  EntryList AddCurrencySilent(const std::vector<CurrencyAmountDouble>* amounts, EntryList destList, DirtyFlag flag);

  // ---- display values only ----
  void SetCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int value);
  void SetCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double value);
  // Steps added here take the place of applying the entry. After a silent add of 10 to 100, adding
  // 10 here brings the display from 100 to 110; applying the entry as well would show 120 until
  // the next sync.
  void AddToCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount);
  void AddToCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount);
  void SubtractFromCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount);
  void SubtractFromCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount);

  // Throws on a null definition, on a saved record of the wrong kind and on an id already in use.
  // The callback may be empty, and it runs only for a pocket that had no saved record.
  ACurrencyPocket* InitCurrencyPocket(ABaseCurrencyDefinition* definition,
                                      const std::function<void(ACurrencyPocket*)>& onNewlyCreatedCallback);
  // Only builds the pocket from its saved record. Registering and subscribing are left to
  // InitCurrencyPocket, so a pocket from a direct call is not found by lookups and reports nothing
  // to this wallet.
  std::shared_ptr<ACurrencyPocket> TryLoadCurrencyPocket(ABaseCurrencyDefinition* definition);

  // The pockets in the order they were made.
  const std::vector<std::shared_ptr<ACurrencyPocket>>& Pockets() const { return _pocketOrder; }

  virtual void Dispose();

 private:
  template <class F>
  IUpdateCurrencyDisplayValue Untyped(const ICurrencyAmount& a, DirtyFlag flag, F&& silent);
  static void ApplyEntry(const IUpdateCurrencyDisplayValue& entry);
  template <class T>
  ACurrencyPocketT<T>* TypedPocket(const std::string& id) const;
  template <class T>
  void Subscribe(ACurrencyPocketT<T>* pocket);

  std::string _walletID;
  std::unique_ptr<ChangeSignal> _signalOnCurrencyChange;
  std::unique_ptr<ChangeSignal> _signalOnCurrencyDisplayValueChange;
  std::unique_ptr<AnimatedSignal> _signalOnAnimatedValueChange;
  // Borrowed and may be null, in which case pockets are created anew and their records join no
  // list.
  IWalletData* _walletData = nullptr;
  // Absent until the first pocket is registered and again after Dispose. It sorts by id, so
  // _pocketOrder is kept beside it for creation order; both must gain and lose pockets together.
  std::optional<std::map<std::string, std::shared_ptr<ACurrencyPocket>, std::less<>>> _safePocketsDictionary;
  std::vector<std::shared_ptr<ACurrencyPocket>> _pocketOrder;
  ISaveObjectDirty* _saveObjectDirty = nullptr;
};

template <class T>
inline ACurrencyPocketT<T>* Wallet::TypedPocket(const std::string& id) const {
  return dynamic_cast<ACurrencyPocketT<T>*>(GetCurrencyPocket(id));
}

// Spending 30 from 100 sets the balance and its record to 70, raises the wallet signal with the
// previous value 100 by way of the pocket's own signal, raises it again with the full change, and
// marks the save. A change that alters nothing, such as adding 0, takes the same path.
template <class T>
CurrencyPocketChangeEntry<T> Wallet::ChangeSilent(Op op, const std::string& currencyID, T amount, DirtyFlag flag) {
  ACurrencyPocketT<T>* pocket = TypedPocket<T>(currencyID);
  if (pocket == nullptr) return CurrencyPocketChangeEntry<T>::GetInvalid();
  // The pocket does the range checks: adding -5 or setting -10 is refused, while spending 30 from
  // 20 is valid and leaves -10. Set is the fallback branch, so a new Op without its own test here
  // would act as Set.
  CurrencyPocketChangeEntry<T> entry = op == Op::Add     ? pocket->Add(amount)
                                       : op == Op::Spend ? pocket->Subtract(amount)
                                                         : pocket->Set(amount);
  // A refused change raises nothing and leaves the save alone.
  if (!entry.IsValid()) return entry;
  if (_signalOnCurrencyChange) _signalOnCurrencyChange->Emit(pocket, CurrencyValue(entry.CurrencyChange()));
  // The pocket updated its record before returning, so the save object finds the new balance there
  // whatever the flag makes it do. A pocket without a save object still changes.
  if (ISaveObjectDirty* saving = pocket->Saving()) saving->SetDirty(flag);
  return entry;
}

// Turns an amount of unknown kind into a typed call. The callable must receive the derived type,
// which selects the typed overload; the base reference would pick the untyped overload again and
// recurse without end.
template <class F>
inline IUpdateCurrencyDisplayValue Wallet::Untyped(const ICurrencyAmount& a, DirtyFlag flag, F&& silent) {
  // Amounts of the two kinds are looked up like their typed forms: without a definition, by
  // the fixed id that matches no pocket.
  std::string id;
  if (const auto* d = dynamic_cast<const CurrencyAmountDouble*>(&a)) id = d->PocketID();
  else if (const auto* i = dynamic_cast<const CurrencyAmountInt*>(&a)) id = i->PocketID();
  else id = a.GetID();
  ACurrencyPocket* pocket = GetCurrencyPocket(id);
  if (pocket == nullptr) return std::monostate{};
  // The pocket decides the kind, not the amount. A mismatch throws before any balance is touched,
  // whereas the typed forms return an invalid entry for it: an int amount naming a pocket of
  // doubles ends here in InvalidCastError.
  if (dynamic_cast<CurrencyPocketDouble*>(pocket) != nullptr) {
    const auto* typed = dynamic_cast<const CurrencyAmountDouble*>(&a);
    if (typed == nullptr) throw InvalidCastError("[Wallet] the amount for '" + a.GetID() + "' is not a CurrencyAmountDouble");
    return silent(*typed, flag);
  }
  if (dynamic_cast<CurrencyPocketInt*>(pocket) != nullptr) {
    const auto* typed = dynamic_cast<const CurrencyAmountInt*>(&a);
    if (typed == nullptr) throw InvalidCastError("[Wallet] the amount for '" + a.GetID() + "' is not a CurrencyAmountInt");
    return silent(*typed, flag);
  }
  return std::monostate{};
}

}  // namespace zindle
