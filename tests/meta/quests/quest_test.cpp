// Quests and their definitions: the modifiers by level with the random offsets, the required
// count's rounding, the order of the events on the completing increment, claiming and cancelling,
// and the definitions that count goals, claimed quests and watched videos.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gameplay/events/event_goal_scored.h"
#include "gameplay/root/zindle_game.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_def_watch_videos.h"
#include "meta/quests/quest_events.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "tests/interface/buttons/fake_ads.h"
#include "tests/support/reward_test_support.h"

namespace {

using namespace zindle;

// Drives quests from creation to claim, cancel or termination and checks counts, payments and
// event order. Define registers a definition, Running puts a quest with known modifiers over it
// and initialises it, and progress then comes from a bus event, the definition's signal or a
// direct count. The bus handlers append what they receive to one list of texts, so a single
// comparison covers both content and order. Several quests may share a definition, which stays
// initialised while any of them holds it.
class QuestTest : public reward_test::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    bus = ZindleGame::EventAggregator();
    bus->Register<EventQuestProgress>(EventHandler<EventQuestProgress>(this, engine::SlotId{1}, [this](EventQuestProgress& e) {
      events.push_back("progress " + std::to_string(e.ProgressBefore) + "->" + std::to_string(e.ProgressAfter));
    }));
    bus->Register<EventQuestCompleted>(EventHandler<EventQuestCompleted>(this, engine::SlotId{2}, [this](EventQuestCompleted&) {
      events.push_back("completed");
    }));
    bus->Register<EventQuestClaimed>(EventHandler<EventQuestClaimed>(this, engine::SlotId{3}, [this](EventQuestClaimed& e) {
      // A claim with multiplier 2 is recorded as "claimed doubled QuestsButton", and one with
      // multiplier 1 has no such mark.
      events.push_back(std::string("claimed ") + (e.IsDoubled ? "doubled " : "") + e.Source);
    }));
    bus->Register<EventQuestCanceled>(EventHandler<EventQuestCanceled>(this, engine::SlotId{4}, [this](EventQuestCanceled& e) {
      events.push_back(std::string("canceled ") + ToString(e.QuestCancelSource));
    }));
  }

  // Ownership moves to the resource registry, so the returned pointer is only borrowed. Modifiers
  // are off by default, which keeps a quest created without a state at the plain count and reward.
  template <class TDef = QuestDefScoreGoals>
  TDef* Define(const std::string& name, int count, double coins = 40.0, bool allowMod = false) {
    auto definition = std::make_unique<TDef>();
    definition->RequiredCount = count;
    definition->AllowMod = allowMod;
    definition->CompletionReward = std::make_shared<ZindleCurrencyRewardDefinition>("coins", coins);
    return engine::Resources::RegisterAsset(name, std::move(definition));
  }

  // A quest over a state with these modifiers, initialised.
  static std::shared_ptr<Quest> Running(AQuestDefinition* definition, float rewardMod = 1.0f, float requiredMod = 1.0f) {
    // Handing over a ready state fixes both modifiers, so tests built on this do not depend on
    // random draws.
    auto quest = Quest::Create(definition, std::make_shared<QuestStateSO>(definition, rewardMod, requiredMod));
    EXPECT_TRUE(quest->Initialize());
    return quest;
  }

  void Goal() { bus->Trigger(EventGoalScored(0, nullptr)); }

  EventAggregator* bus = nullptr;
  std::vector<std::string> events;
};

// The modifier is 0.5 plus 0.5 for each full ten of the level index: index 29 has two full tens
// and gives 1.5. A cap of 0 means no cap; with a cap of 15, index 40 gives the same 1.0 as index
// 13.
TEST_F(QuestTest, TheLevelModifierGrowsByAHalfEveryTenLevelsUpToTheCap) {
  struct Case {
    int cap;
    int levelIndex;
    float mod;
  };
  const Case cases[] = {
      {0, 0, 0.5f},  {0, 9, 0.5f},  {0, 10, 1.0f}, {0, 19, 1.0f}, {0, 20, 1.5f}, {0, 29, 1.5f},
      {0, 30, 2.0f}, {5, 0, 0.5f},  {5, 40, 0.5f}, {15, 13, 1.0f}, {15, 40, 1.0f},
      // The debug tools' parked index counts as the first level.
      {0, -1, 0.5f},
  };
  QuestDefScoreGoals definition;
  for (const Case& c : cases) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + ", index " + std::to_string(c.levelIndex));
    definition.CapModAtLevel = c.cap;
    EXPECT_EQ(Quest::GetLevelModAt(definition, c.levelIndex), c.mod);
  }
}

