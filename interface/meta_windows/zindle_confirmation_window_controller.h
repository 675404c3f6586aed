#pragma once
// The game's yes/no window "Confirmation": the framework's window with an alternate No button a
// game setup may ask for, and named parameters for its main text.
//
// It opens only with a setup (a ConfirmationWindowSetup, a game setup included); any other context,
// none or a plain text, fails the preparation, so the window manager opens nothing.

#include <any>
#include <string>

#include "platform/engine/object.h"
#include "view/loc/localize.h"
#include "view/windows/confirmation_window_controller.h"

namespace engine {
class Button;
}

namespace zindle {

class ConfirmationWindowSetup;

class ZindleConfirmationWindowController : public ConfirmationWindowController {
 public:
  // ---- editor data; each may be missing ----
  engine::Ref<engine::Button> ButtonNoAlternate;
  engine::Ref<Localize> ButtonNoAlternateLocalize;

  void PrepareToOpenWindow(const std::any& context) override;
  void ShowWindow() override;
  void HideWindow() override;

  // Answers false.
  void OnAlternateNoClicked();
  // Sets the main text's placeholder and localises it again; nothing without a main text.
  void SetMainTextParameter(const std::string& parameterName, const std::string& parameterValue);

  // The setup of a context: a ConfirmationWindowSetup (or a subclass) as a pointer of its own
  // type, of the base type, or as an engine object; null for anything else.
  static ConfirmationWindowSetup* SetupOf(const std::any& context);

 private:
  engine::Ref<engine::Button> _subscribedAlternate;
};

}  // namespace zindle
