#pragma once
// A generic yes/no confirmation window.

#include <any>

#include "platform/engine/object.h"
#include "view/loc/localize.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/confirmation_window_setup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace zindle {

// A yes/no window. Opened with a ConfirmationWindowSetup (or a subclass, given as a pointer to the
// base or as an engine object) it lays itself out from it; opened with a plain text (std::string
// or const char*) it shows that text unlocalised and keeps its earlier layout. It answers true
// exactly when the yes button was pressed; without any setup it answers false whatever is pressed.
class ConfirmationWindowController : public BaseWindowController {
 public:
  engine::Ref<Localize> TitleLocalize;
  engine::Ref<engine::Image> IconImage;
  engine::Ref<Localize> MainTextLocalize;
  engine::Ref<engine::Button> LeftButton;
  engine::Ref<Localize> LeftLocalize;
  engine::Ref<engine::Button> RightButton;
  engine::Ref<Localize> RightLocalize;

  void PrepareToOpenWindow(const std::any& context) override;
  // Acts as the side BackPressCall names.
  void HandleBackKeyPress() override;
  void HideWindow() override;
  void ShowWindow() override;
  virtual void OnLeftClicked();
  virtual void OnRightClicked();

  void SetupButtons(const ConfirmationWindowSetup* setup);
  // The last setup it was opened with; kept while the window is pooled.
  ConfirmationWindowSetup* CurrentSetup() const { return _currentSetup.Get(); }

 private:
  void Subscribe(bool subscribe);
  // True when the yes button sits on that side.
  bool YesOn(ConfirmationWindowSetup::Position side) const;

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _mainText;
  engine::Ref<engine::Text> _leftText;
  engine::Ref<engine::Text> _rightText;
  engine::Ref<engine::Image> _leftBkg;
  engine::Ref<engine::Image> _rightBkg;
  engine::Ref<ConfirmationWindowSetup> _currentSetup;
};

}  // namespace zindle
