#pragma once
// A button that opens a window and forwards the window's result to editor-wired listeners.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_return_data.h"

namespace engine {
class Button;
}  // namespace engine

namespace zindle {

// Editor-wired listeners of a window's result.
using CloseWindowCallback = engine::Event<const WindowReturnData&>;

// Opens a window on the root when clicked: by definition when one is set, else by id.
class OpenWindowButton : public engine::Behaviour {
 public:
  engine::Ref<zindle::WindowDefinition> WindowDefinition;
  std::string OrWindowID;
  CloseWindowCallback CloseCallbackEvents;

  void OnClick();
  void CloseCallback(const WindowReturnData& windowReturnData);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> _button;
};

}  // namespace zindle
