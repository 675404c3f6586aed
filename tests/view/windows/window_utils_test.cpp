// The ready-made window components: the confirmation window, the quit, close and open buttons.

#include "view/windows/close_window_button.h"
#include "view/windows/confirmation_window_controller.h"
#include "view/windows/confirmation_window_setup.h"
#include "view/windows/open_window_button.h"
#include "view/windows/quit_game_button.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/util/color_helper.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "tests/support/window_test_support.h"
#include "view/loc/localize.h"

namespace {

using namespace windowtest;
using zindle::ConfirmationWindowController;
using zindle::ConfirmationWindowSetup;
using Position = zindle::ConfirmationWindowSetup::Position;

// Gives colours in the same vector form the image and text components report, so they can be
// compared directly.
glm::vec4 Hex(const char* hex) { return zindle::ColorHelper::ConvertStringToColor(hex); }

// Drives the components through a real manager: a test defines windows, starts the manager, opens
// a window, clicks its buttons and reads what the closed callback received. Results gather in one
// vector shared by all openings of a test.
class UtilityTest : public WindowTest {
 protected:
  // The confirmation window: title, icon, main text and two buttons with labels.
  WindowDefinition* DefineConfirmation(const std::string& id,
                                       WindowPreloadSetting preload = WindowPreloadSetting::LoadAndStore) {
    return Define(
        {.id = id,
         .preload = preload,
         .makeController = [](engine::GameObject& root) -> BaseWindowController* {
           // The controller's references are wired by hand here, in place of a prefab. A test that
           // needs none of the child objects can add the bare controller instead, as the animated
           // one does.
           auto* c = root.AddComponent<ConfirmationWindowController>();
           auto labelled = [&](const char* name) {
             // Text and Localize sit on the same object, which is why TextOf can get from one to
             // the other with GetComponent.
             engine::GameObject* go = engine::GameObject::Create(name, root.GetTransform());
             go->AddComponent<engine::Text>();
             return go->AddComponent<zindle::Localize>();
           };
           c->TitleLocalize = labelled("Title");
           c->MainTextLocalize = labelled("Main");
           c->IconImage =
               engine::GameObject::Create("Icon", root.GetTransform())->AddComponent<engine::Image>();
           // Fills the controller's button and label references through its parameters. The label
           // is a child object, so the button's background image and the label's text colour
           // belong to different objects and can be checked separately.
           auto button = [&](const char* name, engine::Ref<engine::Button>& b,
                             engine::Ref<zindle::Localize>& l) {
             engine::GameObject* go = engine::GameObject::Create(name, root.GetTransform());
             go->AddComponent<engine::Image>();
             b = go->AddComponent<engine::Button>();
             engine::GameObject* label =
                 engine::GameObject::Create(std::string(name) + "Label", go->GetTransform());
             label->AddComponent<engine::Text>();
             l = label->AddComponent<zindle::Localize>();
           };
           button("Left", c->LeftButton, c->LeftLocalize);
           button("Right", c->RightButton, c->RightLocalize);
           return c;
         }});
  }

  // The resource registry takes ownership of the setup, so the raw pointer returned can be put
  // into a std::any and changed between openings without the test having to free it.
  ConfirmationWindowSetup* Setup(const std::string& name) {
    return engine::Resources::RegisterAsset("setups/" + name, std::make_unique<ConfirmationWindowSetup>());
  }

  // Yields null for a missing record as well as for a window with another kind of controller.
  static ConfirmationWindowController* ConfirmationOf(const WindowDetailPtr& d) {
    return d ? dynamic_cast<ConfirmationWindowController*>(d->WindowController()) : nullptr;
  }
  static glm::vec4 BackgroundOf(const engine::Ref<engine::Button>& b) {
    return b->GetComponent<engine::Image>()->color();
  }
  static engine::Text* TextOf(const engine::Ref<zindle::Localize>& l) {
    return l->GetComponent<engine::Text>();
  }

