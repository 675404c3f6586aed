#pragma once
// A scene component the purchase service hands the purchases of the products it listens to.
// ProcessPurchase answers Complete only when it granted something (see APurchaseRewardResolver).
// ProcessDuplicate is asked when the store reports a purchase it already delivered: it re-applies
// only what is idempotent and answers whether it did.

#include <string>

#include "gameplay/root/i_purchasing_manager.h"
#include "platform/engine/component.h"

namespace zindle {

class APurchaseListener : public engine::Behaviour {
 public:
  virtual void OnPurchaseInitiated(const std::string& productID) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
  virtual bool IsListeningToId(const std::string& id) const = 0;
  virtual bool ProcessDuplicate(const Product& product) {
    (void)product;
    return false;
  }
};

}  // namespace zindle
