/*
 * Passes currency requests on to the overlay, when there is one, and keeps track of the single
 * shop window it opened. ShowShop stores the window's record with its id, ShopWindowDetail judges
 * from both whether that shop is still open, and the closed callback clears them.
 */
#include "meta/game_windows/window_extensions.h"

#include <any>

#include "gameplay/root/zindle_game.h"
#include "view/windows/window_manager.h"

namespace zindle {

// Starts the overlay with no list, until a window or screen asks for one.
void WindowExtensions::Start() { SetRequiredCurrencies(std::nullopt); }

void WindowExtensions::SetRequiredCurrencies(const OptionalCurrencyList& currencies) {
  if (ACurrencyOverlay* overlay = _currencyOverlay.Get()) overlay->SetWindowCurrencies(currencies);
}

void WindowExtensions::WillRequireCurrencies(const OptionalCurrencyList& currencies) {
  if (ACurrencyOverlay* overlay = _currencyOverlay.Get()) overlay->WillRequireCurrencies(currencies);
}

void WindowExtensions::IndicateOnNotEnoughCurrency(ABaseCurrencyDefinition* currency) {
  if (ACurrencyOverlay* overlay = _currencyOverlay.Get()) overlay->IndicateNotEnoughCurrency(currency);
}

WindowDetailPtr WindowExtensions::ShopWindowDetail() const {
  // A differing id means the record now serves another window, so its state says nothing about the
  // shop.
  if (_shopWindowDetail == nullptr || _shopWindowDetail->UniqueID() != _shopWindowUniqueID) return nullptr;
  using State = WindowDetail::WindowState;
  const State state = _shopWindowDetail->State();
  // A shop that is still closing counts as open, so ShowShop opens no second one over it.
  const bool open = state == State::Opening || state == State::Opened || state == State::Closing;
  return open ? _shopWindowDetail : nullptr;
}

void WindowExtensions::ShowShop(ABaseCurrencyDefinition* currency) {
  if (_shopWindowDetail != nullptr) {
    // A record that is no longer the open shop (its manager went away without closing it, or it
    // went on to another window) must not block the shop for good.
    if (ShopWindowDetail() != nullptr) return;
    _shopWindowDetail = nullptr;
  }
  WindowManager* manager = ZindleGame::WindowMgr();
  if (manager == nullptr) return;
  // The context holds a pointer of type ABaseCurrencyDefinition*, and a reader must ask std::any
  // for exactly that type.
  WindowDetailPtr record = manager->OpenWindowOnRoot(ShopWindowDefinition.Get(), std::any(currency));
  if (record == nullptr) return;
  _shopWindowDetail = record;
  _shopWindowUniqueID = record->UniqueID();
  const engine::Ref<WindowExtensions> self(this);
  const int uniqueID = _shopWindowUniqueID;
  record->OnClosed.push_back([self, uniqueID](const WindowReturnData&) {
    WindowExtensions* extensions = self.Get();
    // A late close of an earlier shop must not clear a newer one: if shop 5 reports its close
    // while 8 is stored, the ids differ and nothing changes.
    if (extensions == nullptr || extensions->_shopWindowUniqueID != uniqueID) return;
    extensions->_shopWindowDetail = nullptr;
    extensions->_shopWindowUniqueID = 0;
  });
}

}  // namespace zindle