  std::vector<std::any> results;
  // The callback captures the fixture, not a local, so it may run at any later point of the test.
  // An empty result is stored as well, so the vector's size counts closes and not just answers.
  WindowDetail::ClosedCallback Keep() {
    return [this](const WindowReturnData& r) { results.push_back(r.Result); };
  }
};

// ---- the confirmation window ----

TEST_F(UtilityTest, TheAnswerIsTrueExactlyWhenTheYesButtonWasPressed) {
  WindowDefinition* confirm = DefineConfirmation("Confirm");
  StartManager();
  ConfirmationWindowSetup* setup = Setup("s");
  setup->YesTerm.Term = "yes";
  setup->NoTerm.Term = "no";
  struct Case {
    Position yes;
    bool pressLeft;
    bool answer;
  };
  // The answer is true exactly when the pressed side is the yes side: with yes on the right,
  // pressing right gives true and pressing left gives false; with yes on the left it is the other
  // way round.
  const Case cases[] = {{Position::Right, false, true},
                        {Position::Right, true, false},
                        {Position::Left, true, true},
                        {Position::Left, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yes " << static_cast<int>(c.yes) << ", left pressed " << c.pressLeft);
    // The same setup object is altered for each case, so the window must read the position again
    // on every opening instead of keeping the first one.
    setup->YesButtonPosition = c.yes;
    results.clear();
    WindowDetailPtr d = manager->OpenWindowOnRoot(confirm, std::any(setup), Keep());
    ConfirmationWindowController* w = ConfirmationOf(d);
    const bool yesLeft = c.yes == Position::Left;
    // Term, background and text colour must all follow the yes button when it changes sides, so
    // the left button is checked for all three.
    EXPECT_EQ(w->LeftLocalize->Term(), yesLeft ? "yes" : "no");
    EXPECT_EQ(BackgroundOf(w->LeftButton), yesLeft ? Hex("98E800FF") : Hex("FF6400FF"));
    EXPECT_EQ(TextOf(w->LeftLocalize)->color(), yesLeft ? Hex("325800FF") : Hex("4F1500FF"));
    (c.pressLeft ? w->LeftButton : w->RightButton)->onClick().Invoke();
    // The window has closed and reported by the time the click returns, so the next case can open
    // the same definition again.
    ASSERT_EQ(results.size(), 1u);
    // The exact type matters because the quit confirmation accepts a bool and ignores an int 1.
    EXPECT_EQ(results[0].type(), typeid(bool));
    EXPECT_EQ(std::any_cast<bool>(results[0]), c.answer);
  }
}

TEST_F(UtilityTest, TheDefaultSetupPutsYesRightAndTheBackKeyAnswersNo) {
  WindowDefinition* confirm = DefineConfirmation("Confirm");
  StartManager();
  ConfirmationWindowSetup* setup = Setup("defaults");
  setup->TitleTerm.Term = "title";
  setup->MainTextTerm.Term = "question";
  setup->IconSprite = "icon_quit";
  WindowDetailPtr d = manager->OpenWindowOnRoot(confirm, std::any(setup), Keep());
  ConfirmationWindowController* w = ConfirmationOf(d);
  // The position was not set, so this pins the default: the yes colours are on the right.
  EXPECT_EQ(BackgroundOf(w->RightButton), Hex("98E800FF"));
  EXPECT_EQ(BackgroundOf(w->LeftButton), Hex("FF6400FF"));
  EXPECT_EQ(w->TitleLocalize->Term(), "title");
  EXPECT_EQ(w->MainTextLocalize->Term(), "question");
  EXPECT_TRUE(w->IconImage->Enabled());
  EXPECT_EQ(w->IconImage->sprite(), "icon_quit");
  EXPECT_EQ(TextOf(w->TitleLocalize)->color(), glm::vec4(1.0f))
      << "the title keeps its colour without UseColor";
  // No button is pressed here. The back key itself closes the window with a boolean false, not
  // with an empty result.
  EXPECT_TRUE(manager->HandleBackKeyPress());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(std::any_cast<bool>(results[0]));

  // No yes button shown on the left and no icon: the back key still answers no.
  ConfirmationWindowSetup* noLeft = Setup("noLeft");
  // With yes on the right by default, the no button is the left one, so switching it off hides the
  // left button and leaves the right one active.
  noLeft->NoEnabled = false;
  d = manager->OpenWindowOnRoot(confirm, std::any(noLeft), Keep());
  w = ConfirmationOf(d);
  EXPECT_FALSE(w->LeftButton->GetGameObject()->activeSelf());
  EXPECT_TRUE(w->RightButton->GetGameObject()->activeSelf());
  // This setup names no sprite, so the icon must be switched off although the previous opening
  // showed one.
  EXPECT_FALSE(w->IconImage->Enabled());
  manager->HandleBackKeyPress();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(std::any_cast<bool>(results[1]));
}

TEST_F(UtilityTest, APlainTextShowsUnlocalisedAndKeepsTheEarlierLayout) {
  WindowDefinition* confirm = DefineConfirmation("Confirm");
  StartManager();
  ConfirmationWindowSetup* setup = Setup("s");
  // The first opening exists to leave a layout behind: yes on the left, the opposite of the
  // default, so a fallback to the default would show up in the answers below.
  setup->YesButtonPosition = Position::Left;
  setup->YesTerm.Term = "yes";
  WindowDetailPtr d = manager->OpenWindowOnRoot(confirm, std::any(setup), Keep());
  manager->CloseWindowImmediately(d);

  // The two values hold different types, a std::string and a const char pointer, and the window
  // has to recognise both as plain text.
  for (const std::any& text : {std::any(std::string("Really?")), std::any("Sure?")}) {
    d = manager->OpenWindowOnRoot(confirm, text, Keep());
    ConfirmationWindowController* w = ConfirmationOf(d);
    // Localize is switched off so that it does not replace the raw text with a translation.
    EXPECT_FALSE(w->MainTextLocalize->Enabled());
    EXPECT_EQ(TextOf(w->MainTextLocalize)->text(), text.type() == typeid(std::string) ? "Really?" : "Sure?");
    EXPECT_EQ(w->LeftLocalize->Term(), "yes");
    // A plain text replaces the message alone; the terms and the button sides still come from the
    // setup of the earlier opening.
    EXPECT_EQ(w->CurrentSetup(), setup);
    w->LeftButton->onClick().Invoke();
  }
  // The immediate close of the first window contributes one result and the two clicks one each, so
  // index 2 is the answer to the second text.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(std::any_cast<bool>(results[2])) << "the layout of the earlier setup answers";
}

TEST_F(UtilityTest, AConfirmationWithoutAnySetupAnswersNoWhateverIsPressed) {
  WindowDefinition* confirm = DefineConfirmation("Confirm");
  StartManager();
  WindowDetailPtr d = manager->OpenWindowOnRoot(confirm, std::any(), Keep());
  // Right is the default yes side, yet with no setup ever supplied the press must still answer
  // false.
  ConfirmationOf(d)->RightButton->onClick().Invoke();
  d = manager->OpenWindowOnRoot(confirm, std::any(), Keep());
  // The back key takes a different path from the button press, so it gets an opening of its own.
  manager->HandleBackKeyPress();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(std::any_cast<bool>(results[0]));
  EXPECT_FALSE(std::any_cast<bool>(results[1]));
}

TEST_F(UtilityTest, TheButtonsAnswerOnlyWhileTheWindowIsShownAndOncePerClick) {
  WindowDefinition* confirm = DefineConfirmation("Confirm");
  StartManager();
  ConfirmationWindowSetup* setup = Setup("s");
  WindowDetailPtr first = manager->OpenWindowOnRoot(confirm, std::any(setup), Keep());
  ConfirmationWindowController* w = ConfirmationOf(first);
  manager->CloseWindowImmediately(first);
  int requests = 0;
  // Connected after the first close, so that close is not counted and requests starts from the
  // click on the hidden window.
  WindowDetail::WindowCloseRequest.Connect(this, [&](WindowDetailPtr, bool) { ++requests; });
  // The button object still exists after the close, and its click event can still be raised; the
  // controller must have unsubscribed from it.
  w->RightButton->onClick().Invoke();
  EXPECT_EQ(requests, 0) << "a put-away window does not listen";
  WindowDetailPtr again = manager->OpenWindowOnRoot(confirm, std::any(setup), Keep());
  // The second opening reuses the same controller, so it subscribes to the same buttons again.
  ASSERT_EQ(ConfirmationOf(again), w);
  w->RightButton->onClick().Invoke();
  // Had the subscription of the first opening survived, this one click would raise two requests.
  EXPECT_EQ(requests, 1);
}

TEST_F(UtilityTest, TheBackKeyDuringAYesCloseKeepsTheYes) {
  // One animated segment keeps the window in Closing until the close is reported, which gives the
  // back key a moment to arrive in between.
  WindowDefinition* confirm =
      Define({.id = "Animated",
              .segments = 1,
              .framesDelay = 0,
              .makeController = [](engine::GameObject& root) -> BaseWindowController* {
                // No buttons or labels are wired, so the controller has to cope with empty
                // references, and the test calls the click handler directly.
                return root.AddComponent<ConfirmationWindowController>();
              }});
  StartManager();
  ConfirmationWindowSetup* setup = Setup("s");
  WindowDetailPtr d = manager->OpenWindowOnRoot(confirm, std::any(setup), Keep());
  ReportOpen(d);
  // Right is yes by default, so true is stored with this close request.
  ConfirmationOf(d)->OnRightClicked();
  ASSERT_EQ(d->State(), State::Closing);
  // On an open window this key would answer false. Here the close is already running, so it must
  // neither overwrite the stored true nor cause a second callback.
  manager->HandleBackKeyPress();
  ReportClose(d);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(std::any_cast<bool>(results[0]));
}

// ---- the quit button ----

// The default platform is Android, where leaving the game sends it to the background and never
// quits: how many times it went back, checking it did not quit.
int TimesSentBack() {
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  return engine::Application::MoveTaskToBackCount();
}

TEST_F(UtilityTest, LeavingTheGameSendsItBackOnAndroidAndQuitsElsewhere) {
  struct Case {
    engine::RuntimePlatform platform;
    bool quits;
  };
  const Case cases[] = {{engine::RuntimePlatform::Android, false},
                        {engine::RuntimePlatform::IPhonePlayer, true},
                        {engine::RuntimePlatform::LinuxPlayer, true},
                        {engine::RuntimePlatform::WindowsPlayer, true},
                        {engine::RuntimePlatform::OSXEditor, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    // Both counters live in static state, so they are cleared before the next platform is set;
    // otherwise a quit from one case would be seen by the following one.
    engine::Application::Reset();
    engine::Application::SetPlatform(c.platform);
    zindle::QuitGameButton::QuitGame();
    EXPECT_EQ(engine::Application::IsQuitRequested(), c.quits);
    // The two outcomes exclude each other: a platform that quits is not sent to the background,
    // and Android goes back exactly once without quitting.
    EXPECT_EQ(engine::Application::MoveTaskToBackCount(), c.quits ? 0 : 1);
  }
}

TEST_F(UtilityTest, TheQuitConfirmationQuitsOnlyOnTheBooleanTrue) {
  struct Case {
    const char* name;
    std::any result;
    bool quits;
  };
  // Values that merely look true, such as the int 1 or the text "true", must not end the game, and
  // an empty result must not make the cast throw.
  const Case cases[] = {{"true", std::any(true), true},
                        {"false", std::any(false), false},
                        {"int 1", std::any(1), false},
                        {"none", std::any(), false},
                        {"text", std::any(std::string("true")), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application::Reset();
    // The handler is called directly with hand-made return data and a null definition, so no
    // manager or window is needed and the result is the sole input that varies.
    zindle::QuitGameButton::OnExitConfirmation(WindowReturnData(nullptr, 1, c.result));
    EXPECT_EQ(TimesSentBack(), c.quits ? 1 : 0);
  }
}

TEST_F(UtilityTest, TheQuitButtonAsksFirstWhenToldAndQuitsOnYes) {
  WindowDefinition* confirm = DefineConfirmation("Confirm");
  ConfirmationWindowSetup* setup = Setup("quit");
  setup->MainTextTerm.Term = "quit?";
  // The two pointers are captured by value because the function runs when the window is built, not
  // here.
  WindowDefinition* menu = Define({.id = "Menu", .extra = [confirm, setup](engine::GameObject& root) {
                                     engine::GameObject* go =
                                         engine::GameObject::Create("Quit", root.GetTransform());
                                     go->AddComponent<engine::Button>();
                                     auto* q = go->AddComponent<zindle::QuitGameButton>();
                                     q->ShowConfirmationWindow = true;
                                     q->ConfirmationWindowDefinition = confirm;
                                     q->ConfirmationWindowSetup = setup;
                                   }});
  // Leaves the confirmation flag at its default, to show that such a button leaves the game on the
  // first click.
  WindowDefinition* plain = Define({.id = "Plain", .extra = [](engine::GameObject& root) {
                                      engine::GameObject* go =
                                          engine::GameObject::Create("Quit", root.GetTransform());
                                      go->AddComponent<engine::Button>();
                                      go->AddComponent<zindle::QuitGameButton>();
                                    }});
  StartManager();
  WindowDetailPtr m = manager->OpenWindowOnRoot(menu);
  auto* quitButton = m->RootGameObject->GetComponentInChildren<engine::Button>();
  quitButton->onClick().Invoke();
  // The click has opened the question and nothing more; leaving waits for the answer.
  EXPECT_EQ(TimesSentBack(), 0);
  WindowDetailPtr question = manager->GetOpenedWindow(std::string("Confirm"));
  ASSERT_NE(question, nullptr);
  ConfirmationWindowController* w = ConfirmationOf(question);
  // The main text proves that the button handed its setup on to the confirmation window.
  EXPECT_EQ(w->MainTextLocalize->Term(), "quit?");
  w->LeftButton->onClick().Invoke();  // no
  EXPECT_EQ(TimesSentBack(), 0);
  // A no must leave the quit button usable, so the same button is clicked again and asks a second
  // time.
  quitButton->onClick().Invoke();
  ConfirmationOf(manager->GetOpenedWindow(std::string("Confirm")))->RightButton->onClick().Invoke();  // yes
  EXPECT_EQ(TimesSentBack(), 1);

  // Clears the count left by the yes above, so the final 1 comes from the plain button alone.
  engine::Application::Reset();
  WindowDetailPtr p = manager->OpenWindowOnRoot(plain);
  ASSERT_NE(p, nullptr);
  p->RootGameObject->GetComponentInChildren<engine::Button>()->onClick().Invoke();
  EXPECT_EQ(TimesSentBack(), 1);
}

// ---- the close and open buttons ----

TEST_F(UtilityTest, TheCloseButtonSendsItsTypedResult) {
  struct Case {
    zindle::ReturnType type;
    std::any expected;
  };
  // All three value fields are filled on every button, so the type alone decides which one is
  // sent, and Nothing must send none of them.
  const Case cases[] = {{zindle::ReturnType::Nothing, std::any()},
                        {zindle::ReturnType::String, std::any(std::string("text"))},
                        {zindle::ReturnType::Integer, std::any(12)},
                        {zindle::ReturnType::Bool, std::any(true)}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // Copied so that the build function holds its own value instead of a reference into the loop.
    const zindle::ReturnType type = c.type;
    // Every case needs its own window, so the ids run from W0 to W3.
    WindowDefinition* def =
        Define({.id = "W" + std::to_string(n++), .extra = [type](engine::GameObject& root) {
                  engine::GameObject* go = engine::GameObject::Create("Close", root.GetTransform());
                  go->AddComponent<engine::Button>();
                  auto* b = go->AddComponent<zindle::CloseWindowButton>();
                  b->ReturnValue = type;
                  b->ReturnString = "text";
                  b->ReturnInt = 12;
                  b->ReturnBool = true;
                }});
    // The manager starts in the first pass, once a definition exists. The later windows are
    // defined while it is already running.
    if (manager == nullptr) StartManager();
    results.clear();
    WindowDetailPtr d = manager->OpenWindowOnRoot(def, {}, Keep());
    d->RootGameObject->GetComponentInChildren<engine::Button>()->onClick().Invoke();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].has_value(), c.expected.has_value());
    // Casting an empty result would throw, so the Nothing case ends here.
    if (!c.expected.has_value()) continue;
    EXPECT_EQ(results[0].type(), c.expected.type());
    if (c.expected.type() == typeid(std::string)) {
      EXPECT_EQ(std::any_cast<std::string>(results[0]), "text");
    } else if (c.expected.type() == typeid(int)) {
      EXPECT_EQ(std::any_cast<int>(results[0]), 12);
    } else {
      EXPECT_TRUE(std::any_cast<bool>(results[0]));
    }
  }
}

TEST_F(UtilityTest, TheCloseButtonClosesAtOnceWhenToldAndRefusesAnUnknownType) {
  // With one animated segment an ordinary close would stay in Closing until it is reported, and
  // this test never reports it.
  WindowDefinition* def =
      Define({.id = "W", .segments = 1, .framesDelay = 0, .extra = [](engine::GameObject& root) {
                engine::GameObject* go = engine::GameObject::Create("Close", root.GetTransform());
                go->AddComponent<engine::Button>();
                go->AddComponent<zindle::CloseWindowButton>()->CloseImmediately = true;
              }});
  StartManager();
  WindowDetailPtr d = manager->OpenWindowOnRoot(def, {}, Keep());
  ReportOpen(d);
  auto* closer = d->RootGameObject->GetComponentInChildren<zindle::CloseWindowButton>();
  // A value outside the enum, as stale serialized data could hold.
  closer->ReturnValue = static_cast<zindle::ReturnType>(9);
  // The exception must come before any close request, so the window is still open afterwards and
  // its callback has not run.
  EXPECT_THROW(closer->OnClicked(), std::out_of_range);
  EXPECT_TRUE(manager->IsWindowOpened(d));
  closer->ReturnValue = zindle::ReturnType::Nothing;
  // The same button works again once its type is valid: the failed attempt left nothing behind.
  d->RootGameObject->GetComponentInChildren<engine::Button>()->onClick().Invoke();
  EXPECT_FALSE(manager->IsWindowOpened(d)) << "no close animation was waited for";
  // The single result belongs to the successful click; the refused one delivered nothing.
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(UtilityTest, TheOpenButtonPrefersItsDefinitionAndForwardsTheResult) {
  WindowDefinition* byDefinition = Define({.id = "ByDefinition"});
  Define({.id = "ById"});
  StartManager();
  engine::GameObject* go = engine::GameObject::Create("open");
  // The object stays inactive until its button, target and callback are in place, so the component
  // does not come to life half configured.
  go->SetActive(false);
  go->AddComponent<engine::Button>();
  auto* opener = go->AddComponent<zindle::OpenWindowButton>();
  // Both targets are set on purpose, to show which one wins.
  opener->OrWindowID = "ById";
  opener->WindowDefinition = byDefinition;
  std::vector<int> forwarded;
  // The handler casts to int, so it also checks that the result arrives with its type unchanged.
  opener->CloseCallbackEvents.Add(engine::Event<const WindowReturnData&>::Handler(
      this, engine::SlotId{1},
      [&](const WindowReturnData& r) { forwarded.push_back(std::any_cast<int>(r.Result)); }));
  go->SetActive(true);

  go->GetComponent<engine::Button>()->onClick().Invoke();
  WindowDetailPtr d = manager->GetOpenedWindow(std::string("ByDefinition"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(manager->GetOpenedWindow(std::string("ById")), nullptr);
  // The 8 travels from the manager through the opener's own closed callback to the event, so
  // whoever listens to the button learns the result without knowing the window.
  manager->CloseWindow(d, std::any(8));
  EXPECT_EQ(forwarded, (std::vector<int>{8}));

  // With the definition gone the button falls back to the id, which is looked up at the click and
  // not fixed when the object was activated.
  opener->WindowDefinition.Reset();
  go->GetComponent<engine::Button>()->onClick().Invoke();
  EXPECT_NE(manager->GetOpenedWindow(std::string("ById")), nullptr);
}

}  // namespace
