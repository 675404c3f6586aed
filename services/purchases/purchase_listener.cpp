/*
 * Routes each store event by product id to the resolver of the matching entry and turns the
 * resolver's yes or no into the answer for the store. Entry is the shared lookup, so listening and
 * granting agree on which ids are known.
 */
#include "services/purchases/purchase_listener.h"

#include "platform/engine/log.h"

namespace zindle {

// The pointer leads into PurchaseDefinitions and is good only until that vector changes.
const RewardForPurchase* PurchaseListener::Entry(const std::string& id) const {
  for (const RewardForPurchase& entry : PurchaseDefinitions) {
    if (entry.ProductID.ID == id) return &entry;
  }
  return nullptr;
}

void PurchaseListener::OnPurchaseInitiated(const std::string& productID) {
  if (const RewardForPurchase* entry = Entry(productID)) {
    if (APurchaseRewardResolver* resolver = entry->RewardResolver.Get()) resolver->OnPurchaseInitiated(productID);
  }
}

PurchaseProcessingResult PurchaseListener::ProcessPurchase(const Product& product) {
  // An id without an entry, an entry without a resolver and a resolver that grants nothing all end
  // in the same Pending answer.
  const RewardForPurchase* entry = Entry(product.id());
  APurchaseRewardResolver* resolver = entry != nullptr ? entry->RewardResolver.Get() : nullptr;
  if (resolver != nullptr && resolver->OnPurchaseCompleted(product)) return PurchaseProcessingResult::Complete;
  engine::Log::Warning("[PurchaseListener] nothing was granted for \"" + product.id() + "\"; answered Pending");
  return PurchaseProcessingResult::Pending;
}

void PurchaseListener::OnPurchaseFailed(const Product& product, PurchaseFailureReason) {
  if (const RewardForPurchase* entry = Entry(product.id())) {
    if (APurchaseRewardResolver* resolver = entry->RewardResolver.Get()) resolver->OnPurchaseFailed(product);
  }
}

bool PurchaseListener::ProcessDuplicate(const Product& product) {
  const RewardForPurchase* entry = Entry(product.id());
  APurchaseRewardResolver* resolver = entry != nullptr ? entry->RewardResolver.Get() : nullptr;
  // The order matters: OnPurchaseCompleted does the granting, so IsIdempotent has to be asked
  // first.
  return resolver != nullptr && resolver->IsIdempotent() && resolver->OnPurchaseCompleted(product);
}

}  // namespace zindle
