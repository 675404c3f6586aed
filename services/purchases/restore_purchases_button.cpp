/*
 * Keeps the button's pressable state in step with the purchasing service and passes presses on to
 * it. OnEnable connects and OnDisable undoes it, while Refresh and OnClick ask for the service
 * anew each time.
 */
#include "services/purchases/restore_purchases_button.h"

#include "gameplay/root/zindle_game.h"

namespace zindle {

// Built from the same method and object for both Add and Remove, so that removal matches what was
// added.
engine::Event<>::Handler RestorePurchasesButton::ClickHandler() {
  return engine::Event<>::Handler::Bind<&RestorePurchasesButton::OnClick>(this);
}

void RestorePurchasesButton::OnEnable() {
  _button = GetComponent<engine::Button>();
  if (IPurchasingManager* service = ZindleGame::Purchasing()) {
    service->OnStateChange().Connect(this, &RestorePurchasesButton::Refresh);
    // Remembered so that OnDisable disconnects from this very service, even if ZindleGame names
    // another by then.
    _listenedTo = service;
  }
  if (engine::Button* button = _button.Get()) button->onClick().Add(ClickHandler());
  Refresh();
}

void RestorePurchasesButton::OnDisable() {
  if (IPurchasingManager* service = _listenedTo.Get()) service->OnStateChange().DisconnectAll(this);
  _listenedTo.Reset();
  if (engine::Button* button = _button.Get()) button->onClick().Remove(ClickHandler());
}

void RestorePurchasesButton::Refresh() {
  engine::Button* button = _button.Get();
  if (button == nullptr) return;
  IPurchasingManager* service = ZindleGame::Purchasing();
  button->SetInteractable(service != nullptr && service->Initialized() && service->CurrentPurchaseID().empty() &&
                          !service->RestoringTransactions());
}

void RestorePurchasesButton::OnClick() {
  if (IPurchasingManager* service = ZindleGame::Purchasing()) service->RestoreTransactions();
}

}  // namespace zindle
