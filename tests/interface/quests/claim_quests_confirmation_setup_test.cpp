/*
 * Opens a confirmation window with a claim setup as its data and checks that the number of waiting
 * quests ends up in the window's main text.
 */
#include "interface/quests/claim_quests_confirmation_setup.h"

#include <gtest/gtest.h>

#include <memory>

#include "interface/meta_windows/zindle_confirmation_window_controller.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/interface/meta_windows/meta_window_test_support.h"
#include "view/loc/localize.h"

namespace {

class ClaimQuestsConfirmationTest : public metawindowtest::MetaWindowTest {
 protected:
  void SetUp() override {
    MetaWindowTest::SetUp();
    // Builds the smallest window the controller can work with: a main text and two buttons. Text
    // and Localize sit on the same object, so the localized result can be read back from the text.
    Define({.id = "Confirmation", .framesDelay = 0, .makeController = [this](engine::GameObject& root) {
              auto* window = root.AddComponent<zindle::ZindleConfirmationWindowController>();
              auto* main = engine::GameObject::Create("main", root.GetTransform());
              mainText = main->AddComponent<engine::Text>();
              window->MainTextLocalize = main->AddComponent<zindle::Localize>();
              window->LeftButton = engine::GameObject::Create("left", root.GetTransform())->AddComponent<engine::Button>();
              window->RightButton = engine::GameObject::Create("right", root.GetTransform())->AddComponent<engine::Button>();
              return window;
            }});
    StartManager();
  }

  // Set when the window is built, so it is null until Open has run.
  engine::Text* mainText = nullptr;
};

TEST_F(ClaimQuestsConfirmationTest, TheMainTextTellsHowManyQuestsWaitToBeClaimed) {
  auto made = std::make_unique<zindle::ClaimQuestsConfirmationSetup>();
  made->MainTextTerm.Term = "Claim/Text";
  // The number is filled into the localized sentence behind the term, so 3 must come out as "Claim
  // 3 quests".
  made->NumQuests = 3;
  auto* setup = engine::Resources::RegisterAsset("ClaimQuests", std::move(made));
  levelwindowtest::Answer closed;
  // The window takes its data as a general scriptable object, hence the cast to the base type.
  ASSERT_NE(Open("Confirmation", static_cast<engine::ScriptableObject*>(setup), closed), nullptr);
  EXPECT_EQ(mainText->text(), "Claim 3 quests");
}

}  // namespace
