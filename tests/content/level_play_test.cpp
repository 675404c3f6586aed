// Levels played end to end: the booted game, its real scenes and physics, and the built-in player
// dragging on the aim area through the event system.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "content/play/saved_balance.h"
#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_level_will_change.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_shot_triggered.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/levels/level.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"

namespace {

using zindle::content::BuiltInPlayer;
using zindle::content::GameSession;

class LevelPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("zindle-play-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }

  // Plays until the bot has finished the levels (the next one on screen); false when it ran out of
  // frames.
  static bool Play(GameSession& game, BuiltInPlayer& bot, int levels) {
    return game.RunUntil([&] { return bot.FinishedLevels(levels); }, 60 * 120 * levels, [&] { bot.Frame(); });
  }

  static std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
  }

  std::filesystem::path data;
  std::vector<std::string> lines;
};

TEST_F(LevelPlayTest, EveryAuthoredStageScoresWithTheAimItExpects) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  const int count = zindle::LevelManager::Instance()->LevelCount();
  ASSERT_GE(count, 8);
  BuiltInPlayer bot(7, [&](const std::string& l) { lines.push_back(l); }, 0.0f);
  ASSERT_TRUE(Play(game, bot, count)) << Joined(lines);
  EXPECT_EQ(bot.Totals().misses, 0) << Joined(lines);
  EXPECT_EQ(bot.Totals().levelsCompleted, count);
  EXPECT_GT(bot.Totals().coins, 0);
}

// Records the level road's events by name, in the order they are raised.
class RoadLog {
 public:
  explicit RoadLog(zindle::EventAggregator* bus) : bus_(bus) {
    Add<zindle::EventLevelWillChange>("will-change");
    Add<zindle::EventLevelChanged>("changed");
    Add<zindle::EventStageBegin>("stage");
    Add<zindle::EventAimResult>("aim");
    Add<zindle::EventShotTriggered>("triggered");
    Add<zindle::EventGoalScored>("goal");
    Add<zindle::EventMissedGoal>("missed");
    Add<zindle::EventShotResult>("result");
    Add<zindle::EventLevelCompleted>("completed");
    Add<zindle::EventLevelRestarted>("restarted");
  }
  const std::vector<std::string>& Events() const { return events_; }

 private:
  template <class E>
  void Add(const char* name) {
    bus_->Register(zindle::EventHandler<E>(this, slot_++, [this, name](E&) { events_.push_back(name); }));
  }
  zindle::EventAggregator* bus_;
  engine::SlotId slot_ = 1;
  std::vector<std::string> events_;
};

TEST_F(LevelPlayTest, AScoredLevelRunsTheRoadFromAimToTheNextLevel) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  RoadLog road(zindle::ZindleGame::EventAggregator());
  BuiltInPlayer bot(3, [&](const std::string& l) { lines.push_back(l); }, 0.0f);
  ASSERT_TRUE(Play(game, bot, 1)) << Joined(lines);
  // The first level has one stage; the next level begins once the after-level request is answered.
  EXPECT_EQ(road.Events(), (std::vector<std::string>{"aim", "triggered", "goal", "result", "completed", "will-change",
                                                      "stage", "changed"}));
  // The daily reward a new player finds at start comes first.
  const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("level ", 0) == 0; });
  ASSERT_NE(first, lines.end()) << Joined(lines);
  EXPECT_EQ(*first, "level 1 stage 1/1: goal, 3 coin(s)");
}

TEST_F(LevelPlayTest, AMissIsCountedAndTheLevelStartsAgain) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  RoadLog road(zindle::ZindleGame::EventAggregator());
  BuiltInPlayer bot(5, [&](const std::string& l) { lines.push_back(l); }, 1.0f);
  const auto restarts = [&] { return std::count(road.Events().begin(), road.Events().end(), "restarted"); };
  ASSERT_TRUE(game.RunUntil([&] { return restarts() == 2; }, 60 * 60, [&] { bot.Frame(); }));
  EXPECT_EQ(bot.Totals().goals, 0);
  EXPECT_EQ(zindle::SaveData::CampaignData()->CurrentMissStreak(), 2);
  // The daily rewards window and its reminder question greet a new player; then each miss opens
  // the restart window, and a one-stage level offers no continue, so its answer starts the level
  // again.
  EXPECT_EQ(bot.Totals().windowsShown, 2 + 2);
  const std::vector<std::string> once{"aim", "triggered", "missed", "result", "stage", "restarted"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(road.Events(), twice);
  EXPECT_EQ(zindle::LevelManager::Instance()->CurrentLevelIndex()->Value(), 0);
}

