/*
 * Button and window behaviours that turn clicks into window results, and results into actions.
 * Closing clicks pass a std::any to CloseWindow, and the opener's callback receives it inside
 * WindowReturnData and reads it by exact type. The confirmation window first takes its content
 * from a setup or a text in PrepareToOpenWindow, then answers with a bool worked out from the last
 * setup. Click handlers are added on show and removed on hide, except in OpenWindowButton, which
 * holds its own from Awake to OnDestroy.
 */
#include "view/windows/window_utils.h"

#include <stdexcept>

#include "core/game/agame.h"
#include "core/util/color_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "view/windows/window_manager.h"

namespace zindle {

namespace {
using ClickHandler = engine::Event<>::Handler;

glm::vec4 Hex(const char* hex) { return ColorHelper::ConvertStringToColor(hex); }

// The colours of a label as its term asks for. The outline colour has nowhere to go: the engine's
// text has no outline.
void ApplyTermColors(engine::Text* text, const LocColoredTermSelector& term) {
  if (text == nullptr) return;
  // Without UseColor the text keeps whatever colour it has, including one left by an earlier
  // setup.
  if (term.UseColor) text->SetColor(term.Color);
}

// Separates an empty text from a context that is no text: a null const char* reads as an empty
// string with isText true, while other types set it to false. The pointer form of any_cast gives
// null on a mismatch instead of throwing, and it needs the exact type.
std::string PlainTextOf(const std::any& context, bool& isText) {
  isText = true;
  if (auto* s = std::any_cast<std::string>(&context)) return *s;
  if (auto* s = std::any_cast<const char*>(&context)) return *s != nullptr ? std::string(*s) : std::string();
  isText = false;
  return {};
}
}  // namespace

// ---- CloseWindowButton ----

void CloseWindowButton::OnClicked() {
  std::any result;
  // The any holds exactly std::string, int or bool, so the receiver must any_cast to that type.
  // Nothing leaves it empty, which the opener sees as no result.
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
  // The flag keeps one handler however often the view is shown; a second one would send the close
  // request twice per click.
  if (_button && !_subscribed) {
    _button->onClick().Add(ClickHandler(this, &CloseWindowButton::OnClicked));
    _subscribed = true;
  }
}

void CloseWindowButton::OnHide() {
  if (_button && _subscribed) _button->onClick().Remove(ClickHandler(this, &CloseWindowButton::OnClicked));
  _subscribed = false;
}

void CloseWindowButton::OnDestroy() {
  AWindowBehaviour::OnDestroy();
  // Has to run before the Reset below: with _button empty, OnHide would skip the removal and leave
  // a handler bound to a destroyed object.
  OnHide();
  _button.Reset();
}

// ---- OpenWindowButton ----

void OpenWindowButton::Awake() {
  _button = GetComponent<engine::Button>();
  if (_button) _button->onClick().Add(ClickHandler(this, &OpenWindowButton::OnClick));
}

void OpenWindowButton::OnDestroy() {
  if (_button) _button->onClick().Remove(ClickHandler(this, &OpenWindowButton::OnClick));
  _button.Reset();
}

void OpenWindowButton::OnClick() {
  WindowManager* manager = AGame::Service<WindowManager>();
  if (manager == nullptr) return;
  // The button may be gone by the time the window closes.
  const engine::Ref<OpenWindowButton> self(this);
  // Captures the reference by value, so it outlives this call, and resolves it again on closing;
  // if that gives null, the result is dropped.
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

// ---- ConfirmationWindowSetup ----

ConfirmationWindowSetup::ConfirmationWindowSetup()
    : TitleTerm(false, glm::vec4(1.0f), false, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)),
      MainTextTerm(false, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), false, Hex("CACACAFF")),
      YesTerm(true, Hex("325800FF"), true, Hex("D7FF7CDA")),
      YesButtonColor(Hex("98E800FF")),
      NoTerm(true, Hex("4F1500FF"), true, Hex("FFAA7CDA")),
      NoButtonColor(Hex("FF6400FF")) {}

// ---- ConfirmationWindowController ----

void ConfirmationWindowController::PrepareToOpenWindow(const std::any& context) {
  if (TitleLocalize) _titleText = TitleLocalize->GetComponent<engine::Text>();
  if (MainTextLocalize) _mainText = MainTextLocalize->GetComponent<engine::Text>();
  if (LeftLocalize) {
    _leftText = LeftLocalize->GetComponent<engine::Text>();
    _leftBkg = LeftButton ? LeftButton->GetComponent<engine::Image>() : nullptr;
  }
  if (RightLocalize) {
    _rightText = RightLocalize->GetComponent<engine::Text>();
    _rightBkg = RightButton ? RightButton->GetComponent<engine::Image>() : nullptr;
  }
  // Opened without a context, the window keeps its texts, layout and _currentSetup from before.
  if (!context.has_value()) return;

  if (ConfirmationWindowSetup* setup = ContextAs<ConfirmationWindowSetup>(context)) {
    // Kept because the clicks arrive later, and YesOn then needs the setup to tell which side
    // means yes.
    _currentSetup = setup;
    if (engine::Image* icon = IconImage.Get()) {
      if (!setup->IconSprite.empty()) {
        icon->SetEnabled(true);
        icon->SetSprite(setup->IconSprite);
      } else {
        icon->SetEnabled(false);
      }
    }
    if (Localize* title = TitleLocalize.Get()) {
      title->SetTerm(setup->TitleTerm.Term);
      title->SetEnabled(true);
    }
    ApplyTermColors(_titleText.Get(), setup->TitleTerm);
    if (Localize* main = MainTextLocalize.Get()) {
      main->SetTerm(setup->MainTextTerm.Term);
      // Undoes the plain-text branch below, which turns this off on the same reused window.
      main->SetEnabled(true);
    }
    ApplyTermColors(_mainText.Get(), setup->MainTextTerm);
    SetupButtons(setup);
    return;
  }

  // Only the main text changes here. Title, buttons and _currentSetup stay, so the answer still
  // follows the last setup; a context of another type changes nothing.
  bool isText = false;
  const std::string text = PlainTextOf(context, isText);
  if (!isText) return;
  // Localisation would overwrite the text.
  if (Localize* main = MainTextLocalize.Get()) main->SetEnabled(false);
  if (engine::Text* mainText = _mainText.Get()) mainText->SetText(text);
}