// Halves go to the even neighbour: 0.5 x 5 is 2.5 and gives 2, while 0.5 x 7 is 3.5 and gives 4.
// The minimum of 1 is applied after rounding, so even a count of 0 requires 1.
TEST_F(QuestTest, TheRequiredCountRoundsInSinglePrecisionWithHalvesToEvenAndIsAtLeastOne) {
  struct Case {
    float mod;
    int count;
    int required;
  };
  const Case cases[] = {
      {0.5f, 3, 2}, {0.5f, 5, 2}, {0.3f, 3, 1}, {0.7f, 3, 2}, {0.9f, 3, 3}, {1.2f, 3, 4}, {1.5f, 3, 4},
      {0.5f, 7, 4},  // 3.5 -> 4
      {0.3f, 1, 1}, {0.5f, 1, 1},  // would round to 0
      {0.9f, 1, 1}, {0.5f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mod) + " x " + std::to_string(c.count));
    EXPECT_EQ(Quest::ComputeRequiredCount(c.mod, c.count), c.required);
  }
}

TEST_F(QuestTest, ANewQuestDrawsTwoOffsetsFromTheTableOnTopOfTheLevelModifier) {
  auto* definition = Define("Goals", 3, 40.0, true);
  // A fixed seed makes the 200 draws repeatable, and that many are enough for each offset to turn
  // up in both sets.
  engine::Random::InitState(7);
  std::set<float> rewardMods;
  std::set<float> requiredMods;
  bool differed = false;
  for (int i = 0; i < 200; ++i) {
    auto quest = Quest::Create(definition);
    rewardMods.insert(quest->State()->RewardMod());
    requiredMods.insert(quest->State()->RequiredCountMod());
    // The two sets would also match if one draw served both modifiers; only a quest whose
    // modifiers differ shows that there are two.
    differed = differed || quest->State()->RewardMod() != quest->State()->RequiredCountMod();
    EXPECT_TRUE(quest->State()->IsNew());
    EXPECT_EQ(quest->CurrentCount(), 0);
  }
  // No campaign: level index 0, modifier 0.5.
  const std::set<float> expected = {0.5f + 0.0f, 0.5f - 0.2f, 0.5f + 0.2f, 0.5f + 0.4f};
  EXPECT_EQ(rewardMods, expected);
  EXPECT_EQ(requiredMods, expected);
  EXPECT_TRUE(differed) << "the two draws are independent";

  // With modifiers off, neither the level nor an offset applies: both modifiers are 1 and the
  // count of 3 stays 3.
  definition->AllowMod = false;
  auto fixed = Quest::Create(definition);
  EXPECT_EQ(fixed->State()->RewardMod(), 1.0f);
  EXPECT_EQ(fixed->State()->RequiredCountMod(), 1.0f);
  EXPECT_EQ(fixed->RequiredCount(), 3);
}

TEST_F(QuestTest, TheCompletingIncrementRaisesCompletedBeforeProgressAndLaterOnesAreIgnored) {
  auto* definition = Define("Goals", 3);
  auto quest = Running(definition);
  int changes = 0;
  quest->SignalStateChanged.Connect(this, [&] { events.push_back("changed " + std::to_string(++changes)); });
  // Setting the count directly raises no event and no change signal here, so the recorded list
  // starts with the increment below.
  quest->SetCurrentCount(2);
  // From 2, an increment of 5 stops at the required 3 instead of reaching 7, and progress is
  // reported as 2->3.
  definition->IncrementSignal.Emit(5);
  EXPECT_EQ(quest->CurrentCount(), 3);
  EXPECT_TRUE(quest->IsClaimable());
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "progress 2->3", "changed 1"}));
  definition->IncrementSignal.Emit(1);
  EXPECT_EQ(quest->CurrentCount(), 3);
  EXPECT_EQ(events.size(), 3u);
}

