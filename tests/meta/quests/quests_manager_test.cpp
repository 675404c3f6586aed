// The quest board: locked below the unlock level, filled on the level change that reaches it,
// refilled without repeats, claims and cancels, and quests.dat restored by a second manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "meta/quests/a_event_based_quest_def.h"
#include "meta/quests/quests_manager.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "tests/interface/buttons/fake_ads.h"
#include "tests/support/loaded_save_data.h"
#include "tests/support/reward_test_support.h"
#include "tests/support/table_remote.h"

namespace {

using namespace zindle;

// The tests put the save data at a level, build a manager from a Config and step frames until it
// is loaded, then drive it with goal and level events or with claims and cancels on its quests.
// Several tests destroy the manager and build another in the same test; the second one finds the
// board that the first one saved in quests.dat, which is how restoring is checked.
class QuestsManagerTest : public test_support::LoadedSaveDataTest {
 protected:
  // Puts in place what a manager uses (remote values, reward types, reward services, adverts)
  // before a test builds one. The ten pool quests need 2 goals, First0 needs 1 and First1 needs 3;
  // the main quest needs one completed quest. The fixed seed makes the refill draws repeatable.
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    RemoteConfigFetcher::SetService(&remote);
    RegisterRewardJsonTypes();
    services = std::make_shared<reward_test::FakeRewardServices>();
    RewardServices::Install(services);
    ads = fakeads::FakeAds::Register();
    for (int i = 0; i < 10; ++i) pool.push_back(Define("Pool" + std::to_string(i), 2));
    main = Define<QuestDefCompleteQuests>("Main", 1);
    first = {Define("First0", 1), Define("First1", 3)};
    engine::Random::InitState(11);
  }

  // The remote service is a member of this fixture, so the fetcher must drop its pointer before
  // the fixture goes away. The reward types registered in SetUp are reset last, after the base
  // class has shut down.
  void TearDown() override {
    RewardServices::ResetClassState();
    RemoteConfigFetcher::SetService(nullptr);
    LoadedSaveDataTest::TearDown();
    engine::json::TypeRegistry::Reset();
  }

  // Registers a definition under the given name; it counts goals unless another type is asked for.
  // AllowMod is off so that tests can rely on the count as given: First1, defined with 3, is
  // claimable after three goals. Each definition rewards 40 coins.
  template <class TDef = QuestDefScoreGoals>
  TDef* Define(const std::string& name, int count) {
    auto definition = std::make_unique<TDef>();
    definition->RequiredCount = count;
    definition->AllowMod = false;
    definition->CompletionReward = std::make_shared<ZindleCurrencyRewardDefinition>("coins", 40.0);
    return engine::Resources::RegisterAsset(name, std::move(definition));
  }

  // The setup given to one manager. Tests pass a second Config with other lists to act as a later
  // build or to narrow a refill; fields left out mean no main quest and the default maximum.
  struct Config {
    std::vector<AQuestDefinition*> pool;
    std::vector<AQuestDefinition*> first;
    AQuestDefinition* main = nullptr;
    int max = QuestsManager::kDefaultMaxActiveQuestCount;
  };
  Config Standard() const { return {pool, first, main}; }

  // A manager on its own object, started on the next frame.
  QuestsManager* MakeManager(const Config& config) {
    auto* go = engine::GameObject::Create("quests");
    // The object stays inactive while the lists, the limit and the signal are set, so activation
    // at the end meets a complete manager. The signal is connected before that too, so that board
    // changes during loading are counted in boardChanges.
    go->SetActive(false);
    auto* m = go->AddComponent<QuestsManager>();
    m->RegInGlobalManager = true;
    for (auto* d : config.pool) m->QuestDefinitions.emplace_back(d);
    for (auto* d : config.first) m->FirstTimeQuests.emplace_back(d);
    m->MainQuestDefinition = config.main;
    m->MaxActiveQuestCountSetting = config.max;
    m->SignalOnQuestboardChanged.Connect(this, [this] { ++boardChanges; });
    go->SetActive(true);
    return m;
  }

