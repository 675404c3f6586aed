#pragma once
// The button that opens the remove-ads offer "NoAds". It is there only while the offer can be
// bought: the ad remover exists and names its product, the purchase service sells that product,
// and adverts are not removed yet. A removal bought while it is shown hides it at once.

#include "interface/widgets/single_button_behaviour.h"

namespace zindle {

class NoAdsButton : public SingleButtonBehaviour {
 public:
  static constexpr const char* kNoAdsWindow = "NoAds";

  void OnShowView(BaseParentViewBehaviour* parentView) override;
  void OnHideView(BaseParentViewBehaviour* parentView) override;
  void OnDestroy() override;
  void OnClick() override;

  // Whether the offer can be bought now (see above).
  static bool IsOfferAvailable();

 private:
  void OnRemoveAdsBought();
  void StopListening();
  bool _listening = false;
};

}  // namespace zindle