// A count of 1 scaled by 0.5 rounds to 0. Without the minimum of 1, a quest at count 0 would
// already meet its requirement and could be claimed for nothing.
TEST_F(QuestTest, AQuestWhoseCountWouldRoundToZeroIsNotCompleteBeforeAnythingIsCounted) {
  auto* definition = Define("OneGoal", 1);
  auto quest = Running(definition, 1.0f, 0.5f);
  EXPECT_EQ(quest->RequiredCount(), 1);
  EXPECT_FALSE(quest->IsClaimable());
  EXPECT_EQ(quest->CurrentProgress(), 0.0f);
  quest->Claim(1, "QuestsButton");
  EXPECT_TRUE(Services().credits.empty());
  Goal();
  EXPECT_TRUE(quest->IsClaimable());
  EXPECT_EQ(quest->CurrentProgress(), 1.0f);
}

TEST_F(QuestTest, AClaimPaysTheScaledRewardTimesTheMultiplierOnce) {
  auto* definition = Define("Goals", 1, 40.0);
  auto doubled = Running(definition);
  doubled->SetCurrentCount(1);
  doubled->Claim(2, "QuestsButton");
  // The repeated claim must neither pay nor raise an event: 40 x 2 is credited once, and the list
  // below holds one doubled entry.
  doubled->Claim(2, "QuestsButton");
  EXPECT_EQ(Services().Credited("coins"), 80.0);
  EXPECT_TRUE(doubled->GetCompletionReward()->IsClaimed());

  auto single = Running(definition);
  single->SetCurrentCount(1);
  single->Claim(1, "CompletionPopupNotif");
  // The credits are a running total: 80 from the doubled claim plus 40 from this one.
  EXPECT_EQ(Services().Credited("coins"), 120.0);
  EXPECT_EQ(events, (std::vector<std::string>{"claimed doubled QuestsButton", "claimed CompletionPopupNotif"}));

  // The reward modifier scales a currency reward, widened from single precision and not rounded.
  auto scaled = Running(Define("Fifty", 1, 50.0), 0.7f);
  auto* coins = dynamic_cast<CurrencyRewardInstance*>(scaled->GetCompletionReward().get());
  ASSERT_NE(coins, nullptr);
  // In single precision 0.7 is slightly below 0.7, so the widened product falls just short of 35.
  // An amount computed in double precision or rounded would fail these two checks.
  EXPECT_EQ(coins->Amount, 50.0 * static_cast<double>(0.7f));
  EXPECT_NE(coins->Amount, 35.0);
  EXPECT_EQ(scaled->GetCompletionReward().get(), coins) << "made once, kept in the state";
}

// The refused claim leaves no trace in the events, so the cancel is the only entry. Cancelling
// also releases the definition, and as this quest was its only holder, the definition is no longer
// initialised.
TEST_F(QuestTest, AnIncompleteQuestCannotBeClaimedAndACancelledOneStopsCounting) {
  auto* definition = Define("Goals", 3);
  auto quest = Running(definition);
  quest->Claim(1, "QuestsButton");
  EXPECT_TRUE(Services().credits.empty());
  quest->Cancel(QuestCancelSourceType::User);
  Goal();
  EXPECT_EQ(quest->CurrentCount(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"canceled User"}));
  EXPECT_FALSE(definition->IsInitialized());
}