TEST_F(LevelPlayTest, TheNextStartContinuesFromTheSavedLevel) {
  {
    GameSession game(data);
    ASSERT_TRUE(game.ReachedMain());
    BuiltInPlayer bot(11, [&](const std::string& l) { lines.push_back(l); }, 0.0f);
    ASSERT_TRUE(Play(game, bot, 2)) << Joined(lines);
  }
  GameSession again(data);
  ASSERT_TRUE(again.ReachedMain());
  zindle::LevelManager* levels = zindle::LevelManager::Instance();
  ASSERT_NE(levels->CurrentLevel(), nullptr);
  EXPECT_EQ(levels->CurrentLevelIndex()->Value(), 2);
}

// The after-level window pays each level through the currency service; what the player is told
// it got (with the gifts' coins, the quests' claimed in their window and the purchases, less the
// skins it bought from offers and in the equipment window) adds up to the balance the wallet holds
// and the currency file keeps.
TEST_F(LevelPlayTest, TenLevelsPaidThroughTheirWindowsAddUpToTheSavedBalance) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());
  const double start = zindle::content::CoinsHeld();
  BuiltInPlayer bot(21, [&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(Play(game, bot, 10)) << Joined(lines);
  game.Player().RunFrames(2);

  double claimed = 0.0;
  int claims = 0;
  for (const std::string& line : lines) {
    if (line.find("the player buys it") != std::string::npos || line.rfind("equipment: bought ", 0) == 0) {
      claimed -= std::stod(line.substr(line.find(" for ") + 5));
      continue;
    }
    // A visit of the quests window: ": quests window from its button: claimed \"Name\" 40 coins, ...".
    if (const auto window = line.find(": quests window from its button: claimed "); window != std::string::npos) {
      const auto end = std::min(line.find("; skipped ", window), line.find("; coins ", window));
      std::string rest = line.substr(window, end - window);
      for (auto quote = rest.find("\" "); quote != std::string::npos; quote = rest.find("\" ", quote + 2)) {
        claimed += std::stod(rest.substr(quote + 2));
      }
      continue;
    }
    const auto at = line.find(" claimed: ");
    if (at == std::string::npos) continue;
    // The daily reward's coins count towards the balance, not as a level's claim.
    if (line.rfind("level ", 0) == 0) ++claims;
    claimed += std::stod(line.substr(at + 10));
    if (const auto gift = line.find("; gift: "); gift != std::string::npos) {
      std::string rest = line.substr(gift + 8, line.find("; quests: ", gift) - gift - 8);
      while (!rest.empty()) {
        const auto comma = rest.find(", ");
        const std::string item = rest.substr(0, comma);
        if (item.size() > 6 && item.compare(item.size() - 6, 6, " coins") == 0) claimed += std::stod(item);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 2);
      }
    }
    // Coin packs and offers bought between levels: "purchases: <pack> granted (+1000 coins)".
    for (auto pack = line.find(" granted (+"); pack != std::string::npos; pack = line.find(" granted (+", pack + 1)) {
      claimed += std::stod(line.substr(pack + 11));
    }
  }
  EXPECT_EQ(claims, 10) << Joined(lines);
  EXPECT_GE(bot.Totals().windowsShown, 10);
  EXPECT_DOUBLE_EQ(zindle::content::CoinsHeld(), start + claimed);
  const std::optional<double> saved = zindle::content::SavedBalance("coins");
  ASSERT_TRUE(saved.has_value());
  EXPECT_DOUBLE_EQ(*saved, zindle::content::CoinsHeld());
}

}  // namespace
