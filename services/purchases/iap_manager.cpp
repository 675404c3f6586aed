/*
 * Turns the store's callbacks into grants and signals, with at most one purchase started from here
 * in flight. InitializePurchasing hands the catalogue to the store, and OnInitialized brings back
 * the controller that GetProduct and InitiatePurchase need. Deliveries enter at ProcessPurchase
 * and reach Complete directly or by way of the _waiting queue; failures pass from OnPurchaseFailed
 * to Failed. These paths clear a matching _currentPurchaseID before they emit the result and then
 * the state change, so a handler sees that purchase as over.
 */
#include "services/purchases/iap_manager.h"

#include <algorithm>

#include "gameplay/root/zindle_game.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {

bool IsApplePlatform() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::IPhonePlayer:
    case engine::RuntimePlatform::OSXPlayer:
    case engine::RuntimePlatform::OSXEditor:
      return true;
    default:
      return false;
  }
}

}  // namespace

IAPManager::~IAPManager() = default;

// Looked up afresh on each call, so StoreBackend has to be set before InitializePurchasing and
// then left alone: changed later, Detach and RestoreTransactions would go to another store than
// the one given this listener.
engine::Store& IAPManager::Backend() const { return StoreBackend != nullptr ? *StoreBackend : engine::Store::Shared(); }

void IAPManager::Awake() {
  AServiceManager<IPurchasingManager>::Awake();
  if (InitializeOnAwake) InitializePurchasing();
}

// _initialized stays true here, which is why the users of _controller test the pointer as well as
// the flag.
void IAPManager::OnDestroy() {
  Backend().Detach(*this);
  _controller = nullptr;
  AServiceManager<IPurchasingManager>::OnDestroy();
}

void IAPManager::InitializePurchasing() {
  // _initializing covers the time between the request and the store's answer, _initialized the
  // time after it. A failed start clears only the former, so a later call can try again.
  if (_initialized || _initializing) return;
  _catalog = Backend().LoadCatalog();
  _catalogLoaded = true;
  engine::StoreConfiguration configuration;
  for (const engine::CatalogProduct& p : _catalog.products) {
    configuration.products.push_back(engine::ProductDefinition{p.id, p.type, p.storeIDs, p.payouts});
  }
  // Raised before the call: a store answering from inside Initialize clears it in its callback,
  // and raising it afterwards would leave it stuck at true.
  _initializing = true;
  Backend().Initialize(*this, std::move(configuration));
}

// The controller and the flag are both set before the signal, so a handler can call GetProduct or
// InitiatePurchase at once.
void IAPManager::OnInitialized(engine::IStoreController& controller) {
  _initializing = false;
  _controller = &controller;
  _initialized = true;
  _onStateChange.Emit();
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
  _initializing = false;
  switch (reason) {
    case engine::InitializationFailureReason::PurchasingUnavailable:
    case engine::InitializationFailureReason::NoProductsAvailable:
    case engine::InitializationFailureReason::AppNotKnown:
      engine::Log::Warning(std::string("[IAPManager] the store did not initialise: ") + engine::ToString(reason));
      return;
  }
  // A reason the store should never give: reported, but it must not take the game down.
  engine::Log::Error("[IAPManager] OnInitializeFailed() - error is out of range: " +
                     std::to_string(static_cast<int>(reason)));
}

bool IAPManager::HasProductInCatalog(const std::string& productID) const {
  if (!_initialized || !_catalogLoaded) return false;
  return std::any_of(_catalog.products.begin(), _catalog.products.end(),
                     [&](const engine::CatalogProduct& p) { return p.id == productID; });
}

const Product* IAPManager::GetProduct(const std::string& productID) const {
  if (!_initialized || _controller == nullptr || productID.empty()) return nullptr;
  return _controller->WithID(productID);
}

// Skips entries whose reference gives null and keeps the order of PurchaseListeners. A listener
// entered twice is returned, and so called, twice.
std::vector<APurchaseListener*> IAPManager::ListenersOf(const std::string& productID) const {
  std::vector<APurchaseListener*> out;
  for (const engine::Ref<APurchaseListener>& ref : PurchaseListeners) {
    APurchaseListener* listener = ref.Get();
    if (listener != nullptr && listener->IsListeningToId(productID)) out.push_back(listener);
  }
  return out;
}

