#pragma once
// The phone's in-app purchase package, in process. It behaves as the device's store does where the
// game can tell:
//   - the catalogue is the editor's file (SetCatalogFile; the content hands "settings/products.json"):
//     {"products": [{"id", "type" ("Consumable" | "NonConsumable" | "Subscription"), "price" (the
//     exact decimal as text, "4.99"), "currency" (ISO 4217), "title", "description",
//     "storeIDs" {store: id}, "payouts" [{"type", "subtype", "quantity", "data"}]}]}; a product that
//     does not read is logged and left out, the others stay;
//   - initialisation and every purchase answer on a later frame than the call, never inside it;
//     initialisation can be scripted to fail;
//   - one purchase at a time: a second one while the first runs fails as ExistingPurchasePending;
//   - each purchase's outcome can be scripted: completed, cancelled, failed with any reason,
//     deferred (reported as ExistingPurchasePending now, delivered at the next start), or delivered
//     twice (the second time as a failed DuplicateTransaction of the same transaction);
//   - a delivered purchase stays pending until the game answers Complete (or confirms it later):
//     pending purchases are kept in "store_pending.json" in the data directory and delivered again
//     after the next initialisation, as a real store keeps them across restarts.
// What the store did goes, one JSON object a line, to "store.jsonl" in the data directory.
//
// Class-level state: the shared store. ResetShared() gives a fresh store (settings too); a
// torn-down engine player drops what a run accumulated but keeps the catalogue file and scripts.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/store_sdk.h"

namespace engine {

// One purchase the store still has to hand to the game.
struct PendingPurchase {
  std::string productID;
  std::string transactionID;
  // Deferred by the payment provider: not yet delivered even once.
  bool deferred = false;
};

// The pending-purchases file's content.
struct PendingPurchasesFile {
  std::uint64_t nextTransaction = 1;
  std::vector<PendingPurchase> purchases;
};

// Reads the catalogue's text. Products that do not read are left out, each with a line in
// `problems`; text that is not a JSON object with a "products" list gives an empty catalogue.
ProductCatalog ParseProductCatalog(std::string_view text, std::vector<std::string>& problems);

// Reads the pending-purchases file's text; entries that do not read are dropped, each with a line
// in `problems`; text that is not JSON gives an empty file (and a problem).
PendingPurchasesFile ParsePendingPurchases(std::string_view text, std::vector<std::string>& problems);
std::string WritePendingPurchases(const PendingPurchasesFile& file);

// The price as the store writes it: the currency format of the first culture that uses the code,
// else "{amount} {code}".
std::string LocalizedPriceString(const Decimal& price, const std::string& isoCode);

class Store final : public IStoreController, public IAppleExtensions {
 public:
  static constexpr const char* kPendingFileName = "store_pending.json";
  static constexpr const char* kLogFileName = "store.jsonl";

  // How the next purchase ends.
  struct Outcome {
    enum class Kind { Complete, Fail, Defer, Duplicate };
    Kind kind = Kind::Complete;
    PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;  // Fail

    static Outcome Completed() { return {Kind::Complete, PurchaseFailureReason::Unknown}; }
    static Outcome Cancelled() { return {Kind::Fail, PurchaseFailureReason::UserCancelled}; }
    static Outcome Failed(PurchaseFailureReason r) { return {Kind::Fail, r}; }
    static Outcome Deferred() { return {Kind::Defer, PurchaseFailureReason::ExistingPurchasePending}; }
    static Outcome DeliveredTwice() { return {Kind::Duplicate, PurchaseFailureReason::DuplicateTransaction}; }
  };
  static const char* ToString(Outcome::Kind kind);

  static Store& Shared();
  // A fresh store: no listener, nothing pending, no scripts, no catalogue file.
  static void ResetShared();

  Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // ---- settings ----
  void SetCatalogFile(std::string path) { catalogFile_ = std::move(path); }
  const std::string& CatalogFile() const { return catalogFile_; }
  // The catalogue file's products (empty, with a warning, when there is no readable file).
  ProductCatalog LoadCatalog() const;
  // The data directory's files; empty means the engine's data directory.
  void SetDataDirectory(std::string dir) { dataDirectory_ = std::move(dir); }
  std::string PendingFilePath() const;
  std::string LogFilePath() const;

  // ---- the package ----
  // Answers on the next frame: OnInitialized with the configured products the catalogue knows (a
  // configured id the catalogue lacks is left out), then every pending purchase, in order; or
  // OnInitializeFailed (scripted, or NoProductsAvailable when no configured product is known).
  // A second Initialize while one runs or after success is ignored.
  void Initialize(IStoreListener& listener, StoreConfiguration configuration);
  // The listener is going: nothing more reaches it (purchases it leaves pending stay pending).
  void Detach(IStoreListener& listener);
  bool IsInitialized() const { return initialized_; }

  // ---- IStoreController ----
  const std::vector<Product>& Products() const override { return products_; }
  const Product* WithID(const std::string& id) const override;
  void InitiatePurchase(const std::string& productID) override;
  void ConfirmPendingPurchase(const Product& product) override;

  // ---- IAppleExtensions ----
  // Delivers nothing new (every purchase here is consumed or pending); completes on the next frame.
  void RestoreTransactions(std::function<void(bool)> completed) override;

  // ---- scripting ----
  void FailNextInitialization(InitializationFailureReason reason) { initFailure_ = reason; }
  // The next purchase's outcome; purchases without one take the default (Complete at first).
  void ScriptNextPurchase(Outcome outcome) { scripted_.push_back(outcome); }
  void SetDefaultOutcome(Outcome outcome) { defaultOutcome_ = outcome; }

  // Advances one frame and delivers what fell due. The frame loop calls it for the shared store.
  void Update();

  // ---- read back ----
  const std::vector<PendingPurchase>& Pending() const { return pendingFile_.purchases; }
  // Every line written to the log this run (also when the file cannot be written).
  const std::vector<std::string>& LogLines() const { return log_; }
  bool IsPurchasing() const { return purchasing_.has_value(); }
  // Deliveries the game answered, by answer.
  int CompletedCount() const { return completedCount_; }
  int PendingAnswerCount() const { return pendingAnswerCount_; }

  // Back to a store that has not been initialised (a new run); settings and scripts stay.
  void ResetRuntimeState();

 private:
  struct Due {
    std::uint64_t afterTick;
    std::function<void()> deliver;
  };

  void Schedule(std::function<void()> deliver);
  void FinishInitialization();
  void Deliver(const std::string& productID, const std::string& transactionID, bool duplicate);
  void Fail(const std::string& productID, PurchaseFailureReason reason, const std::string& transactionID = "");
  Outcome TakeOutcome();
  Product ProductFor(const std::string& productID, const std::string& transactionID) const;
  void LoadPending();
  void SavePending();
  void RemovePending(const std::string& transactionID);
  void WriteLog(const std::string& event, const std::string& productID, const std::string& detail,
                const std::string& transactionID);

  std::string catalogFile_;
  std::string dataDirectory_;
  std::optional<InitializationFailureReason> initFailure_;
  std::deque<Outcome> scripted_;
  Outcome defaultOutcome_ = Outcome::Completed();

  IStoreListener* listener_ = nullptr;
  StoreConfiguration configuration_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::vector<Product> products_;
  std::optional<std::string> purchasing_;
  PendingPurchasesFile pendingFile_;
  bool pendingLoaded_ = false;
  std::uint64_t ticks_ = 0;
  std::deque<Due> due_;
  std::vector<std::string> log_;
  int completedCount_ = 0;
  int pendingAnswerCount_ = 0;
};

}  // namespace engine
