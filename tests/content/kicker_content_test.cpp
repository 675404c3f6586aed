// The kicker in the booted game: it stands at each stage's kicker origin, kicks every shot, and
// after the last stage's goal celebrates with its camera while the celebration holds the level's
// completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/kicker_content.h"
#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "gameplay/characters/animator_celebration_behaviour.h"
#include "gameplay/characters/player_character_controller.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace {

using namespace zindle;
using zindle::content::BuiltInPlayer;
using zindle::content::GameSession;

// Uses a directory named after the process and emptied before and after the test, so the kicker
// starts on the first level of a new game.
class KickerContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("zindle-kicker-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  std::filesystem::path data;
};

TEST_F(KickerContentTest, TheKickerKicksEachShotAndCelebratesTheLastGoalUntilTheAnimationEnds) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  auto* kicker = engine::FindObjectOfType<PlayerCharacterController>();
  ASSERT_NE(kicker, nullptr);
  // The content's kicker and the controller's character must be one and the same object, not two
  // copies in the scene.
  ASSERT_EQ(content::KickerCharacter(), kicker->Character.Get());
  EXPECT_NE(content::KickerCharacter()->GetGameObject()->Name(), "");
  Stage* stage = kicker->CurrentStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_NEAR(glm::distance(kicker->GetTransform()->position(), stage->PlayerCharacterOrigin->position()), 0.0f, 1e-4f);

  EventAggregator* bus = ZindleGame::EventAggregator();
  // Below zero means not raised yet. The wait for the goal relies on this, and so does the final
  // comparison: a completion that never came stays at -1 and fails it.
  float goalTime = -1.0f;
  float completedTime = -1.0f;
  bool celebratingAtGoal = false;
  // The two handlers share an owner, so they need different slots to be told apart.
  bus->Register<EventGoalScored>(EventHandler<EventGoalScored>(this, engine::SlotId{1}, [&](EventGoalScored&) {
    goalTime = engine::Time::time();
  }));
  bus->Register<EventLevelCompleted>(EventHandler<EventLevelCompleted>(this, engine::SlotId{2}, [&](EventLevelCompleted&) {
    completedTime = engine::Time::time();
  }));
  std::vector<std::string> lines;
  BuiltInPlayer bot(3, [&](const std::string& l) { lines.push_back(l); }, 0.0f);
  ASSERT_TRUE(game.RunUntil([&] { return goalTime >= 0.0f; }, 60 * 60, [&] { bot.Frame(); }));
  // The wait can end on the very frame of the goal; one more step lets the celebration and its
  // camera take over before they are read.
  game.Player().Step();
  celebratingAtGoal = AnimatorCelebrationBehaviour::IsCelebrationInProgress();
  EXPECT_TRUE(celebratingAtGoal);
  EXPECT_EQ(kicker->_celebrationCamera->Priority, PlayerCharacterController::kCelebrationPriority);
  ASSERT_TRUE(game.RunUntil([&] { return bot.FinishedLevels(1); }, 60 * 60, [&] { bot.Frame(); }));
  EXPECT_FALSE(AnimatorCelebrationBehaviour::IsCelebrationInProgress());
  // The level completes once the celebration has ended, not before.
  EXPECT_GT(completedTime, goalTime);
  EXPECT_EQ(kicker->_celebrationCamera->Priority, PlayerCharacterController::kIdlePriority) << "the next level began";
  const auto completed =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("level 1 completed", 0) == 0; });
  ASSERT_NE(completed, lines.end());
  // One kick, because the first level has one stage and this bot does not miss. The number of the
  // dance is left out of the check; only the total after it is fixed.
  EXPECT_NE(completed->find("the kicker kicked 1 time(s) and celebrated (dance "), std::string::npos) << *completed;
  EXPECT_NE(completed->find(" of 13, celebration camera on)"), std::string::npos) << *completed;
}

}  // namespace
