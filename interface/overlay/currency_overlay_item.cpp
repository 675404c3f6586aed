/*
 * Links one currency counter to its button and animator. While shown, the item listens to its
 * controller's int and double change events, and both handlers reduce the change to a direction
 * for FireChangeTrigger. The click listener follows _clickable, while the controller subscription
 * follows show and hide. Both are removed again on hide and on destroy.
 */
#include "interface/overlay/currency_overlay_item.h"

#include "core/game/a_game.h"
#include "meta/game_windows/window_extensions.h"

namespace zindle {

namespace {
using ClickHandler = engine::Event<>::Handler;
using IntHandler = engine::Event<CurrencyChangeOf<int>>::Handler;
using DoubleHandler = engine::Event<CurrencyChangeOf<double>>::Handler;
}  // namespace

void CurrencyOverlayItem::Awake() {
  ParentViewBehaviour::Awake();
  // Hashed once here, so a trigger name changed after waking has no effect on FireChangeTrigger.
  _flashStateHash = engine::Animator::StringToHash(FlashStateName);
  _spentStateHash = engine::Animator::StringToHash(SpentStateName);
}

void CurrencyOverlayItem::OnDestroy() {
  ParentViewBehaviour::OnDestroy();
  SetClickable(false);
  // A controller on another object outlives this item: it must not call back into it.
  UnsubscribeFromController();
}

void CurrencyOverlayItem::OnShow() {
  // _clickable survives a hide, so the listener comes back only if the item was still meant to be
  // clickable.
  if (_clickable) AddClickListener();
  SubscribeToController();
}

void CurrencyOverlayItem::OnHide() {
  RemoveClickListener();
  UnsubscribeFromController();
}

void CurrencyOverlayItem::SetClickable(bool value) {
  _clickable = value;
  if (value) {
    AddClickListener();
  } else {
    RemoveClickListener();
  }
}

void CurrencyOverlayItem::AddClickListener() {
  engine::Button* button = Button.Get();
  if (button == nullptr) return;
  const ClickHandler handler(this, &CurrencyOverlayItem::OnClick);
  // Once only: a second copy would survive the removal on hide and open the shop twice.
  if (!button->onClick().Contains(handler)) button->onClick().Add(handler);
}

void CurrencyOverlayItem::RemoveClickListener() {
  if (engine::Button* button = Button.Get()) button->onClick().Remove(ClickHandler(this, &CurrencyOverlayItem::OnClick));
}

void CurrencyOverlayItem::SubscribeToController() {
  GlobalCurrencyController* controller = CurrencyController.Get();
  // Showing again with the same controller keeps the existing subscription, so one change does not
  // fire the trigger twice. With a different controller, the old one is left first.
  if (controller == nullptr || _subscribedController == controller) return;
  UnsubscribeFromController();
  controller->OnIntCurrencyChange.Add(IntHandler(this, &CurrencyOverlayItem::HandleIntCurrencyChange));
  controller->OnDoubleCurrencyChange.Add(DoubleHandler(this, &CurrencyOverlayItem::HandleDoubleCurrencyChange));
  _subscribedController = controller;
}

void CurrencyOverlayItem::UnsubscribeFromController() {
  if (GlobalCurrencyController* controller = _subscribedController.Get()) {
    controller->OnIntCurrencyChange.Remove(IntHandler(this, &CurrencyOverlayItem::HandleIntCurrencyChange));
    controller->OnDoubleCurrencyChange.Remove(DoubleHandler(this, &CurrencyOverlayItem::HandleDoubleCurrencyChange));
  }
  // Clearing the record lets the next show subscribe again; if it stayed set,
  // SubscribeToController would take the item as already subscribed.
  _subscribedController.Reset();
}

void CurrencyOverlayItem::FireChangeTrigger(bool increased, bool changed) {
  engine::Animator* target = animator.Get();
  if (target == nullptr || !changed) return;
  target->SetTrigger(increased ? _flashStateHash : _spentStateHash);
}

void CurrencyOverlayItem::HandleIntCurrencyChange(CurrencyChangeOf<int> change) {
  // A change from 5 to 8 gives increased and changed, so the flash trigger fires; 8 to 5 gives the
  // spent trigger; 5 to 5 fires nothing.
  FireChangeTrigger(change.CurrentValue > change.PreviousValue, change.CurrentValue != change.PreviousValue);
}

void CurrencyOverlayItem::HandleDoubleCurrencyChange(CurrencyChangeOf<double> change) {
  FireChangeTrigger(change.CurrentValue > change.PreviousValue, change.CurrentValue != change.PreviousValue);
}

void CurrencyOverlayItem::OnClick() {
  WindowExtensions* extensions = AGame::Service<WindowExtensions>();
  if (extensions == nullptr) return;
  GlobalCurrencyController* controller = CurrencyController.Get();
  // Without a controller the shop is still asked to open, just with no currency named.
  extensions->ShowShop(controller != nullptr ? controller->CurrencyDefinition() : nullptr);
}

}  // namespace zindle
