#pragma once
// A button that leaves the game, optionally after a confirmation window answers yes.

#include "platform/engine/object.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/confirmation_window_setup.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_return_data.h"

namespace engine {
class Button;
}  // namespace engine

namespace zindle {

// Leaves the game when clicked, optionally after a confirmation window answers yes.
class QuitGameButton : public AWindowBehaviour {
 public:
  bool ShowConfirmationWindow = false;
  engine::Ref<zindle::WindowDefinition> ConfirmationWindowDefinition;
  // Handed to the confirmation window as its context.
  engine::Ref<zindle::ConfirmationWindowSetup> ConfirmationWindowSetup;

  void OnQuitClick();
  static void QuitGameWithConfirmation(zindle::WindowDefinition* windowDefinition,
                                       zindle::ConfirmationWindowSetup* confirmationWindowSetup);
  // Leaves the game only for a result that is the boolean true.
  static void OnExitConfirmation(const WindowReturnData& windowReturnData);
  // On Android the task is sent to the background and the game keeps running; elsewhere the
  // application quits.
  static void QuitGame();

  void OnShow() override;
  void OnHide() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Button> _button;
  bool _subscribed = false;
};

}  // namespace zindle
