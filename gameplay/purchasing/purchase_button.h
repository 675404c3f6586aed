#pragma once
// A product view whose button buys the product. While the service is not initialised the button
// cannot be pressed; with UninteractiveWhenPurchasing it can be pressed exactly while no purchase
// and no restore runs. The click only asks the service to start the purchase; what it answers is
// the service's business (a refusal changes nothing here).

#include "gameplay/purchasing/purchase_display.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace zindle {

class PurchaseButton : public PurchaseDisplay {
 public:
  // Taken from this object when it wakes, if not set.
  engine::Ref<engine::Button> Button;
  bool UninteractiveWhenPurchasing = true;

  void Awake() override;
  void OnStateChange() override;
  void OnDestroy() override;

 protected:
  void OnShow() override;
  void OnHide() override;
  virtual void OnClick();

 private:
  void InvokeClick() { OnClick(); }
  engine::Event<>::Handler ClickHandler();
  bool _clickListened = false;
};

}  // namespace zindle
