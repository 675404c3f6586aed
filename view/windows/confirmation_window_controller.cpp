/*
 * Fills a two-button window from its opening context and turns the pressed side into a bool
 * result. PrepareToOpenWindow looks up the text and image components, then applies either a setup
 * or a plain text. SetupButtons maps yes and no onto left and right, and YesOn uses the same
 * setting to decode a click, so _currentSetup must remain the setup that was laid out. Clicks are
 * attached in ShowWindow and detached in HideWindow, while the back key calls the same click
 * methods directly.
 */
#include "view/windows/confirmation_window_controller.h"

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/signals/event.h"
#include "view/loc/loc_colored_term_selector.h"

namespace zindle {

namespace {
// The colours of a label as its term asks for. The outline colour has nowhere to go: the engine's
// text has no outline.
void ApplyTermColors(engine::Text* text, const LocColoredTermSelector& term) {
  if (text == nullptr) return;
  // A term without UseColor leaves the label in whatever colour it already has.
  if (term.UseColor) text->SetColor(term.Color);
}

// The pointer form of any_cast yields null on a type mismatch instead of throwing. A null const
// char* still counts as text and becomes an empty string; isText is false only for other types.
std::string PlainTextOf(const std::any& context, bool& isText) {
  isText = true;
  if (auto* s = std::any_cast<std::string>(&context)) return *s;
  if (auto* s = std::any_cast<const char*>(&context)) return *s != nullptr ? std::string(*s) : std::string();
  isText = false;
  return {};
}
}  // namespace

// The component lookups come first because both the setup and the plain-text path write through
// them. An empty context changes nothing else, so the earlier layout and setup stay in force.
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
  if (!context.has_value()) return;

  if (ConfirmationWindowSetup* setup = ContextAs<ConfirmationWindowSetup>(context)) {
    // Kept beyond this call because the click and back-key handlers read it to work out the
    // answer.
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
      // Undoes the disabling done by a plain-text opening; a reused window would otherwise keep
      // its localisation switched off.
      main->SetEnabled(true);
    }
    ApplyTermColors(_mainText.Get(), setup->MainTextTerm);
    SetupButtons(setup);
    return;
  }

  bool isText = false;
  const std::string text = PlainTextOf(context, isText);
  // A context of any other type is ignored, and the window keeps its earlier content.
  if (!isText) return;
  // Localisation would overwrite the text.
  if (Localize* main = MainTextLocalize.Get()) main->SetEnabled(false);
  if (engine::Text* mainText = _mainText.Get()) mainText->SetText(text);
}

void ConfirmationWindowController::SetupButtons(const ConfirmationWindowSetup* setup) {
  if (setup == nullptr) return;
  // Borrows the term from the setup, so a Side must not outlive this call.
  struct Side {
    const LocColoredTermSelector* term;
    glm::vec4 color;
    bool enabled;
  };
  const Side yes{&setup->YesTerm, setup->YesButtonColor, setup->YesEnabled};
  const Side no{&setup->NoTerm, setup->NoButtonColor, setup->NoEnabled};
  // With yes on the right, the left button takes the no term, colour and enabled flag, and the
  // right button takes those of yes. With yes on the left, the two swap.
  const bool yesRight = setup->YesButtonPosition == ConfirmationWindowSetup::Position::Right;
  const Side& left = yesRight ? no : yes;
  const Side& right = yesRight ? yes : no;

  auto lay = [](const Side& side, engine::Button* button, Localize* localize, engine::Text* text,
                engine::Image* background) {
    if (background != nullptr) background->SetColor(side.color);
    // A disabled answer hides the whole button object rather than greying it out.
    if (button != nullptr) button->GetGameObject()->SetActive(side.enabled);
    if (localize != nullptr) localize->SetTerm(side.term->Term);
    ApplyTermColors(text, *side.term);
  };
  lay(left, LeftButton.Get(), LeftLocalize.Get(), _leftText.Get(), _leftBkg.Get());
  lay(right, RightButton.Get(), RightLocalize.Get(), _rightText.Get(), _rightBkg.Get());
}

// With yes on the right, a left click asks about Left and gets false, while a right click asks
// about Right and gets true.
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

// The setup names a side, not an answer: Left answers false while yes sits on the right, but true
// once yes is moved to the left. Without a setup it acts as the left button, which then answers
// false.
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
  const engine::Event<>::Handler left(this, &ConfirmationWindowController::OnLeftClicked);
  const engine::Event<>::Handler right(this, &ConfirmationWindowController::OnRightClicked);
  if (engine::Button* button = LeftButton.Get()) {
    // Removing before adding keeps a single subscription when ShowWindow runs twice in a row, so
    // one click cannot close twice.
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

}  // namespace zindle
