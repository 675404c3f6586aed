#include "view/windows/close_window_button.h"

#include <any>
#include <stdexcept>

#include "platform/engine/ui/button.h"
#include "platform/signals/event.h"

namespace zindle {

void CloseWindowButton::OnClicked() {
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
  if (!_button) _button = GetComponent<engine::Button>();
  if (_button && !_subscribed) {
    _button->onClick().Add(engine::Event<>::Handler(this, &CloseWindowButton::OnClicked));
    _subscribed = true;
  }
}

void CloseWindowButton::OnHide() {
  if (_button && _subscribed) _button->onClick().Remove(engine::Event<>::Handler(this, &CloseWindowButton::OnClicked));
  _subscribed = false;
}

void CloseWindowButton::OnDestroy() {
  AWindowBehaviour::OnDestroy();
  OnHide();
  _button.Reset();
}

}  // namespace zindle
