#pragma once
// The purchase service over the phone's store package: it loads the product catalogue, configures
// and initialises the store once (when it wakes, with InitializeOnAwake), runs one purchase at a
// time and hands every purchase the store delivers to the purchase listeners that listen to its
// product. Registered under IPurchasingManager when it wakes (RegInGlobalManager).
//
// A delivered purchase is Complete when some listener granted something for it, else Pending: the
// store keeps it and delivers it again (at the next start at the latest). Deliveries that arrive
// before the game has loaded (pending purchases the store hands over right after initialising)
// wait for it: they are answered Pending at once and granted, then confirmed with the store, once
// the game has loaded.
//
// A purchase the store reports as a duplicate transaction was delivered before: only listeners
// whose grant is idempotent (ad removal) apply it again, and then it goes the completion path;
// otherwise it is reported as a failed purchase, so that a consumable is never credited twice. A
// transaction granted earlier in this run is never granted again either.
//
// Initialisation failures the store may report for want of a store, products or app registration
// leave the service uninitialised (nothing retries); any other reason is logged as an error naming
// "error", with the same outcome. Restoring works on Apple platforms only.

#include <set>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "gameplay/purchasing/a_purchase_listener.h"
#include "gameplay/root/i_purchasing_manager.h"
#include "platform/engine/object.h"
#include "platform/sdk/store.h"
#include "platform/signals/signal.h"

namespace zindle {

class IAPManager : public AServiceManager<IPurchasingManager>,
                   public IPurchasingManager,
                   public engine::IStoreListener {
 public:
  // ---- editor data ----
  std::vector<engine::Ref<APurchaseListener>> PurchaseListeners;
  bool InitializeOnAwake = true;
  bool CheckListenerBeforePurchase = true;
  // Hold deliveries until the game has loaded (off only where a test has no game).
  bool WaitForGameLoaded = true;
  // The store package; the shared one unless set.
  engine::Store* StoreBackend = nullptr;

  IAPManager() = default;
  ~IAPManager() override;

  // ---- IPurchasingManager ----
  bool Initialized() const override { return _initialized; }
  engine::Signal<>& OnStateChange() override { return _onStateChange; }
  const std::string& CurrentPurchaseID() const override { return _currentPurchaseID; }
  PurchaseResultSignal& OnPurchaseResult() override { return _onPurchaseResult; }
  const Product* GetProduct(const std::string& productID) const override;
  bool InitiatePurchase(const std::string& productID) override;
  bool RestoringTransactions() const override { return _restoring; }
  void RestoreTransactions() override;

  // ---- the manager's own ----
  void InitializePurchasing();
  bool HasProductInCatalog(const std::string& productID) const;
  engine::Signal<const std::string&>& OnInitiatingPurchase() { return _onInitiatingPurchase; }

  // ---- IStoreListener ----
  void OnInitialized(engine::IStoreController& controller) override;
  void OnInitializeFailed(engine::InitializationFailureReason reason) override;
  PurchaseProcessingResult ProcessPurchase(const Product& product) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Store& Backend() const;
  std::vector<APurchaseListener*> ListenersOf(const std::string& productID) const;
  // The completion path: the listeners' answer, then the result signals.
  PurchaseProcessingResult Complete(const Product& product);
  void Failed(const Product& product, PurchaseFailureReason reason);
  void ProcessWaiting();

  bool _initialized = false;
  bool _initializing = false;
  bool _restoring = false;
  std::string _currentPurchaseID;
  engine::IStoreController* _controller = nullptr;
  engine::ProductCatalog _catalog;
  bool _catalogLoaded = false;
  std::vector<Product> _waiting;
  bool _waitQueued = false;
  std::set<std::string> _grantedTransactions;
  engine::Signal<> _onStateChange;
  engine::Signal<const std::string&> _onInitiatingPurchase;
  PurchaseResultSignal _onPurchaseResult;
};

}  // namespace zindle
