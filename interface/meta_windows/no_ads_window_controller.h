#pragma once
// The remove-ads offer "NoAds": the ad remover's product with its price and a price as if before
// a discount of DiscountPercentage, and the button that buys it. Buying and granting belong to the
// purchase service and its resolver; the removal's signal hides every no-ads button.

#include "gameplay/purchasing/discount_display.h"
#include "gameplay/purchasing/purchase_button.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "platform/engine/object.h"

namespace zindle {

class NoAdsWindowController : public ZindleWindowController<> {
 public:
  engine::Ref<zindle::DiscountDisplay> DiscountDisplay;
  int DiscountPercentage = 95;
  engine::Ref<zindle::PurchaseButton> PurchaseButton;

 protected:
  void PrepareToOpenWindowImpl(const std::any& context) override;
};

}  // namespace zindle
