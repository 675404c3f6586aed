/*
 * Opens a window on the root at a click and passes its result on to CloseCallbackEvents. The click
 * handler is held from Awake to OnDestroy, not just while shown.
 */
#include "view/windows/open_window_button.h"

#include <any>

#include "core/game/a_game.h"
#include "platform/engine/ui/button.h"
#include "view/windows/window_manager.h"

namespace zindle {

void OpenWindowButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (_button) _button->onClick().Add(engine::Event<>::Handler(this, &OpenWindowButton::OnClick));
}

void OpenWindowButton::OnDestroy() {
  // A handler built from the same object and method matches the one added in Awake, so none is
  // stored. It must run before _button is reset.
  if (_button) _button->onClick().Remove(engine::Event<>::Handler(this, &OpenWindowButton::OnClick));
  _button.Reset();
}

void OpenWindowButton::OnClick() {
  WindowManager* manager = AGame::Service<WindowManager>();
  // Without a window manager the click does nothing, and no callback follows.
  if (manager == nullptr) return;
  // The button may be gone by the time the window closes.
  const engine::Ref<OpenWindowButton> self(this);
  auto forward = [self](const WindowReturnData& data) {
    if (OpenWindowButton* button = self.Get()) button->CloseCallback(data);
  };
  if (WindowDefinition) {
    manager->OpenWindowOnRoot(WindowDefinition.Get(), std::any(), forward);
  } else {
    manager->OpenWindowOnRoot(OrWindowID, std::any(), forward);
  }
}

void OpenWindowButton::CloseCallback(const WindowReturnData& windowReturnData) {
  CloseCallbackEvents.Invoke(windowReturnData);
}

}  // namespace zindle