  // The level is set after loading, so that the loaded data cannot replace it. No event is
  // triggered, so a manager finds this level in the save data, whereas LevelChanged also announces
  // it.
  void LoadAt(int levelIndex) {
    Load();
    SaveData::CampaignData()->SetCurrentCampaignLevelIndex(levelIndex);
  }

  // Loading takes a number of frames, so tests wait for the state and not for a fixed count. A
  // failed ASSERT leaves this helper alone: the calling test goes on.
  void StepUntilLoaded(QuestsManager* m) {
    ASSERT_TRUE(test_support::StepUntilInRealTime([&] { Frame(); }, [&] { return m->IsLoaded(); }));
  }
  // Needs the save data at or above the unlock level, which is 2 by default. A manager that is
  // loaded but still locked fails the check here, and is returned all the same.
  QuestsManager* ReadyManager(const Config& config) {
    QuestsManager* m = MakeManager(config);
    StepUntilLoaded(m);
    EXPECT_TRUE(m->IsReady());
    return m;
  }

  // Destroys the manager after the end of frame saved its board, and lets its storage finish.
  void DestroyManager(QuestsManager* m) {
    Frame();
    engine::Destroy(m->GetGameObject());
    Frame();
    // The next manager's changes are counted from zero.
    boardChanges = 0;
  }

  // Keeps the order of the board, so tests can check that restored quests stand before newly drawn
  // ones.
  static std::vector<std::string> Names(const QuestsManager& m) {
    std::vector<std::string> names;
    for (const auto& q : m.ActiveQuests()) names.push_back(q->Definition()->Name());
    return names;
  }
  static std::vector<int> Counts(const QuestsManager& m) {
    std::vector<int> counts;
    for (const auto& q : m.ActiveQuests()) counts.push_back(q->CurrentCount());
    return counts;
  }

  // Adds one to the unfinished goal quests on the board. The main quest does not react to it,
  // since it counts completed quests.
  void Goal() { ZindleGame::EventAggregator()->Trigger(EventGoalScored(0, nullptr)); }
  // Stores the level before announcing it, so a listener that reads the campaign data sees the
  // same index as the event carries.
  void LevelChanged(int index) {
    SaveData::CampaignData()->SetCurrentCampaignLevelIndex(index);
    ZindleGame::EventAggregator()->Trigger(EventLevelChanged(index, nullptr));
  }

  test_support::TableRemote remote;
  std::shared_ptr<reward_test::FakeRewardServices> services;
  fakeads::FakeAds* ads = nullptr;
  std::vector<AQuestDefinition*> pool;
  std::vector<AQuestDefinition*> first;
  AQuestDefinition* main = nullptr;
  int boardChanges = 0;
};

TEST_F(QuestsManagerTest, TheBoardStaysLockedBelowTheUnlockLevelAndFillsOnTheLevelChangeThatReachesIt) {
  LoadAt(0);
  QuestsManager* m = MakeManager(Standard());
  StepUntilLoaded(m);
  // One more frame after loading shows that the board is really locked and not just late.
  Frame();
  EXPECT_FALSE(m->IsReady());
  EXPECT_TRUE(m->ActiveQuests().empty());
  EXPECT_EQ(m->GetNumClaimableQuests(), 0);
  EXPECT_EQ(m->GetUnlockLevel(), 2);

  // Level 1 is the last one below the unlock level of 2, so the two calls test both sides of the
  // limit.
  LevelChanged(1);
  EXPECT_FALSE(m->IsReady());
  LevelChanged(2);
  ASSERT_TRUE(m->IsReady());
  EXPECT_EQ(boardChanges, 1);
  // The first-time quests, in list order, none of them new; no refill follows.
  EXPECT_EQ(Names(*m), (std::vector<std::string>{"First0", "First1"}));
  for (const auto& q : m->ActiveQuests()) EXPECT_FALSE(q->State()->IsNew());
  ASSERT_NE(m->ActiveMainQuest(), nullptr);
  EXPECT_EQ(m->ActiveMainQuest()->Definition(), main);
  EXPECT_TRUE(m->ActiveMainQuest()->State()->IsNew());
  // Counting from now on; a later level change changes nothing.
  Goal();
  EXPECT_EQ(Counts(*m), (std::vector<int>{1, 1}));
  // After one goal First0 stands at 1 of 1 and First1 at 1 of 3, so one quest can be claimed.
  EXPECT_EQ(m->GetNumClaimableQuests(), 1);
  LevelChanged(3);
  EXPECT_EQ(boardChanges, 1);
}