TEST_F(QuestTest, ClaimingOneQuestOfADefinitionLeavesTheOthersCounting) {
  auto* definition = Define("Goals", 3);
  auto first = Running(definition);
  auto second = Running(definition);
  auto third = Running(definition);
  first->SetCurrentCount(3);
  first->Claim(1, "QuestsButton");
  second->Cancel(QuestCancelSourceType::User);
  // The claim and the cancel have each released their hold, taking three holders down to one. The
  // goal must still reach the third quest, so the definition may stop listening only when its last
  // holder leaves.
  Goal();
  EXPECT_EQ(third->CurrentCount(), 1);
  EXPECT_EQ(definition->Holders(), 1);
  // Terminating twice lets go of the definition once.
  third->Terminate();
  third->Terminate();
  EXPECT_FALSE(definition->IsInitialized());
  Goal();
  EXPECT_EQ(third->CurrentCount(), 1);
}

TEST_F(QuestTest, AQuestDroppedWithoutTerminatingLetsGoOfItsDefinition) {
  auto* definition = Define("Goals", 3);
  auto kept = Running(definition);
  // The returned pointer is not kept, so the quest is destroyed at the end of this statement, and
  // its destruction must give back the hold that Initialize took.
  Running(definition);  // dropped at once
  EXPECT_EQ(definition->Holders(), 1);
  Goal();
  EXPECT_EQ(kept->CurrentCount(), 1);
}

TEST_F(QuestTest, ADefinitionThatGoesWhileHeldLeavesNothingBehindOnTheBus) {
  // The test owns this definition instead of registering it, so that it can destroy it while a
  // quest still holds it.
  auto definition = std::make_unique<QuestDefScoreGoals>();
  definition->RequiredCount = 3;
  auto quest = Running(definition.get());
  // From here the quest must see a null definition, the goal must find no handler left from the
  // destroyed object, and Terminate must cope with having nothing to release.
  definition.reset();
  Goal();
  EXPECT_EQ(quest->CurrentCount(), 0);
  EXPECT_EQ(quest->Definition(), nullptr);
  quest->Terminate();
}

TEST_F(QuestTest, ACompleteQuestsQuestCountsOtherClaimsButNotItsOwn) {
  auto* goals = Define("Goals", 1);
  auto* claims = Define<QuestDefCompleteQuests>("Claims", 2);
  auto main = Running(claims);
  // Each round makes a fresh one-goal quest, completes it and claims it, so the two claims bring
  // the main quest to its required 2.
  for (int i = 0; i < 2; ++i) {
    auto quest = Running(goals);
    Goal();
    quest->Claim(1, "QuestsButton");
  }
  EXPECT_TRUE(main->IsClaimable());
  main->Claim(1, "QuestsButton");
  // Started on the same definition right after the main quest's own claim, the next quest must
  // begin at 0 and not inherit that claim.
  auto next = Running(claims);
  EXPECT_EQ(next->CurrentCount(), 0);
}

TEST_F(QuestTest, AWatchVideosQuestCountsOnlyVideosWatchedToTheEnd) {
  auto* ads = fakeads::FakeAds::Register();
  auto* definition = Define<QuestDefWatchVideos>("Videos", 3);
  auto quest = Running(definition);
  // The flag says whether the video was watched to the end. This one was not and adds nothing; the
  // next two count whatever their placement, even with none given, which makes 2.
  ads->Finish(std::string("quest"), false);
  ads->Finish(std::nullopt, true);
  ads->Finish(std::string("other"), true);
  EXPECT_EQ(quest->CurrentCount(), 2);
  quest->Terminate();
  // The quest stands at 2 of 3, so only the termination can keep this finished video from being
  // counted.
  ads->Finish(std::nullopt, true);
  EXPECT_EQ(quest->CurrentCount(), 2);
  EXPECT_TRUE(definition->IsViable());
  EXPECT_TRUE(definition->HasWatchAdButton());
}

// Without a reward definition the quest still yields a currency reward, so a claim has something
// to pay. With a reward modifier of 0.5 the amount is 25.
TEST_F(QuestTest, ACompletionRewardThatCannotBeMadeFallsBackToTheDefaultReward) {
  auto* definition = Define("Goals", 1);
  definition->CompletionReward = nullptr;
  auto quest = Running(definition, 0.5f);
  auto* coins = dynamic_cast<CurrencyRewardInstance*>(quest->GetCompletionReward().get());
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->Amount, 25.0);
}

}  // namespace
