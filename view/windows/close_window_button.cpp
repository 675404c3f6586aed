/*
 * Closes its window with a configured result when its button is clicked. OnShow attaches the click
 * handler and OnHide detaches it, with _subscribed shared between them.
 */
#include "view/windows/close_window_button.h"

#include <any>
#include <stdexcept>

#include "platform/signals/event.h"
#include "view/windows/shown_click_subscription.h"

namespace zindle {

void CloseWindowButton::OnClicked() {
  // Stays empty for Nothing. Otherwise it holds exactly a std::string, int or bool, and the
  // receiver must cast to that same type.
  std::any result;
  switch (ReturnValue) {
    case ReturnType::Nothing:
      break;
    case ReturnType::String:
      result = ReturnString;
      break;
    case ReturnType::Integer:
      result = ReturnInt;
      break;
    case ReturnType::Bool:
      result = ReturnBool;
      break;
    default:
      throw std::out_of_range("[CloseWindowButton] OnClicked() - Unknown return type " +
                              std::to_string(static_cast<int>(ReturnValue)));
  }
  CloseWindow(CloseImmediately, result);
}

void CloseWindowButton::OnShow() {
  SubscribeWhileShown(this, _button, _subscribed, engine::Event<>::Handler(this, &CloseWindowButton::OnClicked));
}

void CloseWindowButton::OnHide() { UnsubscribeOnHide(_button, _subscribed, engine::Event<>::Handler(this, &CloseWindowButton::OnClicked)); }

void CloseWindowButton::OnDestroy() {
  AWindowBehaviour::OnDestroy();
  // Covers destruction while still shown; it must precede the reset because unsubscribing goes
  // through _button.
  OnHide();
  _button.Reset();
}

}  // namespace zindle
