// The debug texts: the skip tokens once the save data is in, and the contact offset.

#include "gameplay/debug/debug_displays.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "gameplay/save/app_data_so.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/physics/physics.h"
#include "tests/gameplay/root/root_test_support.h"

namespace {

using namespace zindle;

// Gives the displays a game instance but loads no save data, so a test can look at a text before
// the data exists and again after it arrives.
class DebugDisplaysTest : public roottest::RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    ZindleGame::CreateInstance();
  }
};

TEST_F(DebugDisplaysTest, TheSkipTokensShowAQuestionMarkUntilTheSaveDataIsLoaded) {
  auto* go = engine::GameObject::Create("Tokens");
  auto* display = go->AddComponent<DebugInterstitialSkipTokensDisplay>();
  display->_text = go->AddComponent<engine::Text>();
  // The text is refreshed by a running frame, so one is needed after each change before reading
  // it.
  Frames(1);
  EXPECT_EQ(display->_text->text(), "?");
  LoadSaveData();
  // The tokens can only be set once the save data is loaded; the display then swaps the question
  // mark for the number in the next frame.
  SaveData::AppData()->SetInterstitalSkipTokens(4);
  Frames(1);
  EXPECT_EQ(display->_text->text(), "4");
}

TEST_F(DebugDisplaysTest, TheContactOffsetShowsThePhysicsDefault) {
  auto* go = engine::GameObject::Create("Offset");
  auto* display = go->AddComponent<DebugPhysicsContactOffsetDisplay>();
  display->_text = go->AddComponent<engine::Text>();
  Frames(1);
  // Compared with the live physics value in the same format, so the test holds whatever the
  // default is.
  EXPECT_EQ(display->_text->text(), fmt::format("{}", engine::Physics::defaultContactOffset()));
  EXPECT_FALSE(display->_text->text().empty());
}

}  // namespace
