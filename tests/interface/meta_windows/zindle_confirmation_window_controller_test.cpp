// The game's confirmation window: which No button shows for each setup, the alternate No's answer
// and label, the main text's parameters, and the contexts it refuses.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface/meta_windows/zindle_confirmation_window_controller.h"
#include "interface/meta_windows/zindle_confirmation_window_setup.h"
#include "tests/interface/meta_windows/meta_window_test_support.h"

namespace metawindowtest {
namespace {

using levelwindowtest::Answer;
using Position = zindle::ConfirmationWindowSetup::Position;

// A game setup that puts a number into the main text before the window opens.
class CountingSetup : public zindle::ZindleConfirmationWindowSetup {
 public:
  // Set by the test after the setup is made and read only when the window is about to open.
  int count = 0;
  // Called with the window before it opens, so the text is complete when first shown: a count of 3
  // turns the NUM parameter into "3" and the text into "Claim 3 quests".
  void OnPrepareToOpenWindow(zindle::ZindleConfirmationWindowController* window) override {
    window->SetMainTextParameter("NUM", std::to_string(count));
  }
};

// Fixture that builds the confirmation window with its three buttons and two texts. The pointers
// are set when the window is built, so they are null until Open() has succeeded.
class ZindleConfirmationTest : public MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    Define({.id = "Confirmation", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              window = root.AddComponent<zindle::ZindleConfirmationWindowController>();
              auto* main = engine::GameObject::Create("main", root.GetTransform());
              mainText = main->AddComponent<engine::Text>();
              // The localizing component shares its object with the Text, so the tests can read
              // the finished wording from `mainText`.
              window->MainTextLocalize = main->AddComponent<zindle::Localize>();
              window->LeftButton = left = Child(root, "left")->AddComponent<engine::Button>();
              window->RightButton = right = Child(root, "right")->AddComponent<engine::Button>();
              auto* alt = Child(root, "alternate");
              window->ButtonNoAlternate = alternate = alt->AddComponent<engine::Button>();
              alternateText = alt->AddComponent<engine::Text>();
              window->ButtonNoAlternateLocalize = alt->AddComponent<zindle::Localize>();
              return window;
            }});
    StartManager();
  }

  static engine::GameObject* Child(engine::GameObject& root, const char* name) {
    return engine::GameObject::Create(name, root.GetTransform());
  }

  // Makes a setup of either kind. The default is the game's class; passing the framework's base
  // class gives a setup without the alternate No option.
  template <class T = zindle::ZindleConfirmationWindowSetup>
  T* MakeSetup(Position yes, bool noEnabled, bool useAlternate) {
    auto made = std::make_unique<T>();
    made->YesButtonPosition = yes;
    made->NoEnabled = noEnabled;
    made->NoTerm.Term = "Later";
    made->MainTextTerm.Term = "Claim/Text";
    // Decided at compile time, so for the framework's class this assignment is dropped and
    // `useAlternate` has no effect.
    if constexpr (std::is_base_of_v<zindle::ZindleConfirmationWindowSetup, T>) made->UseAlternateNoButton = useAlternate;
    // Ownership moves to the resource registry and the caller keeps a plain pointer. The counter
    // gives each setup its own path, such as "setups/1" and then "setups/2".
    return engine::Resources::RegisterAsset("setups/" + std::to_string(++setups), std::move(made));
  }

  zindle::ZindleConfirmationWindowController* window = nullptr;
  engine::Button* left = nullptr;
  engine::Button* right = nullptr;
  engine::Button* alternate = nullptr;
  engine::Text* mainText = nullptr;
  engine::Text* alternateText = nullptr;
  int setups = 0;
};

// One row of the table: the first fields describe the setup, and the last three say which buttons
// must be active once the window is open.
struct ButtonsCase {
  const char* name;
  Position yes;
  bool noEnabled;
  bool useAlternate;
  // Chooses the class of the setup: true for the game's, false for the framework's.
  bool gameSetup;
  bool left, right, alternate;
};

