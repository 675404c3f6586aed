#pragma once
// The game's screen controller: the currencies the overlay shows while the screen is in front,
// whether the advert banner may show over it, and an optional screen change on the back key.

#include <string>

#include "gameplay/ads/i_banner_permission.h"
#include "meta/game_windows/a_currency_overlay.h"
#include "platform/engine/object.h"
#include "view/screens/base_screen_controller.h"

namespace zindle {

class ScreenControllerExtended : public BaseScreenController, public IBannerPermission {
 public:
  OptionalCurrencyList OverlayCurrencies;
  bool ChangeScreenOnBackKey = false;
  std::string TargetScreen;
  bool ShowBanner = false;

  bool AllowsBanner() const override { return ShowBanner; }

  // Gaining focus sets the overlay's currencies; losing it leaves them to whatever comes next.
  void OnScreenFocusChange(bool hasFocus) override;
  // With ChangeScreenOnBackKey, changes to TargetScreen; otherwise nothing at all.
  void HandleBackKeyPress() override;
};

}  // namespace zindle
