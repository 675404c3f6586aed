/*
 * Offers one skin for its unlock price and reports how the offer ended. Preparing links the
 * preview, price and title to the skin and clears _bought; Buy pays, unlocks and activates the
 * skin, then closes. The result event is raised from the closing hook, so it relies on Buy setting
 * _bought before it calls CloseWindow.
 */
#include "interface/meta_windows/unlock_skin_offer_window.h"

#include <stdexcept>

#include "core/event_bus/event_aggregator.h"
#include "core/saving/dirty_flag.h"
#include "economy/currency/currency_amount.h"
#include "economy/currency/i_currency_manager.h"
#include "economy/currency_display/currency_display.h"
#include "gameplay/events/event_unlock_skin_offer_result.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"

namespace zindle {

void UnlockSkinOfferWindow::PrepareToOpenWindow(UnlockSkinOfferContext* context) {
  SkinDefinition* skin = context != nullptr ? context->OfferedSkin.Get() : nullptr;
  // A missing context and an empty skin reference are both refused here, before any widget or
  // _bought is touched.
  if (skin == nullptr) throw std::invalid_argument("[UnlockSkinOfferWindow] PrepareToOpenWindow() - No skin is offered");
  SkinPreview.LinkSkin(skin);
  if (CurrencyDisplay* price = PriceDisplay.Get()) {
    // Buy builds its price from the same two fields; change both places together, or the amount
    // shown and the amount charged will differ.
    price->SetAmount(CurrencyAmountDouble(skin->UnlockPrice.Currency, skin->UnlockPrice.Value));
  }
  _bought = false;
  if (Localize* title = TitleLocalize.Get()) {
    title->SetTerm(dynamic_cast<BallSkinDefinition*>(skin) != nullptr ? TermBuyNewBall : TermBuyNewSkin);
  }
}

void UnlockSkinOfferWindow::Buy() {
  UnlockSkinOfferContext* context = Context();
  SkinDefinition* skin = context != nullptr ? context->OfferedSkin.Get() : nullptr;
  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  // The _bought check keeps a second click in the same opening from paying again; it just asks for
  // the close once more.
  if (skin != nullptr && currencies != nullptr && !_bought) {
    const CurrencyAmountDouble price(skin->UnlockPrice.Currency, skin->UnlockPrice.Value);
    // Too little currency leaves _bought false, and the window still closes, so the offer is
    // reported as not bought.
    if (currencies->HasEnoughCurrency(price)) {
      // Written before the unlock is.
      currencies->SpendCurrency(price, DirtyFlag::Immediate);
      SkinsManager::UnlockSkin(skin);
      SkinsManager::SetSkinActive(skin);
      _bought = true;
    }
  }
  CloseWindow();
}

void UnlockSkinOfferWindow::OnWindowClosing() {
  ZindleWindowController<UnlockSkinOfferContext>::OnWindowClosing();
  UnlockSkinOfferContext* context = Context();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    // The skin is null when the context is gone, so listeners must be ready for that.
    EventUnlockSkinOfferResult e(context != nullptr ? context->OfferedSkin.Get() : nullptr, _bought);
    bus->Trigger(e);
  }
}

void UnlockSkinOfferWindow::OnShow() {
  ZindleWindowController<UnlockSkinOfferContext>::OnShow();
  if (engine::Button* buy = BuyButton.Get()) {
    buy->onClick().Add({this, &UnlockSkinOfferWindow::Buy});
    _subscribedBuy = buy;
  }
}

void UnlockSkinOfferWindow::OnHide() {
  if (engine::Button* buy = _subscribedBuy.Get()) buy->onClick().Remove({this, &UnlockSkinOfferWindow::Buy});
  _subscribedBuy.Reset();
  ZindleWindowController<UnlockSkinOfferContext>::OnHide();
}

}  // namespace zindle