bool IAPManager::InitiatePurchase(const std::string& productID) {
  if (!_initialized || !_currentPurchaseID.empty() || _restoring || _controller == nullptr) return false;
  // An empty id could never be cleared as the current purchase again.
  if (productID.empty()) return false;
  const std::vector<APurchaseListener*> listeners = ListenersOf(productID);
  // With the check switched off a purchase can start without a listener; its delivery then stays
  // Pending, because nobody grants it.
  if (CheckListenerBeforePurchase && listeners.empty()) return false;
  // Set before the store is asked, so a result that arrives from inside the controller's call
  // finds the id it has to clear. Set afterwards, the id would remain and block later purchases.
  _currentPurchaseID = productID;
  _onInitiatingPurchase.Emit(productID);
  _controller->InitiatePurchase(productID);
  for (APurchaseListener* listener : listeners) listener->OnPurchaseInitiated(productID);
  _onStateChange.Emit();
  return true;
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const Product& product) {
  // Answering Complete tells the store it is done with this transaction, where Pending would bring
  // it back. A delivery without a transaction id cannot be recognised and passes this test.
  if (!product.transactionID.empty() && _grantedTransactions.contains(product.transactionID)) {
    engine::Log::Warning("[IAPManager] transaction " + product.transactionID + " of \"" + product.id() +
                         "\" was granted already; not granted again");
    return PurchaseProcessingResult::Complete;
  }
  if (WaitForGameLoaded && !ZindleGame::IsLoaded()) {
    engine::Log::Info("[IAPManager] \"" + product.id() + "\" is granted once the game has loaded");
    _waiting.push_back(product);
    // One callback serves the whole queue: three deliveries before loading add three entries, but
    // only the first registers. The flag goes up before DoWhenLoaded so that ProcessWaiting can
    // lower it even when called at once.
    if (!_waitQueued) {
      _waitQueued = true;
      engine::Ref<IAPManager> self(this);
      ZindleGame::DoWhenLoaded(CallbacksOnReady::Callback(this, 0, [self] {
        if (IAPManager* manager = self.Get()) manager->ProcessWaiting();
      }));
    }
    return PurchaseProcessingResult::Pending;
  }
  return Complete(product);
}

void IAPManager::ProcessWaiting() {
  _waitQueued = false;
  // The queue is taken out before anything is granted, so a delivery queued while listeners run
  // goes into _waiting and not into the list being walked. The clear gives the moved-from vector a
  // definite empty state.
  std::vector<Product> waiting = std::move(_waiting);
  _waiting.clear();
  for (const Product& product : waiting) {
    // The store was told Pending for these, so a grant needs its own confirmation or the product
    // would be delivered again. Entries nobody granted are left unconfirmed.
    if (Complete(product) == PurchaseProcessingResult::Complete && _controller != nullptr) {
      _controller->ConfirmPendingPurchase(product);
    }
  }
}

PurchaseProcessingResult IAPManager::Complete(const Product& product) {
  bool complete = false;
  for (APurchaseListener* listener : ListenersOf(product.id())) {
    // There is no early exit: each listener gets the product, and one grant is enough. Answers of
    // Pending, Complete, Pending make Complete.
    if (listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete) complete = true;
  }
  const PurchaseProcessingResult result = complete ? PurchaseProcessingResult::Complete : PurchaseProcessingResult::Pending;
  // Only granted transactions are remembered, so one answered Pending can still be granted on a
  // later delivery.
  if (complete && !product.transactionID.empty()) _grantedTransactions.insert(product.transactionID);
  if (!complete) {
    engine::Log::Warning("[IAPManager] nothing was granted for \"" + product.id() +
                         "\"; it stays pending with the store");
  }
  // The ids are compared because a delivery may belong to another product, such as one left
  // pending earlier, and must not release the purchase now running.
  if (product.id() == _currentPurchaseID) _currentPurchaseID.clear();
  _onPurchaseResult.Emit(product, true, PurchaseFailureReason::Unknown);
  _onStateChange.Emit();
  return result;
}

void IAPManager::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
  // When no listener reapplies the duplicate, control falls through to Failed with the same
  // reason, so the listeners and the result signal still hear of it.
  if (reason == PurchaseFailureReason::DuplicateTransaction) {
    bool reapplied = false;
    for (APurchaseListener* listener : ListenersOf(product.id())) {
      if (listener->ProcessDuplicate(product)) reapplied = true;
    }
    if (reapplied) {
      if (product.id() == _currentPurchaseID) _currentPurchaseID.clear();
      _onPurchaseResult.Emit(product, true, PurchaseFailureReason::Unknown);
      _onStateChange.Emit();
      return;
    }
    engine::Log::Warning("[IAPManager] a duplicate transaction of \"" + product.id() + "\" is not granted again");
  }
  Failed(product, reason);
}

void IAPManager::Failed(const Product& product, PurchaseFailureReason reason) {
  // Listeners are told before the id is cleared, so during their call CurrentPurchaseID still
  // names the purchase that failed.
  for (APurchaseListener* listener : ListenersOf(product.id())) listener->OnPurchaseFailed(product, reason);
  if (product.id() == _currentPurchaseID) _currentPurchaseID.clear();
  _onPurchaseResult.Emit(product, false, reason);
  _onStateChange.Emit();
}

void IAPManager::RestoreTransactions() {
  if (!IsApplePlatform()) return;
  if (!_initialized || !_currentPurchaseID.empty() || _restoring) return;
  _restoring = true;
  engine::Ref<IAPManager> self(this);
  // Either outcome ends the restore, so the flag is dropped. Until then InitiatePurchase and a
  // second restore are refused.
  Backend().RestoreTransactions([self](bool) {
    if (IAPManager* manager = self.Get()) manager->_restoring = false;
  });
}

}  // namespace zindle