TEST_F(QuestsManagerTest, TheRemoteUnlockLevelReplacesTheDefaultOnlyWhenItIsALevelIndex) {
  struct Case {
    const char* value;
    int unlock;
  };
  // Spaces around a number are accepted and 0 is a valid level. Text, a negative number, a
  // fraction and an empty value all leave the default of 2.
  const Case cases[] = {{"3", 3}, {" 4 ", 4}, {"0", 0}, {"abc", 2}, {"-4", 2}, {"2.5", 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.value + "'");
    remote.values["quests_unlock_unit_level"] = c.value;
    QuestsManager* m = MakeManager(Standard());
    // Runs in the first pass, after the manager was made; later passes find the save data loaded
    // and the level still at 2.
    if (!SaveData::IsLoaded()) LoadAt(2);
    StepUntilLoaded(m);
    EXPECT_EQ(m->UnlockLvlIndex(), c.unlock);
    // At level 2, unlock levels 0 and 2 give a ready board, while 3 and 4 leave it loaded but
    // locked.
    EXPECT_EQ(m->IsReady(), c.unlock <= 2);
    DestroyManager(m);
  }
}

TEST_F(QuestsManagerTest, TheBoardWaitsForTheAdvertService) {
  // Removes the advert service that SetUp registered. Twenty frames pass without the manager
  // loading, and registering a new service is enough to let the same manager finish.
  engine::Destroy(ads->GetGameObject());
  LoadAt(2);
  QuestsManager* m = MakeManager(Standard());
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(m->IsLoaded());
  fakeads::FakeAds::Register();
  StepUntilLoaded(m);
  EXPECT_TRUE(m->IsReady());
}

TEST_F(QuestsManagerTest, ARefillDrawsDefinitionsNotYetOnTheBoardOneOccurrenceEach) {
  LoadAt(2);
  // With first-time quests the board starts at three and is not topped up, which leaves room for
  // the restart below to refill it.
  QuestsManager* m = ReadyManager({pool, {pool[0], pool[1], pool[2]}, main});
  ASSERT_EQ(m->ActiveQuests().size(), 3u);
  DestroyManager(m);

  // The second manager restores Pool0 to Pool2 and draws two more from the seven pool quests not
  // on the board, to reach five. The restored ones keep their places at the front.
  m = ReadyManager({pool, {pool[0], pool[1], pool[2]}, main});
  std::vector<std::string> names = Names(*m);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"Pool0", "Pool1", "Pool2"}));
  // Sorting puts equal names side by side, which is what adjacent_find needs to detect a repeat.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "no definition twice";
  DestroyManager(m);

  // A pool that names a definition twice may put it on the board twice, never more.
  AQuestDefinition* twice = pool[3];
  // Without the saved file the next manager has no board to restore and starts from its own
  // first-time quest.
  std::filesystem::remove(dir / "quests.dat");
  m = ReadyManager({{twice, twice, pool[4]}, {twice}, main, 3});
  DestroyManager(m);
  // The restored board holds Pool3 once, which uses up one of its two places in the pool. One
  // Pool3 and one Pool4 remain for the two free slots, so the sorted result is the same whatever
  // the order of the draw.
  m = ReadyManager({{twice, twice, pool[4]}, {twice}, main, 3});
  names = Names(*m);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Pool3", "Pool3", "Pool4"}));
}

