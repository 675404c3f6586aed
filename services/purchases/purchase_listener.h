#pragma once
// The game's purchase listener: one entry per product id, each naming the resolver that grants
// what the product pays (the first entry of an id counts). A purchase is Complete only when its
// resolver granted something; otherwise it is Pending, logged, and the store delivers it again.

#include <string>
#include <vector>

#include "gameplay/purchasing/a_purchase_listener.h"
#include "gameplay/purchasing/a_purchase_reward_resolver.h"
#include "gameplay/purchasing/product_id.h"
#include "platform/engine/object.h"

namespace zindle {

struct RewardForPurchase {
  zindle::ProductID ProductID;
  engine::Ref<APurchaseRewardResolver> RewardResolver;
};

class PurchaseListener : public APurchaseListener {
 public:
  std::vector<RewardForPurchase> PurchaseDefinitions;

  void OnPurchaseInitiated(const std::string& productID) override;
  PurchaseProcessingResult ProcessPurchase(const Product& product) override;
  void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;
  bool IsListeningToId(const std::string& id) const override { return Entry(id) != nullptr; }
  // Only an idempotent resolver grants again.
  bool ProcessDuplicate(const Product& product) override;

 private:
  const RewardForPurchase* Entry(const std::string& id) const;
};

}  // namespace zindle
