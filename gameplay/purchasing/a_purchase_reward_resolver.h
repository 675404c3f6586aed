#pragma once
// What a bought product grants, as an asset a purchase listener names per product id.
//
// OnPurchaseCompleted answers whether something was granted: only then does the purchase count as
// complete; otherwise it stays pending with the store, which delivers it again (at the next start
// at the latest). A resolver that cannot grant yet (no active offer, nothing to grant) answers false.
//
// IsIdempotent says whether granting again changes nothing (ad removal): only such a resolver is
// run again when the store reports a purchase as a duplicate transaction.

#include <string>

#include "gameplay/root/i_purchasing_manager.h"
#include "platform/engine/object.h"

namespace zindle {

class APurchaseRewardResolver : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  virtual void OnPurchaseInitiated(const std::string& productID) { (void)productID; }
  // True when something was granted.
  virtual bool OnPurchaseCompleted(const Product& product) {
    (void)product;
    return false;
  }
  virtual void OnPurchaseFailed(const Product& product) { (void)product; }
  virtual bool IsIdempotent() const { return false; }
};

}  // namespace zindle