class ConfirmationButtonsTest : public ZindleConfirmationTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(ConfirmationButtonsTest, ShowTheNoButtonTheSetupAsksFor) {
  const ButtonsCase& c = GetParam();
  // Both branches are brought to the base pointer type, because a conditional needs one common
  // type and std::any remembers exactly the type it was given.
  zindle::ConfirmationWindowSetup* setup =
      c.gameSetup ? static_cast<zindle::ConfirmationWindowSetup*>(MakeSetup(c.yes, c.noEnabled, c.useAlternate))
                  : MakeSetup<zindle::ConfirmationWindowSetup>(c.yes, c.noEnabled, c.useAlternate);
  Answer closed;
  ASSERT_NE(Open("Confirmation", setup, closed), nullptr);
  EXPECT_EQ(Active(left), c.left);
  EXPECT_EQ(Active(right), c.right);
  EXPECT_EQ(Active(alternate), c.alternate);
}

// With Yes on the right, the left button is the plain No; asking for the alternate hides it and
// shows the third button instead. A disabled No wins over the alternate, so only Yes remains. The
// last row asks for the alternate through a framework setup and still gets the plain No.
INSTANTIATE_TEST_SUITE_P(
    Setups, ConfirmationButtonsTest,
    ::testing::Values(ButtonsCase{"YesRightPlainNo", Position::Right, true, false, true, true, true, false},
                      ButtonsCase{"YesRightAlternateNo", Position::Right, true, true, true, false, true, true},
                      ButtonsCase{"YesLeftAlternateNo", Position::Left, true, true, true, true, false, true},
                      ButtonsCase{"NoDisabledWithAlternate", Position::Right, false, true, true, false, true, false},
                      ButtonsCase{"NoDisabledPlain", Position::Left, false, false, true, true, false, false},
                      ButtonsCase{"FrameworkSetupNeverAlternate", Position::Right, true, true, false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZindleConfirmationTest, TheAlternateNoTakesTheNoTermAndAnswersFalse) {
  auto* setup = MakeSetup(Position::Right, true, true);
  // The colour belongs to the No term, so finding it on the alternate button shows that the whole
  // term is applied there, not just its wording.
  setup->NoTerm.UseColor = true;
  setup->NoTerm.Color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  Answer closed;
  ASSERT_NE(Open("Confirmation", setup, closed), nullptr);
  EXPECT_EQ(alternateText->text(), "Later");
  EXPECT_EQ(alternateText->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  Press(alternate);
  // The answer arrives with the close, which needs frames to finish.
  Frames(2);
  EXPECT_EQ(closed.calls, 1);
  // A null here would mean the window closed with something other than a bool, so it has to stop
  // the test before the value is read.
  ASSERT_NE(closed.As<bool>(), nullptr);
  EXPECT_FALSE(*closed.As<bool>());
}

TEST_F(ZindleConfirmationTest, AGameSetupFillsTheMainTextBeforeTheWindowOpens) {
  auto* setup = MakeSetup<CountingSetup>(Position::Right, true, false);
  setup->count = 3;
  Answer closed;
  // A subclass travels as an engine object (or as a pointer to one of the two setup classes).
  ASSERT_NE(Open("Confirmation", static_cast<engine::ScriptableObject*>(setup), closed), nullptr);
  EXPECT_EQ(mainText->text(), "Claim 3 quests");
  // Changing the parameter on an open window updates the text at once; no frame passes before the
  // check.
  window->SetMainTextParameter("NUM", "4");
  EXPECT_EQ(mainText->text(), "Claim 4 quests");
}

TEST_F(ZindleConfirmationTest, AContextThatIsNotASetupOpensNothing) {
  Answer closed;
  // Both a value of the wrong type and an empty context must be refused by returning null, with no
  // window left open.
  EXPECT_EQ(Open("Confirmation", std::string("Quit?"), closed), nullptr);
  EXPECT_EQ(Open("Confirmation", std::any(), closed), nullptr);
  EXPECT_FALSE(IsOpen("Confirmation"));
}

}  // namespace
}  // namespace metawindowtest