TEST_F(QuestsManagerTest, ClaimsCountPerDefinitionAndRefillOrRenewTheBoard) {
  LoadAt(2);
  QuestsManager* m = ReadyManager({pool, {pool[0]}, main});
  ASSERT_EQ(m->ActiveQuests().size(), 1u);
  std::vector<int> readByAnalytics;
  auto* bus = ZindleGame::EventAggregator();
  // Reads the count from inside the claim event, at the moment a High listener sees it. The values
  // collected are checked at the end of the test.
  bus->Register<EventQuestClaimed>(EventHandler<EventQuestClaimed>(this, engine::SlotId{9}, [&](EventQuestClaimed& e) {
    readByAnalytics.push_back(m->GetNumTimesQuestCompleted(*e.Quest->Definition()));
  }), HandlerPriority::High);

  // An active quest claimed: counted, gone, replaced by up to five.
  std::shared_ptr<Quest> claimed = m->ActiveQuests().front();
  // Pool0 needs two goals before it can be claimed.
  Goal();
  Goal();
  claimed->Claim(1, "QuestsButton");
  EXPECT_EQ(m->GetNumTimesQuestCompleted(*pool[0]), 1);
  EXPECT_EQ(m->ActiveQuests().size(), 5u);
  // Searches for the Quest object and not for its definition, so a new quest drawn from the same
  // definition would not count as the claimed one.
  EXPECT_EQ(std::count(m->ActiveQuests().begin(), m->ActiveQuests().end(), claimed), 0);
  EXPECT_EQ(services->Credited("coins"), 40.0);

  // The main quest (complete one quest) is complete now: claimed, it is renewed and the board stays.
  const std::vector<std::shared_ptr<Quest>> before = m->ActiveQuests();
  // Holding the old main quest keeps it alive after it is replaced, so the comparison below cannot
  // be fooled by a new quest created at the same address.
  std::shared_ptr<Quest> oldMain = m->ActiveMainQuest();
  ASSERT_TRUE(oldMain->IsClaimable());
  oldMain->Claim(1, "QuestsButton");
  EXPECT_EQ(m->GetNumTimesQuestCompleted(*main), 1);
  EXPECT_NE(m->ActiveMainQuest(), oldMain);
  EXPECT_EQ(m->ActiveMainQuest()->CurrentCount(), 0) << "the claim that renewed it is not counted";
  EXPECT_EQ(m->ActiveQuests(), before);
  // The saved record must point at the renewed quest's state; otherwise a restart would bring back
  // the claimed one.
  EXPECT_EQ(m->Questboard()->MainQuest(), m->ActiveMainQuest()->State());

  // A cancel: replaced, not counted.
  std::shared_ptr<Quest> cancelled = m->ActiveQuests()[1];
  const AQuestDefinition* cancelledDefinition = cancelled->Definition();
  // Compared with the count from before the cancel and not with 0, because the drawn definition
  // may be one that was claimed earlier in this test.
  const int claimsBefore = m->GetNumTimesQuestCompleted(*cancelledDefinition);
  cancelled->Cancel(QuestCancelSourceType::User);
  EXPECT_EQ(m->ActiveQuests().size(), 5u);
  EXPECT_EQ(std::count(m->ActiveQuests().begin(), m->ActiveQuests().end(), cancelled), 0);
  EXPECT_EQ(m->GetNumTimesQuestCompleted(*cancelledDefinition), claimsBefore);
  // The record must also have lost the cancelled state and gained its replacement, since it is
  // what gets saved.
  EXPECT_EQ(m->Questboard()->Quests().size(), 5u);

  // The High-priority listener read each count before the claim was added.
  EXPECT_EQ(readByAnalytics, (std::vector<int>{0, 0}));
}

TEST_F(QuestsManagerTest, TheClaimableCountAddsTheMainQuest) {
  LoadAt(2);
  // The empty pool prevents a refill, so the numbers are fixed. The first goal completes First0;
  // claiming it removes it and completes the main quest. The second goal brings Pool0 to 2 of 2,
  // so Pool0 and the main quest make two.
  QuestsManager* m = ReadyManager({{}, {first[0], pool[0]}, main});
  Goal();
  EXPECT_EQ(m->GetNumClaimableQuests(), 1);
  m->ActiveQuests().front()->Claim(1, "QuestsButton");
  Goal();
  EXPECT_EQ(m->GetNumClaimableQuests(), 2) << "the second quest and the main quest";
}

