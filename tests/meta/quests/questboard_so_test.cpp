// The board record: its keys, the save requests of linked states, and the values a file may hold
// out of range.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/questboard_so.h"
#include "meta/rewards/currency_reward_instance.h"
#include "platform/engine/resources.h"
#include "platform/serialization/serializer.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;

// One board and one definition, "Goals", serve the tests. Quest states are saved with the asset
// name of their definition, so the dictionary filled in SetUp is what turns "Goals" back into a
// pointer on reading; a name missing from it cannot be resolved.
class QuestboardSOTest : public reward_test::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    goals = engine::Resources::RegisterAsset("Goals", std::make_unique<QuestDefScoreGoals>());
    dictionary.AddEntry(goals);
  }

  // Resets the board to its defaults before filling it, so a second Read in the same test starts
  // clean and does not mix with states from the first text.
  void Read(const std::string& text) {
    engine::json::ReadOptions options;
    options.dictionary = &dictionary;
    board.WriteDefaults();
    engine::json::PopulateText(text, board, options);
  }

  QuestDefScoreGoals* goals = nullptr;
  engine::json::AssetDictionary dictionary;
  QuestboardSO board;
};

TEST_F(QuestboardSOTest, TheBoardWritesItsStatesUnderTheirKeysAndReadsThemBack) {
  auto state = std::make_shared<QuestStateSO>(goals, 0.7f, 1.2f);
  state->SetCurrentCount(2);
  state->SetCompletionReward(std::make_shared<CurrencyRewardInstance>("coins", 35.0));
  board.AddQuest(state);
  board.SetMainQuest(std::make_shared<QuestStateSO>(goals, 1.0f, 1.0f));
  board.IncrementTimesCompleted(*goals);
  const std::string text = engine::json::SerializeText(board, false, &dictionary);
  // The text is compared as a whole, so the order of keys, 1.0 against 1 and null for an unset
  // reward or time are all part of the saved format.
  EXPECT_EQ(text,
            R"({"_mainQuest":{"q":"Goals","val":0,"new":true,"rewMod":1.0,"reqMod":1.0,"rew":null,"t_rec":null,"t_com":null},)"
            R"("_quests":[{"q":"Goals","val":2,"new":true,"rewMod":0.7,"reqMod":1.2,"rew":{"$type":"r_curr","clmd":false,"id":"coins","amt":35.0},"t_rec":null,"t_com":null}],)"
            R"("qc":{"Goals":1}})");

  // A fresh board is filled, so what is checked below can come from the text alone. The float
  // comparison is exact: 0.7f must survive being written as 0.7.
  QuestboardSO copy;
  engine::json::ReadOptions options;
  options.dictionary = &dictionary;
  engine::json::PopulateText(text, copy, options);
  ASSERT_EQ(copy.Quests().size(), 1u);
  EXPECT_EQ(copy.Quests()[0]->QuestType(), goals);
  EXPECT_EQ(copy.Quests()[0]->CurrentCount(), 2);
  EXPECT_EQ(copy.Quests()[0]->RewardMod(), 0.7f);
  EXPECT_EQ(copy.GetTimesCompleted(*goals), 1);
  EXPECT_NE(copy.MainQuest(), nullptr);
}

TEST_F(QuestboardSOTest, ALinkedStateMarksTheBoardForTheEndOfTheFrameUntilItLeaves) {
  auto state = std::make_shared<QuestStateSO>(goals, 1.0f, 1.0f);
  board.AddQuest(state);
  // Cleared after linking, so that the flag checked next is the work of SetCurrentCount on the
  // state and not of AddQuest.
  board.ClearDirty();
  state->SetCurrentCount(1);
  EXPECT_EQ(board.GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  board.RemoveQuest(state);
  // Cleared after the removal for the same reason: a mark seen below could then come just from the
  // state, which must no longer reach the board.
  board.ClearDirty();
  state->SetIsNew(false);
  EXPECT_EQ(board.GetDirtyFlag(), DirtyFlag::NoChange);

  auto main = std::make_shared<QuestStateSO>(goals, 1.0f, 1.0f);
  board.SetMainQuest(main);
  // Replacing the main state has to unlink the old one. The old state stays alive through the
  // local pointer, so it can still be changed and would mark the board if a link were left.
  board.SetMainQuest(std::make_shared<QuestStateSO>(goals, 1.0f, 1.0f));
  board.ClearDirty();
  main->SetCurrentCount(3);
  EXPECT_EQ(board.GetDirtyFlag(), DirtyFlag::NoChange) << "the replaced main state is unlinked";
}

TEST_F(QuestboardSOTest, OutOfRangeValuesKeepTheirBuiltInOnesAndUnknownDefinitionsAreDropped) {
  // Three entries, one survivor: "Gone" is not in the dictionary and the second entry is null. In
  // the third, val -3 becomes 0, and rewMod "NaN" and reqMod 0 become 1.0, while the valid
  // "new":false is kept, so one bad value does not discard its neighbours.
  Read(R"({"_quests":[{"q":"Gone","val":1},null,)"
       R"({"q":"Goals","val":-3,"rewMod":"NaN","reqMod":0,"new":false}],"qc":{"Goals":-1,"Other":4}})");
  board.InitializeLinks();
  ASSERT_EQ(board.Quests().size(), 1u);
  const QuestStateSO& state = *board.Quests()[0];
  EXPECT_EQ(state.CurrentCount(), 0);
  EXPECT_EQ(state.RewardMod(), 1.0f);
  EXPECT_EQ(state.RequiredCountMod(), 1.0f);
  EXPECT_FALSE(state.IsNew());
  // The count of -1 reads as 0. "Other" has no definition here, yet its count stays in the map,
  // unlike a state with an unknown definition.
  EXPECT_EQ(board.GetTimesCompleted(*goals), 0);
  ASSERT_TRUE(board.TimesCompletedMap());
  EXPECT_EQ(board.TimesCompletedMap()->count("Other"), 1u);

  // A reward of a kind this build does not know leaves the state without one; it is made again.
  Read(R"({"_quests":[{"q":"Goals","val":1,"rew":{"$type":"r_future","x":1}}]})");
  ASSERT_EQ(board.Quests().size(), 1u);
  EXPECT_EQ(board.Quests()[0]->CurrentCount(), 1);
  EXPECT_EQ(board.Quests()[0]->CompletionReward(), nullptr);
}

}  // namespace
