#pragma once
// The window "UnlockSkinOffer": one skin the player can afford, for its price. Buying spends the
// price, unlocks the skin and wears it. The spend is saved at once, before the unlock is (a crash
// between the two must not leave both the skin and the coins). Whatever closes the window, the
// closing raises EventUnlockSkinOfferResult(skin, bought).

#include <string>

#include "interface/meta_windows/unlock_skin_offer_context.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "meta/reward_displays/zindle_skin_reward_display.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "view/loc/localize.h"

namespace zindle {

class CurrencyDisplay;

class UnlockSkinOfferWindow : public ZindleWindowController<UnlockSkinOfferContext> {
 public:
  // ---- editor data; each may be missing ----
  LinkedSkinView SkinPreview;
  engine::Ref<CurrencyDisplay> PriceDisplay;
  engine::Ref<Localize> TitleLocalize;
  std::string TermBuyNewSkin;
  std::string TermBuyNewBall;
  engine::Ref<engine::Button> BuyButton;

  bool Bought() const { return _bought; }

  void OnShow() override;
  void OnHide() override;
  void OnWindowClosing() override;
  void Buy();

 protected:
  void PrepareToOpenWindow(UnlockSkinOfferContext* context) override;

 private:
  bool _bought = false;
  engine::Ref<engine::Button> _subscribedBuy;
};

}  // namespace zindle