TEST_F(QuestsManagerTest, ASecondManagerRestoresTheBoardWithItsCountsFirstTimeQuestsIncluded) {
  LoadAt(2);
  QuestsManager* m = ReadyManager(Standard());
  Goal();
  Goal();
  // The quests drawn after this claim start at zero, so the goal that follows leaves them at 1
  // while First1 reaches 3. The board therefore holds different counts to restore.
  m->ActiveQuests().front()->Claim(1, "QuestsButton");  // First0, then refilled
  Goal();
  const std::vector<std::string> names = Names(*m);
  const std::vector<int> counts = Counts(*m);
  const int mainCount = m->ActiveMainQuest()->CurrentCount();
  ASSERT_EQ(names.front(), "First1") << "a first-time quest outside the refill pool";
  ASSERT_EQ(counts.front(), 3);
  DestroyManager(m);

  // The file is the storage's encrypted text.
  std::ifstream file(dir / "quests.dat", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  // These are the Base64 characters. Finding no other one means the file holds no JSON braces or
  // quotes, so the board was not written in the clear.
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);

  // First1 is not in the pool, so its saved state can be matched to a definition just through the
  // first-time list of this Config.
  m = ReadyManager(Standard());
  EXPECT_EQ(Names(*m), names);
  EXPECT_EQ(Counts(*m), counts);
  EXPECT_EQ(m->ActiveMainQuest()->CurrentCount(), mainCount);
  EXPECT_EQ(m->GetNumTimesQuestCompleted(*first[0]), 1);
  EXPECT_TRUE(m->ActiveQuests().front()->IsClaimable());
  // Counting goes on where it stopped.
  Goal();
  // The second quest was drawn in the refill and stood at 1 of 2. One more goal must reach it,
  // which shows that restored quests are listening again.
  EXPECT_EQ(m->ActiveQuests()[1]->CurrentCount(), counts[1] + 1);
}

TEST_F(QuestsManagerTest, AStateWhoseDefinitionIsGoneIsDroppedAndTheBoardRefilled) {
  LoadAt(2);
  QuestsManager* m = ReadyManager({pool, {pool[0], pool[1]}, main});
  DestroyManager(m);
  // A build without Pool0.
  m = ReadyManager({std::vector<AQuestDefinition*>(pool.begin() + 1, pool.end()), {}, main});
  const std::vector<std::string> names = Names(*m);
  ASSERT_EQ(names.size(), 5u);
  // Pool1 is restored and keeps the front place; the other four are drawn from the rest of the
  // pool. Pool0 had been saved too, but no list names it any more.
  EXPECT_EQ(names.front(), "Pool1");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Pool0"), 0);
}

TEST_F(QuestsManagerTest, ABoardLeftWithoutActiveQuestsStartsTheFirstTimeQuestsAgain) {
  LoadAt(2);
  QuestsManager* m = ReadyManager({{}, {first[0]}, main});
  Goal();
  // First0 is complete after one goal. Its claim empties the board and also completes the main
  // quest, which is why the main count is 1 after the restart.
  m->ActiveQuests().front()->Claim(1, "QuestsButton");
  EXPECT_TRUE(m->ActiveQuests().empty()) << "an empty pool leaves the board short";
  EXPECT_GE(boardChanges, 2);
  DestroyManager(m);

  m = ReadyManager({{}, {first[0]}, main});
  EXPECT_EQ(Names(*m), (std::vector<std::string>{"First0"}));
  // A count of 0 shows that First0 was started anew and not restored from its completed state.
  EXPECT_EQ(m->ActiveQuests().front()->CurrentCount(), 0);
  EXPECT_EQ(m->ActiveMainQuest()->CurrentCount(), 1) << "the main quest is kept";
}

TEST_F(QuestsManagerTest, AnEmptyPoolWithoutFirstTimeQuestsStillReadiesTheBoard) {
  LoadAt(2);
  QuestsManager* m = ReadyManager({{}, {}, main});
  EXPECT_TRUE(m->ActiveQuests().empty());
  EXPECT_NE(m->ActiveMainQuest(), nullptr);
  // The locked-board test sees one change, because first-time quests fill that board without a
  // refill. Here there are none, so a refill is attempted even though the pool has nothing to
  // give.
  EXPECT_EQ(boardChanges, 2) << "the refill attempt and the board's readiness";
}

}  // namespace
