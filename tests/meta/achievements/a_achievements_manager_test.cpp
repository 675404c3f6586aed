/*
 * Drives the achievements manager through whole rounds of checking, unlocking, claiming and
 * restoring. Each test starts a manager from a definitions text, moves the shared counter its
 * requirements read, runs a check and compares the manager's answers, its signals and the saved
 * "_ach" states. Stopping one manager and starting another over the same definitions shows what
 * survives in the file. The counter is static, so the fixture sets it to zero before and after
 * each test.
 */
#include "meta/achievements/a_achievements_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/saving/storage_settings.h"
#include "meta/achievements/leveled_achievement.h"
#include "platform/engine/game_object.h"
#include "tests/meta/achievements/achievement_test_support.h"
#include "tests/support/loaded_save_data.h"

namespace {

using achievement_test::Counter;
using achievement_test::Level;
using achievement_test::Leveled;
using achievement_test::TestAchievementsManager;
using zindle::achievements::AAchievement;
using zindle::achievements::AchievementGroup;
using zindle::achievements::AchievementState;
using zindle::achievements::AchievementStatesSO;
using zindle::achievements::CustomAchievementGroup;
using zindle::achievements::IAchievementGroup;
using zindle::achievements::LeveledAchievement;

class AchievementsManagerTest : public test_support::LoadedSaveDataTest {
 protected:
  // The types are registered before a manager starts, because its definitions name their classes
  // by "$type".
  void SetUp() override {
    test_support::LoadedSaveDataTest::SetUp();
    achievement_test::RegisterTypes();
    Counter() = 0;
  }
  void TearDown() override {
    Counter() = 0;
    test_support::LoadedSaveDataTest::TearDown();
  }

  // A started manager over these achievements (a list of definitions joined by commas).
  TestAchievementsManager* Start(const std::string& achievements, std::vector<CustomAchievementGroup*> custom = {}) {
    auto* go = engine::GameObject::Create("achievements");
    // The object stays inactive while the component is filled in, so activating it finds the
    // definitions and custom groups already set.
    go->SetActive(false);
    auto* manager = go->AddComponent<TestAchievementsManager>();
    manager->MoveUnderGlobalManager = false;
    manager->Definitions = R"({"Achievements":[)" + achievements + "]}";
    for (CustomAchievementGroup* group : custom) manager->CustomGroups.emplace_back(group);
    go->SetActive(true);
    Frame();
    return manager;
  }
  // Gives the destruction a frame to finish before the test reads on or starts a second manager.
  void Stop(TestAchievementsManager* manager) {
    engine::Destroy(manager->GetGameObject());
    Frame();
  }

