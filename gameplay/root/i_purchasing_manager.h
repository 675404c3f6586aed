#pragma once
// The purchase service: registered under this interface by the store's manager (IAPManager) and
// looked up through the game root. It tells whether the store is ready, runs one purchase at a
// time and reports each purchase's end.
//
// OnStateChange is raised after initialisation and after a purchase starts, completes or fails
// (not when a restore starts or ends). OnPurchaseResult carries the product, whether the purchase
// succeeded, and the failure reason (Unknown on success).

#include <string>

#include "platform/sdk/store_sdk.h"
#include "platform/signals/signal.h"

namespace zindle {

using Product = engine::Product;
using ProductType = engine::ProductType;
using PurchaseFailureReason = engine::PurchaseFailureReason;
using PurchaseProcessingResult = engine::PurchaseProcessingResult;

using PurchaseResultSignal = engine::Signal<const Product&, bool, PurchaseFailureReason>;

class IPurchasingManager {
 public:
  virtual ~IPurchasingManager() = default;

  virtual bool Initialized() const = 0;
  virtual engine::Signal<>& OnStateChange() = 0;
  // Empty when no purchase runs.
  virtual const std::string& CurrentPurchaseID() const = 0;
  virtual PurchaseResultSignal& OnPurchaseResult() = 0;
  // Null unless initialised and the store sells the product.
  virtual const Product* GetProduct(const std::string& productID) const = 0;
  // False, and nothing started, while uninitialised, purchasing or restoring (see IAPManager).
  virtual bool InitiatePurchase(const std::string& productID) = 0;
  virtual bool RestoringTransactions() const = 0;
  virtual void RestoreTransactions() = 0;
};

}  // namespace zindle
