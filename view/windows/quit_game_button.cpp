/*
 * Quits the game at a click, either at once or after a confirmation window answers true. The click
 * handler is held between OnShow and OnHide, and both routes end in QuitGame.
 */
#include "view/windows/quit_game_button.h"

#include <any>

#include "core/game/a_game.h"
#include "platform/engine/application.h"
#include "platform/signals/event.h"
#include "view/windows/shown_click_subscription.h"
#include "view/windows/window_manager.h"

namespace zindle {

void QuitGameButton::OnShow() {
  SubscribeWhileShown(this, _button, _subscribed, engine::Event<>::Handler(this, &QuitGameButton::OnQuitClick));
}

void QuitGameButton::OnHide() { UnsubscribeOnHide(_button, _subscribed, engine::Event<>::Handler(this, &QuitGameButton::OnQuitClick)); }

void QuitGameButton::OnDestroy() {
  AWindowBehaviour::OnDestroy();
  // Detaches the click if the object is destroyed while shown, and must come before _button is
  // cleared.
  OnHide();
  _button.Reset();
}

void QuitGameButton::OnQuitClick() {
  if (!ShowConfirmationWindow) {
    QuitGame();
    return;
  }
  QuitGameWithConfirmation(ConfirmationWindowDefinition.Get(), ConfirmationWindowSetup.Get());
}

void QuitGameButton::QuitGameWithConfirmation(zindle::WindowDefinition* windowDefinition,
                                              zindle::ConfirmationWindowSetup* confirmationWindowSetup) {
  WindowManager* manager = AGame::Service<WindowManager>();
  if (manager == nullptr) return;
  // The setup travels as a pointer inside the std::any. The callback is bound to no instance, so
  // the answer is handled even if this button has gone by then.
  manager->OpenWindowOnRoot(windowDefinition, std::any(confirmationWindowSetup),
                            &QuitGameButton::OnExitConfirmation);
}

void QuitGameButton::OnExitConfirmation(const WindowReturnData& windowReturnData) {
  // An empty result or one of another type gives null here and counts as a no, so only an explicit
  // true quits.
  const bool* answer = std::any_cast<bool>(&windowReturnData.Result);
  if (answer != nullptr && *answer) QuitGame();
}

// An Android game is not ended by its own button: the task goes to the background and the
// process stays alive, as players there expect.
void QuitGameButton::QuitGame() {
  if (engine::Application::platform() == engine::RuntimePlatform::Android) {
    engine::Application::MoveTaskToBack();
    return;
  }
  engine::Application::Quit();
}

}  // namespace zindle
