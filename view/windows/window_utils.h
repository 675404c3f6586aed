#pragma once
// Ready-made window pieces: a close button with a typed result, a button that opens a window and
// forwards its result, a generic yes/no confirmation window with the asset that sets it up, and a
// quit button that can ask for confirmation first.

#include <any>
#include <glm/vec4.hpp>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "view/loc/loc_colored_term_selector.h"
#include "view/loc/localize.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_definition.h"

namespace engine {
class Button;
class Image;
class Text;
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

// One confirmation's texts, icon, colours and button layout.
class ConfirmationWindowSetup : public engine::ScriptableObject {
 public:
  enum class Position : int { Left = 0, Right = 1 };

  ConfirmationWindowSetup();

  LocColoredTermSelector TitleTerm;
  // A sprite id; empty is none.
  std::string IconSprite;
  LocColoredTermSelector MainTextTerm;
  Position YesButtonPosition = Position::Right;
  bool YesEnabled = true;
  LocColoredTermSelector YesTerm;
  glm::vec4 YesButtonColor{1.0f};
  bool NoEnabled = true;
  LocColoredTermSelector NoTerm;
  glm::vec4 NoButtonColor{1.0f};
  // The side the back key answers as.
  Position BackPressCall = Position::Left;
};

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
  // Quits only for a result that is the boolean true.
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
