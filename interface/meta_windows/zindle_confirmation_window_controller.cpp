/*
 * Adds the game's extras on top of the framework's confirmation window. Preparation resolves the
 * context to a setup, lets the base class prepare the window, then decides which No button is
 * visible and labels the alternate one. Showing subscribes to the alternate button, hiding
 * unsubscribes, and its click closes the window with false.
 */
#include "interface/meta_windows/zindle_confirmation_window_controller.h"

#include <stdexcept>

#include "interface/meta_windows/zindle_confirmation_window_setup.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "view/loc/loc_single_string_param.h"

namespace zindle {

ConfirmationWindowSetup* ZindleConfirmationWindowController::SetupOf(const std::any& context) {
  // std::any_cast matches the stored type exactly, so a pointer stored as the game's subclass has
  // to be asked for by that type.
  if (auto* p = std::any_cast<ZindleConfirmationWindowSetup*>(&context)) return *p;
  return ContextAs<ConfirmationWindowSetup>(context);
}

void ZindleConfirmationWindowController::PrepareToOpenWindow(const std::any& context) {
  ConfirmationWindowSetup* setup = SetupOf(context);
  if (setup == nullptr) {
    throw std::invalid_argument("[ZindleConfirmationWindowController] PrepareToOpenWindow() - The context of type '" +
                                ZindleWindowController<>::ContextTypeName(context) + "' is not a confirmation setup");
  }
  // The base class gets the setup as a plain ConfirmationWindowSetup pointer, whatever type the
  // context held.
  ConfirmationWindowController::PrepareToOpenWindow(std::any(setup));

  bool alternate = false;
  if (auto* game = dynamic_cast<ZindleConfirmationWindowSetup*>(setup)) {
    // The hook runs before UseAlternateNoButton, NoEnabled and NoTerm are read below, so an
    // override can still change them.
    game->OnPrepareToOpenWindow(this);
    alternate = game->UseAlternateNoButton;
  }
  // The normal No is the side opposite Yes.
  const bool yesRight = setup->YesButtonPosition == ConfirmationWindowSetup::Position::Right;
  // With Yes on the right, No is LeftButton. NoEnabled with the alternate hides it and shows
  // ButtonNoAlternate; without NoEnabled both are hidden.
  if (engine::Button* no = (yesRight ? LeftButton : RightButton).Get()) {
    no->GetGameObject()->SetActive(setup->NoEnabled && !alternate);
  }
  if (engine::Button* alt = ButtonNoAlternate.Get()) alt->GetGameObject()->SetActive(alternate && setup->NoEnabled);
  if (!alternate) return;
  if (Localize* label = ButtonNoAlternateLocalize.Get()) {
    label->SetTerm(setup->NoTerm.Term);
    if (setup->NoTerm.UseColor) {
      if (auto* text = label->GetComponent<engine::Text>()) text->SetColor(setup->NoTerm.Color);
    }
  }
}

void ZindleConfirmationWindowController::ShowWindow() {
  ConfirmationWindowController::ShowWindow();
  // The remembered button keeps a repeated ShowWindow from adding the handler twice.
  if (engine::Button* alt = ButtonNoAlternate.Get(); alt != nullptr && !_subscribedAlternate) {
    alt->onClick().Add({this, &ZindleConfirmationWindowController::OnAlternateNoClicked});
    _subscribedAlternate = alt;
  }
}

void ZindleConfirmationWindowController::HideWindow() {
  ConfirmationWindowController::HideWindow();
  if (engine::Button* alt = _subscribedAlternate.Get()) {
    alt->onClick().Remove({this, &ZindleConfirmationWindowController::OnAlternateNoClicked});
  }
  _subscribedAlternate.Reset();
}

void ZindleConfirmationWindowController::OnAlternateNoClicked() { CloseWindow(std::any(false)); }

void ZindleConfirmationWindowController::SetMainTextParameter(const std::string& parameterName,
                                                              const std::string& parameterValue) {
  if (Localize* main = MainTextLocalize.Get()) LocSingleStringParam::SetParameter(main, parameterName, parameterValue);
}

}  // namespace zindle