  // What "_ach" holds, read as the framework reads it.
  std::vector<AchievementState> SavedStates() {
    // A new storage for each call reads the file itself and not the manager's memory. States that
    // were not set come back as an empty list.
    zindle::JSDataStorage<AchievementStatesSO> storage("_ach", zindle::StorageSettings::Current()->KeyWord("_ach"), false);
    return storage.Data()->States.value_or(std::vector<AchievementState>{});
  }
};

// The goals need 3 and the coins 10, so a counter of 2 unlocks nothing and 3 unlocks the goals
// alone.
TEST_F(AchievementsManagerTest, AGroupCheckUnlocksWhatHoldsAndTheStatesRoundTripThroughTheFile) {
  const std::string achievements = Leveled("goals", "LevelEndGroup", Level(3, "and-goals")) + "," +
                                   Leveled("coins", "LevelEndGroup", Level(10));
  TestAchievementsManager* manager = Start(achievements);
  ASSERT_EQ(zindle::AGame::Service<zindle::achievements::AAchievementsManager>(), manager);
  std::vector<std::string> unlocked;
  manager->UnlockedSignal().Connect(this, 1, [&](AAchievement& a) { unlocked.push_back(a.ID()); });
  std::vector<std::string> progressed;
  manager->ProgressCheckSignal().Connect(this, 2, [&](AAchievement& a) { progressed.push_back(a.ID()); });

  Counter() = 2;
  EXPECT_EQ(manager->DoOnLevelEndAchievementsCheck(), 0);
  // A check that unlocks nothing leaves no state file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "_ach.dat"));
  Counter() = 3;
  EXPECT_EQ(manager->DoOnLevelEndAchievementsCheck(), 1);
  EXPECT_EQ(unlocked, std::vector<std::string>{"goals_1"});
  // Each check reports both members of the group, whether or not they unlock: two checks of two
  // achievements give four entries.
  EXPECT_EQ(progressed, (std::vector<std::string>{"goals_1", "coins_1", "goals_1", "coins_1"}));

  AAchievement* goals = manager->GetAchievement("goals_1");
  ASSERT_NE(goals, nullptr);
  EXPECT_EQ(manager->GetAchWithAndroidID("and-goals"), goals);
  // With its single level unlocked, the achievement has nothing left to check and is out of its
  // groups, even though its reward is still unclaimed.
  EXPECT_FALSE(manager->IsInGroup(*goals, AchievementGroup::LevelEndGroup()));
  EXPECT_FALSE(manager->IsInGroup(*goals, AchievementGroup::AllLocked()));
  EXPECT_TRUE(goals->Groups().empty());
  EXPECT_EQ(manager->UnlockedAchievements(), std::vector<AAchievement*>{goals});
  EXPECT_TRUE(manager->IsAchievementUnclaimed());
  // A state holds the ID, then unlocked, then claimed. Claiming below changes only the last of
  // them.
  EXPECT_EQ(SavedStates(), (std::vector<AchievementState>{{"goals_1", true, false}}));

  manager->SetAchievementClaimedState("goals_1", true);
  EXPECT_FALSE(manager->IsAchievementUnclaimed());
  EXPECT_EQ(SavedStates(), (std::vector<AchievementState>{{"goals_1", true, true}}));
  Stop(manager);

  // Back at zero, the counter cannot meet the target of 3, so an unlocked "goals_1" can only have
  // come from the file.
  Counter() = 0;
  TestAchievementsManager* again = Start(achievements);
  AAchievement* restored = again->GetAchievement("goals_1");
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(restored->Unlocked());
  EXPECT_TRUE(again->GetAchievementClaimedState("goals_1"));
  EXPECT_FALSE(again->IsInGroup(*restored, AchievementGroup::LevelEndGroup()));
  AAchievement* coins = again->GetAchievement("coins_1");
  EXPECT_FALSE(coins->Unlocked());
  EXPECT_TRUE(again->IsInGroup(*coins, AchievementGroup::LevelEndGroup()));
  EXPECT_TRUE(again->IsInGroup(*coins, AchievementGroup::All()));
}

// Of 60 calls, each one checks the every-frame group, every 15th the second group (60 / 15 = 4)
// and the 60th the last. The 15-frame group counts its four checks although no achievement here
// belongs to it.
TEST_F(AchievementsManagerTest, FrameChecksRunTheirGroupsEveryFrameAndEvery15thAnd60thFrame) {
  TestAchievementsManager* manager =
      Start(Leveled("quick", "LevelEachFrameGroup", Level(100)) + "," + Leveled("slow", "Level60FramesGroup", Level(1)));
  std::map<std::string, int> checks;
  manager->CheckedSignal().Connect(this, 1, [&](const IAchievementGroup& g) { ++checks[g.ID()]; });
  for (int i = 0; i < 60; ++i) manager->DoEnterFrameCheck();
  EXPECT_EQ(checks, (std::map<std::string, int>{
                        {"Level15FramesGroup", 4}, {"Level60FramesGroup", 1}, {"LevelEachFrameGroup", 60}}));
  EXPECT_FALSE(manager->GetAchievement("slow_1")->Unlocked()) << "the counter was 0 at the 60th frame";

  // The every-frame group is checked only while it holds an achievement.
  Counter() = 100;
  checks.clear();
  for (int i = 0; i < 60; ++i) manager->DoEnterFrameCheck();
  // The counter of 100 unlocks "quick" on the first call. That empties the group, so the other 59
  // calls pass it by.
  EXPECT_EQ(checks["LevelEachFrameGroup"], 1);
  EXPECT_TRUE(manager->GetAchievement("quick_1")->Unlocked());
  EXPECT_TRUE(manager->GetAchievement("slow_1")->Unlocked());
  // The states stand in the order of unlocking: "quick" at the first call of this round, "slow"
  // only at the 60th.
  EXPECT_EQ(SavedStates(), (std::vector<AchievementState>{{"quick_1", true, false}, {"slow_1", true, false}}));
}

// A counter of 3 meets all three levels from the start, yet a check unlocks one level at most, and
// the next level has its turn only after the claim.
TEST_F(AchievementsManagerTest, ALeveledAchievementStaysInItsGroupsUntilItsLastLevelIsUnlocked) {
  TestAchievementsManager* manager = Start(Leveled("X", "LevelEndGroup", Level(1) + "," + Level(2) + "," + Level(3)));
  // The pointer stays good across the levels: it is one object whose ID changes from "X_1" to
  // "X_3" as the claims move it on.
  auto* x = dynamic_cast<LeveledAchievement*>(manager->GetAchievement("X_1"));
  ASSERT_NE(x, nullptr);
  Counter() = 3;
  EXPECT_EQ(manager->DoOnLevelEndAchievementsCheck(), 1);
  EXPECT_TRUE(manager->IsInGroup(*x, AchievementGroup::LevelEndGroup()));
  EXPECT_EQ(manager->DoOnLevelEndAchievementsCheck(), 0) << "an unclaimed level is not checked again";

  manager->SetAchievementClaimedState("X_1", true);
  EXPECT_EQ(x->ID(), "X_2");
  EXPECT_TRUE(manager->IsInGroup(*x, AchievementGroup::LevelEndGroup()));
  EXPECT_EQ(manager->DoOnLevelEndAchievementsCheck(), 1);
  manager->SetAchievementClaimedState("X_2", true);
  EXPECT_EQ(manager->DoOnLevelEndAchievementsCheck(), 1);
  EXPECT_EQ(x->ID(), "X_3");
  // Unlocking the last level is enough to leave the groups; its claim is not awaited.
  EXPECT_FALSE(manager->IsInGroup(*x, AchievementGroup::LevelEndGroup()));
  EXPECT_FALSE(manager->IsInGroup(*x, AchievementGroup::All()));
  // One entry for the achievement, although three of its levels were unlocked.
  EXPECT_EQ(manager->JustUnlocked(), std::vector<AAchievement*>{x});
  EXPECT_EQ(SavedStates(),
            (std::vector<AchievementState>{{"X_1", true, true}, {"X_2", true, true}, {"X_3", true, false}}));
}

// The counter stays at 0 here, so the levels are unlocked by ID and not by a check. On restoring,
// the claimed "X_1" has to make level 2 current first; otherwise the saved "X_2" would find no
// achievement answering to that ID.
TEST_F(AchievementsManagerTest, RestoringAClaimedLevelMovesOnSoTheNextStateMatchesTheNextLevel) {
  const std::string x = Leveled("X", "LevelEndGroup", Level(1) + "," + Level(2) + "," + Level(3));
  TestAchievementsManager* first = Start(x);
  first->UnlockAchievement("X_1", false);
  first->SetAchievementClaimedState("X_1", true);
  first->UnlockAchievement("X_2", false);
  EXPECT_EQ(SavedStates(), (std::vector<AchievementState>{{"X_1", true, true}, {"X_2", true, false}}));
  Stop(first);

  TestAchievementsManager* manager = Start(x);
  auto* restored = dynamic_cast<LeveledAchievement*>(manager->GetAchievement("X_2"));
  ASSERT_NE(restored, nullptr);
  EXPECT_TRUE(restored->AchievementLevels[0].Claimed());
  EXPECT_TRUE(restored->AchievementLevels[1].Unlocked());
  EXPECT_TRUE(restored->IsClaimable());
  EXPECT_TRUE(manager->IsAchievementUnclaimed());
  // Level 3 is still locked, so the restored achievement keeps its place in the group.
  EXPECT_TRUE(manager->IsInGroup(*restored, AchievementGroup::LevelEndGroup()));
}

// Unlocking takes an achievement out of the very group being checked. The exact list of visits
// shows that this neither skips a neighbour nor visits one twice.
TEST_F(AchievementsManagerTest, OneCheckUnlockingSeveralVisitsEachOnce) {
  TestAchievementsManager* manager =
      Start(Leveled("a", "All", Level(1)) + "," + Leveled("b", "All", Level(1)) + "," + Leveled("c", "All", Level(1)));
  std::vector<std::string> progressed;
  manager->ProgressCheckSignal().Connect(this, 1, [&](AAchievement& a) { progressed.push_back(a.ID()); });
  Counter() = 1;
  EXPECT_EQ(manager->CheckAchievements(), 3);
  EXPECT_EQ(progressed, (std::vector<std::string>{"a_1", "b_1", "c_1"}));
  EXPECT_TRUE(manager->TryGetAchievementGroup(AchievementGroup::AllLocked())->empty());
}

// An unknown group name stays in the achievement's own list, followed by the two groups it joins
// anyway. Unknown IDs give null or false and write no file.
TEST_F(AchievementsManagerTest, UnknownIdsAndGroupsChangeNothing) {
  engine::ScopedLogCapture log;
  TestAchievementsManager* manager = Start(Leveled("a", "NoSuchGroup", Level(1)));
  AAchievement* a = manager->GetAchievement("a_1");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Groups(), (std::vector<std::string>{"NoSuchGroup", "All", "AllLocked"}));