void ConfirmationWindowController::SetupButtons(const ConfirmationWindowSetup* setup) {
  if (setup == nullptr) return;
  struct Side {
    const LocColoredTermSelector* term;
    glm::vec4 color;
    bool enabled;
  };
  const Side yes{&setup->YesTerm, setup->YesButtonColor, setup->YesEnabled};
  const Side no{&setup->NoTerm, setup->NoButtonColor, setup->NoEnabled};
  // Maps yes and no onto left and right. With YesButtonPosition at Right, left is the no side, so
  // LeftButton gets NoButtonColor and is active only if NoEnabled; at Left the two swap.
  const bool yesRight = setup->YesButtonPosition == ConfirmationWindowSetup::Position::Right;
  const Side& left = yesRight ? no : yes;
  const Side& right = yesRight ? yes : no;

  // A missing part is skipped by itself. A disabled side has its whole button object deactivated,
  // yet still receives its term and colours.
  auto lay = [](const Side& side, engine::Button* button, Localize* localize, engine::Text* text,
                engine::Image* background) {
    if (background != nullptr) background->SetColor(side.color);
    if (button != nullptr) button->GetGameObject()->SetActive(side.enabled);
    if (localize != nullptr) localize->SetTerm(side.term->Term);
    ApplyTermColors(text, *side.term);
  };
  lay(left, LeftButton.Get(), LeftLocalize.Get(), _leftText.Get(), _leftBkg.Get());
  lay(right, RightButton.Get(), RightLocalize.Get(), _rightText.Get(), _rightBkg.Get());
}

// For example, with yes at Right, OnRightClicked closes with true and OnLeftClicked with false.
bool ConfirmationWindowController::YesOn(ConfirmationWindowSetup::Position side) const {
  const ConfirmationWindowSetup* setup = _currentSetup.Get();
  // Without a setup there is no yes button to have pressed.
  return setup != nullptr && setup->YesButtonPosition == side;
}

void ConfirmationWindowController::OnLeftClicked() {
  CloseWindow(std::any(YesOn(ConfirmationWindowSetup::Position::Left)));
}

void ConfirmationWindowController::OnRightClicked() {
  CloseWindow(std::any(YesOn(ConfirmationWindowSetup::Position::Right)));
}

// Goes through the virtual click methods, so a subclass that overrides them also decides what back
// does. With the default setup, back presses Left while yes sits at Right, so the answer is false.
void ConfirmationWindowController::HandleBackKeyPress() {
  const ConfirmationWindowSetup* setup = _currentSetup.Get();
  const ConfirmationWindowSetup::Position side =
      setup != nullptr ? setup->BackPressCall : ConfirmationWindowSetup::Position::Left;
  if (side == ConfirmationWindowSetup::Position::Right) {
    OnRightClicked();
  } else {
    OnLeftClicked();
  }
}

void ConfirmationWindowController::Subscribe(bool subscribe) {
  // Bound to the virtual members, so a subclass's overrides answer the clicks.
  const ClickHandler left(this, &ConfirmationWindowController::OnLeftClicked);
  const ClickHandler right(this, &ConfirmationWindowController::OnRightClicked);
  if (engine::Button* button = LeftButton.Get()) {
    // Removing first makes repeated ShowWindow calls leave one handler per button, so a click
    // closes the window once.
    button->onClick().Remove(left);
    if (subscribe) button->onClick().Add(left);
  }
  if (engine::Button* button = RightButton.Get()) {
    button->onClick().Remove(right);
    if (subscribe) button->onClick().Add(right);
  }
}

void ConfirmationWindowController::ShowWindow() {
  BaseWindowController::ShowWindow();
  Subscribe(true);
}

void ConfirmationWindowController::HideWindow() {
  BaseWindowController::HideWindow();
  Subscribe(false);
}

// ---- QuitGameButton ----

void QuitGameButton::OnShow() {
  if (!_button) _button = GetComponent<engine::Button>();
  if (_button && !_subscribed) {
    _button->onClick().Add(ClickHandler(this, &QuitGameButton::OnQuitClick));
    _subscribed = true;
  }
}

void QuitGameButton::OnHide() {
  if (_button && _subscribed) _button->onClick().Remove(ClickHandler(this, &QuitGameButton::OnQuitClick));
  _subscribed = false;
}

void QuitGameButton::OnDestroy() {
  AWindowBehaviour::OnDestroy();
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

// Static, like its callback, so the answer is handled even if the button that asked is gone by
// then. Without a window manager nothing opens and the game goes on.
void QuitGameButton::QuitGameWithConfirmation(zindle::WindowDefinition* windowDefinition,
                                              zindle::ConfirmationWindowSetup* confirmationWindowSetup) {
  WindowManager* manager = AGame::Service<WindowManager>();
  if (manager == nullptr) return;
  manager->OpenWindowOnRoot(windowDefinition, std::any(confirmationWindowSetup),
                            &QuitGameButton::OnExitConfirmation);
}

void QuitGameButton::OnExitConfirmation(const WindowReturnData& windowReturnData) {
  // An empty result or another type, such as the int 1, yields null here and the game goes on.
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
