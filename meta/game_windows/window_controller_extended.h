#pragma once
// The base of every game window: the currencies the overlay shows while the window is in front,
// whether the advert banner may show over it, its opening and closing sounds, and whether it
// counts as a screen of its own for analytics. All of it is set on the window's object.

#include <string>

#include "gameplay/ads/i_banner_permission.h"
#include "meta/game_windows/a_currency_overlay.h"
#include "view/windows/base_window_controller.h"

namespace zindle {

class WindowControllerExtended : public BaseWindowController, public IBannerPermission {
 public:
  OptionalCurrencyList OverlayCurrencies;
  bool ShowBanner = false;
  // Sound group names; empty plays nothing.
  std::string OpeningSound;
  std::string ClosingSound;
  bool SendScreenViewEvent = false;

  bool AllowsBanner() const override { return ShowBanner; }

  // Only while the window has focus: Opening announces the currencies, Opened sets them.
  void OnWindowStateChange() override;
  void OnWindowOpening() override;
  // Overrides run this first: it plays the closing sound.
  void OnWindowClosing() override;
};

}  // namespace zindle