  manager->UnlockAchievement("b_1");
  manager->SetAchievementClaimedState("b_1", true);
  EXPECT_FALSE(manager->GetAchievementClaimedState("b_1"));
  EXPECT_EQ(manager->GetAchievement("b_1"), nullptr);
  EXPECT_EQ(manager->GetAchWithWebID("nothing"), nullptr);
  EXPECT_TRUE(manager->UnlockedAchievements().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "_ach.dat"));

  // Checking an unknown group quietly counts 0, while adding to one is logged.
  EXPECT_EQ(manager->CheckAchievements(AchievementGroup("NoSuchGroup")), 0);
  manager->AddToGroup(*a, AchievementGroup("NoSuchGroup"));
  EXPECT_TRUE(log.Contains("[AAchievementsManager] AddToGroup() - unknown group \"NoSuchGroup\""));
}

// The group is found under the name it was constructed with, and it counts among the eight known
// ones.
TEST_F(AchievementsManagerTest, ACustomGroupIsKnownByItsAssetNameAndChecksThroughTheService) {
  CustomAchievementGroup bonus("BonusGroup");
  TestAchievementsManager* manager = Start(Leveled("a", "BonusGroup", Level(2)), {&bonus});
  const auto& known = zindle::achievements::AAchievementsManager::GroupById();
  EXPECT_EQ(known.size(), 8u);
  EXPECT_EQ(known.count("BonusGroup"), 1u);
  AAchievement* a = manager->GetAchievement("a_1");
  EXPECT_TRUE(manager->IsInGroup(*a, bonus));
  // Check is given no manager; it reaches the running one by itself. The target is 2, so it counts
  // 0 at first and 1 once the counter is there.
  EXPECT_EQ(bonus.Check(), 0);
  Counter() = 2;
  EXPECT_EQ(bonus.Check(), 1);
  EXPECT_TRUE(a->Unlocked());
}

TEST_F(AchievementsManagerTest, AnUnreadableStateFileIsSetAsideAndRestoresNothing) {
  {
    // The inner block closes the stream, so the text is on disk before the manager reads it.
    std::ofstream out(dir / "_ach.dat");
    out << "not from this device";
  }
  // A target of 0 already holds at a counter of 0. The achievement still being locked shows that
  // starting up runs no check and that the bad file restored nothing.
  TestAchievementsManager* manager = Start(Leveled("a", "All", Level(0)));
  EXPECT_FALSE(manager->GetAchievement("a_1")->Unlocked());
  EXPECT_TRUE(std::filesystem::exists(dir / "_ach.bkp"));
  // The old file has moved to "_ach.bkp", and this unlock writes a new one that reads back
  // normally.
  EXPECT_EQ(manager->CheckAchievements(), 1);
  EXPECT_EQ(SavedStates(), (std::vector<AchievementState>{{"a_1", true, false}}));
}

}  // namespace
