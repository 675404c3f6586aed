#pragma once
// A view of one store product: its title, description and price as the purchase service knows
// them, kept fresh while the view is shown (on every state change of the service), and the results
// of purchases of that product passed on to whoever binds OnPurchaseResult.
//
// Before the service is initialised each shown field reads "N/A"; an initialised service that does
// not sell the product leaves the texts as they are.

#include <string>

#include "gameplay/purchasing/product_id.h"
#include "gameplay/root/i_purchasing_manager.h"
#include "platform/signals/event.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

class APurchaseDisplay : public ParentViewBehaviour {
 public:
  static constexpr const char* kNotAvailable = "N/A";

  const std::string& GetProductID() const { return _productID.ID; }
  // Refreshes at once while the object is active.
  void SetProductID(std::string productID);

  // Results of purchases of this display's product: (product, success, failure reason).
  engine::Event<const Product&, bool, PurchaseFailureReason> OnPurchaseResult;

  virtual bool TitleEnabled() const = 0;
  virtual bool DescriptionEnabled() const = 0;
  virtual bool PriceEnabled() const = 0;
  virtual std::string Title() const = 0;
  virtual void SetTitle(std::string text) = 0;
  virtual std::string Description() const = 0;
  virtual void SetDescription(std::string text) = 0;
  virtual std::string Price() const = 0;
  virtual void SetPrice(std::string text) = 0;
  // The service's state changed: refresh.
  virtual void OnStateChange();
  virtual void HandlePurchaseResult(const Product& product, bool successful, PurchaseFailureReason reason);

  void OnDestroy() override;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void CheckPurchaseResult(const Product& product, bool successful, PurchaseFailureReason reason);
  void StopListening();

  ProductID _productID;
  engine::Ref<IPurchasingManager> _listenedTo;
};

}  // namespace zindle
