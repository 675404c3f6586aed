#pragma once
// The currency service: owns the currency save file ("_CRC.dat"), builds the "Global" wallet over
// it and forwards every money operation to that wallet.

#include <memory>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "core/saving/i_data_storage_dirty.h"
#include "core/saving/json_data_storage_dirty.h"
#include "economy/currency/currency_so.h"
#include "economy/currency/i_currency_manager.h"
#include "economy/currency/wallet.h"

namespace zindle {

// A currency file that cannot be read (no access, a folder in its place) is logged and the wallet
// is built over the built-in balances; a file whose balances are not finite numbers of zero or more
// is treated by its storage as a bad file (currency_pocket_so.h).
//
// While the wallet does not exist yet (an asynchronous load under way, or a wallet that could not
// be built), silent operations return invalid entries, tests are false and the rest do nothing.
class CurrencyManager : public AServiceManager<ICurrencyManager>, public ICurrencyManager {
 public:
  std::string DataStorageSaveName = "_CRC";
  std::string GlobalWalletID = "Global";
  std::vector<engine::Ref<ABaseCurrencyDefinition>> CurrencyDefinitions;
  bool UseAsyncLoad = false;

  ~CurrencyManager() override;

  IDataStorageDirty* DataStorage() const { return _dataStorage; }
  Wallet* GlobalWallet() const { return _globalWallet.get(); }
  CurrencySO* SaveObject() const { return _saveObject; }

  // ---- ICurrencyManager ----
  Wallet::ChangeSignal* SignalOnCurrencyChange() override;
  ACurrencyPocket* GetCurrencyPocket(const ABaseCurrencyDefinition* currencyDefinition) override;
  CurrencyPocketDouble* GetDoubleCurrencyPocket(const std::string& ID) override;
  CurrencyPocketDouble* GetDoubleCurrencyPocket(const ABaseCurrencyDefinition* currencyDefinition) override;
  bool HasEnoughCurrency(const CurrencyAmountDouble& currencyAmount) override;
  CurrencyPocketChangeEntryDouble AddCurrencySilent(const CurrencyAmountDouble& currencyAmount, DirtyFlag flag) override;
  void AddToCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount) override;
  void AddToCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount) override;
  void SpendCurrency(const CurrencyAmountDouble& currencyAmount, DirtyFlag flag) override;
  CurrencyPocketChangeEntryDouble SpendCurrencySilent(const CurrencyAmountDouble& currencyAmount, DirtyFlag flag) override;

  // ---- the rest of the wallet, forwarded ----
  Wallet::ChangeSignal* SignalOnCurrencyDisplayValueChange();
  Wallet::AnimatedSignal* SignalOnAnimatedValueChange();
  ACurrencyPocket* GetCurrencyPocket(const std::string& ID);
  CurrencyPocketInt* GetIntCurrencyPocket(const std::string& ID);
  CurrencyPocketInt* GetIntCurrencyPocket(const ABaseCurrencyDefinition* definition);
  bool CanHoldCurrency(const ABaseCurrencyDefinition* definition);
  bool HasEnoughCurrency(const std::string& ID, int minAmount);
  bool HasEnoughCurrency(const std::string& ID, double minAmount);
  bool HasEnoughCurrency(const CurrencyAmountInt& amount);
  bool HasEnoughCurrency(const std::vector<CurrencyAmountInt>* amounts);
  bool HasEnoughCurrency(const std::vector<CurrencyAmountDouble>* amounts);

  // Every Add / Spend / Set form of the wallet, by the same arguments.
  template <class... A>
  auto AddCurrencySilent(A&&... a) { return Forward<true>([&](Wallet& w) { return w.AddCurrencySilent(std::forward<A>(a)...); }); }
  template <class... A>
  void AddCurrency(A&&... a) { Forward<false>([&](Wallet& w) { w.AddCurrency(std::forward<A>(a)...); }); }
  template <class... A>
  auto SpendCurrencySilent(A&&... a) { return Forward<true>([&](Wallet& w) { return w.SpendCurrencySilent(std::forward<A>(a)...); }); }
  template <class... A>
  void SpendCurrency(A&&... a) { Forward<false>([&](Wallet& w) { w.SpendCurrency(std::forward<A>(a)...); }); }
  template <class... A>
  auto SetCurrencySilent(A&&... a) { return Forward<true>([&](Wallet& w) { return w.SetCurrencySilent(std::forward<A>(a)...); }); }
  template <class... A>
  void SetCurrency(A&&... a) { Forward<false>([&](Wallet& w) { w.SetCurrency(std::forward<A>(a)...); }); }
  void AddCurrencySilentCallback(const std::vector<CurrencyAmountInt>& amounts,
                                 const std::function<void(const CurrencyPocketChangeEntryInt&)>& callback, DirtyFlag flag);
  void AddCurrencySilentCallback(const std::vector<CurrencyAmountDouble>& amounts,
                                 const std::function<void(const CurrencyPocketChangeEntryDouble&)>& callback,
                                 DirtyFlag flag);
  void SetCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int value);
  void SetCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double value);
  void SubtractFromCurrencyDisplayValue(const CurrencyDefinitionInt* currency, int amount);
  void SubtractFromCurrencyDisplayValue(const CurrencyDefinitionDouble* currency, double amount);

  virtual void Initialize();

 protected:
  void Awake() override;
  void OnDestroy() override;

  // Makes the storage; the external variant makes its own kind.
  virtual std::unique_ptr<JsonDataStorageDirty<CurrencySO>> CreateStorage(const std::string& keyWord);
  // Builds the wallet over the save object (main thread only).
  void BuildWallet();
  std::vector<ABaseCurrencyDefinition*> Definitions() const;

  std::unique_ptr<JsonDataStorageDirty<CurrencySO>> _storage;
  IDataStorageDirty* _dataStorage = nullptr;
  CurrencySO* _saveObject = nullptr;
  std::unique_ptr<Wallet> _globalWallet;

 private:
  template <bool Silent, class F>
  auto Forward(F&& f) {
    using R = decltype(f(std::declval<Wallet&>()));
    if (!_globalWallet) {
      NoWallet();
      if constexpr (!std::is_void_v<R>) return R{};
      else return;
    } else {
      return f(*_globalWallet);
    }
  }
  void NoWallet() const;
  void ConvertMismatchedRecords();
  // Lets a completion that arrives after the component is gone see that.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

class CurrencyManagerExternal : public CurrencyManager {
 public:
  JsonDataStorageDirtyExternal<CurrencySO>* CurrencyDS() const { return _external; }

  // The currency data as text (encrypted with the key word unless disabled).
  std::string ExternalSaveData(bool disableEncryption);
  // Merges imported records into the running data; on success the running pockets take the
  // imported values, the display values follow and the file is saved at once.
  bool ExternalLoadData(const std::string& data, bool overrideExisting, bool disableEncryption);

 protected:
  std::unique_ptr<JsonDataStorageDirty<CurrencySO>> CreateStorage(const std::string& keyWord) override;

 private:
  JsonDataStorageDirtyExternal<CurrencySO>* _external = nullptr;
};

}  // namespace zindle
