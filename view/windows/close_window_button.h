#pragma once
// A button that sends its window's close request with a typed result, and the kinds of result.

#include <string>

#include "platform/engine/object.h"
#include "view/windows/base_window_controller.h"

namespace engine {
class Button;
}  // namespace engine

namespace zindle {

enum class ReturnType : int { Nothing = 0, String = 1, Integer = 2, Bool = 3 };

// Sends the window's close request with a result chosen by ReturnValue when clicked; holds its
// click subscription while its view is shown.
class CloseWindowButton : public AWindowBehaviour {
 public:
  bool CloseImmediately = false;
  ReturnType ReturnValue = ReturnType::Nothing;
  std::string ReturnString;
  int ReturnInt = 0;
  bool ReturnBool = false;

  // Throws std::out_of_range for a ReturnValue outside the enumeration; nothing is closed then.
  void OnClicked();

  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> _button;
  bool _subscribed = false;
};

}  // namespace zindle
