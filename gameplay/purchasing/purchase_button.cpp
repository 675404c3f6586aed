/*
 * Ties a button to the display's product: it listens for clicks between show and hide, and looks
 * again at whether the button may be pressed on each refresh of the display. _clickListened
 * records whether the handler is attached, so repeated shows add it once and a destroy after a
 * hide does not remove it again.
 */
#include "gameplay/purchasing/purchase_button.h"

#include "gameplay/root/zindle_game.h"

namespace zindle {

// Add and Remove both take their handler from here, so they name the same method and object.
engine::Event<>::Handler PurchaseButton::ClickHandler() {
  return engine::Event<>::Handler::Bind<&PurchaseButton::InvokeClick>(this);
}

void PurchaseButton::Awake() {
  if (!Button) Button = GetComponent<engine::Button>();
  PurchaseDisplay::Awake();
}

void PurchaseButton::OnShow() {
  if (engine::Button* button = Button.Get(); button != nullptr && !_clickListened) {
    button->onClick().Add(ClickHandler());
    _clickListened = true;
  }
  // The base show ends in OnStateChange, overridden below, so this also sets whether the button
  // can be pressed.
  PurchaseDisplay::OnShow();
}

void PurchaseButton::OnHide() {
  PurchaseDisplay::OnHide();
  if (engine::Button* button = Button.Get(); button != nullptr && _clickListened) button->onClick().Remove(ClickHandler());
  _clickListened = false;
}

void PurchaseButton::OnDestroy() {
  if (engine::Button* button = Button.Get(); button != nullptr && _clickListened) button->onClick().Remove(ClickHandler());
  _clickListened = false;
  PurchaseDisplay::OnDestroy();
}

void PurchaseButton::OnClick() {
  if (IPurchasingManager* service = ZindleGame::Purchasing()) service->InitiatePurchase(GetProductID());
}

void PurchaseButton::OnStateChange() {
  PurchaseDisplay::OnStateChange();
  engine::Button* button = Button.Get();
  if (button == nullptr) return;
  IPurchasingManager* service = ZindleGame::Purchasing();
  if (service == nullptr || !service->Initialized()) {
    button->SetInteractable(false);
    return;
  }
  if (UninteractiveWhenPurchasing) {
    button->SetInteractable(service->CurrentPurchaseID().empty() && !service->RestoringTransactions());
  }
}

}  // namespace zindle
