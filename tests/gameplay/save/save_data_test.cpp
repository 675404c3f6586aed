// The game's save data through the real storages: the load order, the three files, their defaults,
// damaged files, and the do-when-loaded queue.

#include "gameplay/save/save_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "save_test_support.h"

namespace {

using save_test::Coins;
using save_test::ReadFile;
using save_test::TestReward;
using save_test::WriteFile;
using zindle::CallbacksOnReady;
using zindle::CallOrderPriority;
using zindle::LoadResult;
using zindle::SaveData;
using zindle::SkinState;

using save_test::BallSkinDefinition;

// Tests that must look at the state between these steps call them one by one instead of going
// through LoadAll.
class SaveDataLoadTest : public save_test::SaveDataTest {
 protected:
  // A run's start: the game, the load, the end of the remote fetch, and the files in memory.
  void LoadAll() {
    // The game comes first because LoadAsync throws std::logic_error when there is no game root.
    StartGame();
    SaveData::LoadAsync();
    // The load waits for the remote fetch to end, so without this call IsLoaded would stay false.
    EndRemoteFetch();
    // A failed ASSERT leaves only LoadAll, not the test that called it.
    ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));
  }

  // Lets the end of the frame write what was marked dirty.
  void FinishFrame() { player_->Step(); }
};

// Records the calls of its members.
struct LoadRecorder {
  // Several recorders share one vector, which shows the order of calls between them. It belongs to
  // the test and must outlive them.
  std::vector<std::string>* calls;
  std::string name;
  void Run() {
    // Each callback sees the records.
    calls->push_back(name + (SaveData::AppData() != nullptr ? "" : " (no data)"));
  }
};

// The callback is bound to the recorder's address, so the recorder must stay alive and in place
// until the queue has run.
CallbacksOnReady::Callback RunOf(LoadRecorder& r) { return CallbacksOnReady::Callback::Bind<&LoadRecorder::Run>(&r); }

// ---- the load order ----

TEST_F(SaveDataLoadTest, NothingLoadsWhileTheRemoteFetchHasNotEndedEvenWithoutFiles) {
  StartGame();
  SaveData::LoadAsync();
  // With no files to read, a load that ignored the fetch would have ample time to finish in 20
  // frames.
  for (int i = 0; i < 20; ++i) player_->Step();
  EXPECT_FALSE(SaveData::IsLoaded());
  // LoadStarted stays false although LoadAsync was called: the request alone does not count as a
  // start.
  EXPECT_FALSE(SaveData::LoadStarted());
  EXPECT_EQ(SaveData::AppDataDS(), nullptr);
  EXPECT_EQ(SaveData::AppData(), nullptr);
  EXPECT_EQ(SaveData::CampaignData(), nullptr);
  EXPECT_EQ(SaveData::PlayerData(), nullptr);

  EndRemoteFetch();
  ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));
  EXPECT_TRUE(SaveData::LoadStarted());
  EXPECT_EQ(SaveData::AsyncLoadsInProgress(), 0);
}

TEST_F(SaveDataLoadTest, WhileTheFetchRunsTheRecordsStayNullThenAFailedFetchStillLetsTheLoadGoOn) {
  StartGame();
  SaveData::LoadAsync();
  for (int i = 0; i < 5; ++i) player_->Step();
  EXPECT_EQ(SaveData::AppData(), nullptr);
  // Reports the failed fetch straight to the fetcher. A device without a connection must still get
  // its save data, so failure has to release the load just as success does.
  zindle::RemoteConfigFetcher::OnFetchComplete(false);
  ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));
  EXPECT_NE(SaveData::AppData(), nullptr);
}

TEST_F(SaveDataLoadTest, AFirstStartWithoutFilesHoldsTheDefaults) {
  LoadAll();
  ASSERT_NE(SaveData::AppData(), nullptr);
  EXPECT_TRUE(SaveData::AppData()->VibrationsEnabled());
  EXPECT_FALSE(SaveData::AppData()->MuteMusic());
  EXPECT_FALSE(SaveData::AppData()->MuteEffects());
  EXPECT_FALSE(SaveData::AppData()->MuteAll());
  EXPECT_NE(SaveData::AppData()->SpecialOffersSO(), nullptr);
  EXPECT_EQ(SaveData::CampaignData()->LastKnownLevelCount(), -1);
  EXPECT_EQ(SaveData::CampaignData()->CurrentCampaignLevelIndex(), 0);
  EXPECT_TRUE(SaveData::PlayerData()->ActiveSkins().empty());
  // The three storages have different record types, so they are checked through their common base.
  // The ID in the message tells which one failed.
  for (auto* storage : std::vector<zindle::ADataStorage*>{SaveData::AppDataDS(), SaveData::CampaignDataDS(),
                                                          SaveData::PlayerDataDS()}) {
    EXPECT_EQ(storage->LastLoadResult(), LoadResult::Missing) << storage->UniqueSaveID();
    EXPECT_TRUE(storage->Locked()) << storage->UniqueSaveID();
  }
  // Loading writes nothing.
  EXPECT_FALSE(std::filesystem::exists(File("appdata.dat")));
}

TEST_F(SaveDataLoadTest, LoadingWithoutAGameRootIsAnError) {
  // StartGame is left out on purpose, and the exception must come from the call itself, not from a
  // later frame.
  EXPECT_THROW(SaveData::LoadAsync(), std::logic_error);
}

TEST_F(SaveDataLoadTest, ASecondLoadKeepsTheStoragesAndReleasesTheQueueAgain) {
  LoadAll();
  auto* app = SaveData::AppDataDS();
  // The 7 is set only in memory. A second load that replaced the record would bring back the
  // count's default of 0.
  SaveData::AppData()->SetAppOpenCount(7);
  SaveData::LoadAsync();
  player_->Step();
  EXPECT_EQ(SaveData::AppDataDS(), app);
  EXPECT_EQ(SaveData::AppData()->AppOpenCount(), 7);
  EXPECT_TRUE(SaveData::IsLoaded());
}

TEST_F(SaveDataLoadTest, AStorageWhoseLoadFailsStillCountsAsLoadedWithItsDefaults) {
  // A directory where the file should be cannot be read.
  std::filesystem::create_directory(File("cmp.dat"));
  // One readable file beside the unreadable one shows that the failure stays within its own
  // storage.
  Seal("appdata.dat", "appdata", R"({"noads":true})");
  // The capture has to exist before LoadAll, since the error is logged during the load.
  engine::ScopedLogCapture log;
  LoadAll();
  EXPECT_EQ(SaveData::CampaignData()->LastKnownLevelCount(), -1);
  EXPECT_TRUE(SaveData::AppData()->HasRemoveAds());
  EXPECT_GE(log.Count(engine::LogType::Error, "'cmp'"), 1);
}

// ---- the do-when-loaded queue ----

TEST_F(SaveDataLoadTest, QueuedCallbacksRunOnceLoadedByPriorityAndLaterOnesAtOnce) {
  std::vector<std::string> calls;
  LoadRecorder adRemover{&calls, "VeryLate"}, offers{&calls, "Late"}, engagement{&calls, "Early"},
      sounds{&calls, "Standard"}, later{&calls, "after"};
  // The callbacks are queued in an order that differs from their priorities, so the expected
  // result cannot come from insertion order. They are also queued before the game exists.
  SaveData::DoWhenLoaded(RunOf(adRemover), CallOrderPriority::VeryLate);
  SaveData::DoWhenLoaded(RunOf(offers), CallOrderPriority::Late);
  SaveData::DoWhenLoaded(RunOf(sounds), CallOrderPriority::Standard);
  SaveData::DoWhenLoaded(RunOf(engagement), CallOrderPriority::Early);
  StartGame();
  SaveData::LoadAsync();
  for (int i = 0; i < 3; ++i) player_->Step();
  EXPECT_TRUE(calls.empty());

  EndRemoteFetch();
  // The wait ends at the first recorded call, yet all four are expected on the next line, so the
  // queue has to run in one go. Plain names without " (no data)" also show that AppData was set
  // for each callback.
  ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"Early", "Standard", "Late", "VeryLate"}));

  // No frame passes before the check, so the call must happen inside DoWhenLoaded. Once loaded,
  // even VeryEarly simply runs after what has already run.
  SaveData::DoWhenLoaded(RunOf(later), CallOrderPriority::VeryEarly);
  EXPECT_EQ(calls.back(), "after");
}

// ---- the files ----

TEST_F(SaveDataLoadTest, TheThreeRecordsAreSavedLockedUnderTheirIdsAndReadBackInTheNextRun) {
  LoadAll();
  zindle::AppDataSO& app = *SaveData::AppData();
  app.SetMuteAll(true);
  app.SetInterstitalSkipTokens(12);
  app.RecordPopupShown("rate", 4);
  app.SetPendingUpdate(std::make_shared<zindle::PendingUpdateInfo>("1.4.00", Coins(250)));
  app.DailyRewardsSO().RewardIndex = 3;
  app.EngagementTimeSO().SetRecordedTimeSeconds(3600);
  zindle::CampaignDataSO& campaign = *SaveData::CampaignData();
  campaign.SetCurrentCampaignLevelID(std::string("0f8fad5b-d9cb-469f-a165-70867728950e"));
  campaign.SetCurrentCampaignLevelIndex(41);
  campaign.RecordMiss(41, 2);
  zindle::PlayerDataSO& player = *SaveData::PlayerData();
  player.SetActiveSkin<BallSkinDefinition>("Fire");
  player.GetSkinData("Fire").SetState(SkinState::Owned);
  // The setters only mark the records dirty; the files read below do not exist until this frame
  // has ended.
  FinishFrame();

  const std::string appText = Open(File("appdata.dat"), "appdata");
  // The raw bytes must not show a key name, while Open above gives back the readable JSON.
  EXPECT_EQ(ReadFile(File("appdata.dat")).find("noads"), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a prefix check. SetMuteAll
  // changes "audio" alone; "music" and "sfx" keep their own values.
  EXPECT_EQ(appText.rfind(R"({"vib":true,"music":false,"sfx":false,"audio":true,)", 0), 0u) << appText;
  EXPECT_NE(appText.find(R"("popups":{"rate":{"lvl":4}},"rate":false,"is":12,)"), std::string::npos) << appText;
  EXPECT_NE(appText.find(R"("upd":{"v":"1.4.00","rew":{"$type":"test_reward",)"), std::string::npos) << appText;
  // The whole text is compared, so adding, renaming or reordering a key breaks this test.
  // RecordMiss(41, 2) gives "misslvl" 41, "missstg" 2 and a first streak of 1, and leaves "missed"
  // at 0.
  EXPECT_EQ(Open(File("cmp.dat"), "cmp"),
            R"({"n":"0f8fad5b-d9cb-469f-a165-70867728950e","lvl":41,"lvls":-1,"gft":0,"misslvl":41,)"
            R"("missstg":2,"missstrk":1,"missed":0,"made":0})");
  // The active skin is stored under the name of the type given to SetActiveSkin, and Owned is
  // written as 2.
  EXPECT_EQ(Open(File("player.dat"), "player"),
            R"({"act":{"BallSkinDefinition":"Fire"},"sk":{"Fire":{"s":2,"a":false}}})");

  // Without ending the run, the next LoadAll would keep the storages already in memory and prove
  // nothing about the files.
  EndRun();
  LoadAll();
  EXPECT_TRUE(SaveData::AppData()->MuteAll());
  EXPECT_EQ(SaveData::AppData()->InterstitalSkipTokens(), 12);
  EXPECT_EQ(SaveData::AppData()->DailyRewardsSO().RewardIndex, 3);
  EXPECT_EQ(SaveData::AppData()->EngagementTimeSO().RecordedTimeSeconds(), 3600);
  ASSERT_NE(SaveData::AppData()->PendingUpdate(), nullptr);
  // The cast to a reference throws if the "$type" in the file produced another kind of reward.
  EXPECT_EQ(dynamic_cast<TestReward&>(*SaveData::AppData()->PendingUpdate()->PromisedReward).amt, 250.0);
  EXPECT_EQ(SaveData::CampaignData()->CurrentCampaignLevelIndex(), 41);
  EXPECT_EQ(SaveData::CampaignData()->CurrentMissStreak(), 1);
  std::string skin;
  ASSERT_TRUE(SaveData::PlayerData()->TryGetActiveSkin<BallSkinDefinition>(skin));
  EXPECT_EQ(skin, "Fire");
  EXPECT_TRUE(SaveData::PlayerData()->GetSkinData("Fire").IsOwned());
  EXPECT_EQ(SaveData::AppDataDS()->LastLoadResult(), LoadResult::Loaded);
}

TEST_F(SaveDataLoadTest, TheAppOpenCountGrowsByOneAcrossTwoRuns) {
  // The first run goes from 0 to 1 and saves; the second reads 1 and saves 2, which the third load
  // then finds.
  for (int run = 1; run <= 2; ++run) {
    LoadAll();
    zindle::AppDataSO& app = *SaveData::AppData();
    app.SetAppOpenCount(app.AppOpenCount() + 1);
    FinishFrame();
    EXPECT_EQ(app.AppOpenCount(), run);
    EndRun();
  }
  LoadAll();
  EXPECT_EQ(SaveData::AppData()->AppOpenCount(), 2);
}

TEST_F(SaveDataLoadTest, ASkinStateChangedAfterTheLoadIsSavedAtTheEndOfTheFrame) {
  Seal("player.dat", "player", R"({"act":{},"sk":{"Keeper":{"s":1,"a":false}}})");
  LoadAll();
  // The change is made through the returned skin data, with no call on the player record, and must
  // still get the record saved.
  SaveData::PlayerData()->GetSkinData("Keeper").SetIsSeen(true);
  FinishFrame();
  EXPECT_EQ(Open(File("player.dat"), "player"), R"({"act":{},"sk":{"Keeper":{"s":1,"a":true}}})");
}

TEST_F(SaveDataLoadTest, AFileWrittenByAnOlderVersionKeepsTheDefaultsOfTheKeysItLacks) {
  // "retired" is a key the record does not know and must be skipped without failing the load.
  // "lvls" is absent, so the level count stays at -1.
  Seal("cmp.dat", "cmp", R"({"lvl":3,"made":10,"retired":true})");
  LoadAll();
  EXPECT_EQ(SaveData::CampaignDataDS()->LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(SaveData::CampaignData()->CurrentCampaignLevelIndex(), 3);
  EXPECT_EQ(SaveData::CampaignData()->TotalShotsMade(), 10);
  EXPECT_EQ(SaveData::CampaignData()->LastKnownLevelCount(), -1);
}

TEST_F(SaveDataLoadTest, ADamagedFileIsKeptAsideAndItsRecordHoldsTheDefaultsWhileTheOthersLoad) {
  Seal("appdata.dat", "appdata", R"({"noads":true,"opn":9})");
  WriteFile(File("cmp.dat"), "not a save file");
  Seal("player.dat", "player", R"({"act":{"BallSkinDefinition":"Fire"}})");
  engine::ScopedLogCapture log;
  LoadAll();
  EXPECT_EQ(SaveData::CampaignDataDS()->LastLoadResult(), LoadResult::Corrupt);
  EXPECT_EQ(SaveData::CampaignData()->LastKnownLevelCount(), -1);
  // The damaged bytes are kept unchanged under the .bkp name.
  EXPECT_EQ(ReadFile(File("cmp.bkp")), "not a save file");
  EXPECT_GE(log.Count(engine::LogType::Warning, "'cmp'"), 1);
  EXPECT_TRUE(SaveData::AppData()->HasRemoveAds());
  EXPECT_EQ(SaveData::AppData()->AppOpenCount(), 9);
  std::string skin;
  EXPECT_TRUE(SaveData::PlayerData()->TryGetActiveSkin<BallSkinDefinition>(skin));
}

TEST_F(SaveDataLoadTest, ARewardOfAnUnknownKindOrABadValueCostsOnlyThatMember) {
  // A purchased removal of adverts must survive a reward kind this build does not know.
  Seal("appdata.dat", "appdata",
       R"({"noads":true,"opn":"many","upd":{"v":"9.0.00","rew":{"$type":"r_future","amt":5}},"is":4,)"
       R"("SpOf":{"actRew":{"$type":"pack_future"},"spOfBoughtCount":{"starter":1}},)"
       R"("DRew":{"rI":2,"rews":[{"$type":"r_future"},{"$type":"test_reward","amt":20.0}]}})");
  // Taken before the load, to compare with the backup byte for byte.
  const std::string original = ReadFile(File("appdata.dat"));
  engine::ScopedLogCapture log;
  LoadAll();
  zindle::AppDataSO& app = *SaveData::AppData();
  EXPECT_EQ(SaveData::AppDataDS()->LastLoadResult(), LoadResult::Loaded);
  // The next save drops what could not be read, so the file as it was is kept aside first.
  EXPECT_EQ(ReadFile(File("appdata.bkp")), original);
  EXPECT_GE(log.Count(engine::LogType::Warning, "'appdata' was read only in part"), 1);
  EXPECT_TRUE(app.HasRemoveAds());
  EXPECT_EQ(app.InterstitalSkipTokens(), 4);
  EXPECT_EQ(app.AppOpenCount(), 0);
  // The version "9.0.00" is readable, but an update whose reward is unknown is dropped as a whole.
  EXPECT_EQ(app.PendingUpdate(), nullptr);
  EXPECT_EQ(app.SpecialOffersSO()->ActiveRewardPack(), nullptr);
  EXPECT_EQ(app.SpecialOffersSO()->GetNumTimesSpecialOfferBought("starter"), 1);
  EXPECT_EQ(app.DailyRewardsSO().RewardIndex, 2);
  ASSERT_TRUE(app.DailyRewardsSO().WeeklyGeneratedRewards.has_value());
  // Of the two stored rewards only the "test_reward" remains; the unknown one leaves no empty
  // entry.
  EXPECT_EQ(app.DailyRewardsSO().WeeklyGeneratedRewards->size(), 1u);
  EXPECT_GE(log.Count(engine::LogType::Warning, "[AppDataSO]"), 2);
}

// ---- class-level state ----

TEST_F(SaveDataLoadTest, AResetDuringALoadLeavesNoStaleCountBehind) {
  StartGame();
  SaveData::LoadAsync();
  EndRemoteFetch();
  player_->Step();
  ASSERT_TRUE(SaveData::LoadStarted());
  // The reset comes after the load has started and before its completions are drained.
  SaveData::ResetClassState();
  // The completions of the dropped storages arrive now.
  engine::MainThreadQueue::Main().Drain();
  // A late completion that still counted itself off would take the reset counter below zero.
  EXPECT_EQ(SaveData::AsyncLoadsInProgress(), 0);
  EXPECT_FALSE(SaveData::IsLoaded());
  EXPECT_EQ(SaveData::AppDataDS(), nullptr);

  // The fetch is not ended a second time: its finished state is not part of what SaveData resets.
  SaveData::LoadAsync();
  ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));
  EXPECT_EQ(SaveData::AsyncLoadsInProgress(), 0);
  EXPECT_NE(SaveData::AppData(), nullptr);
}

// ---- the trigger ----

// A remote-configuration service that answers when the test says so.
class ScriptedRemoteConfig : public engine::IRemoteConfig {
 public:
  // Only stores the callback, so the fetch stays open until the test calls it.
  void FetchAsync(double, FetchCallback onComplete) override { pending = std::move(onComplete); }
  bool Activate() override { return true; }
  std::string GetValue(const std::string&) const override { return {}; }
  FetchCallback pending;
};

TEST_F(SaveDataLoadTest, TheTriggerStartsTheLoadAndTheFetchOnceAndRemovesItsObject) {
  ScriptedRemoteConfig remote;
  zindle::RemoteConfigFetcher::SetService(&remote);
  StartGame();
  // The Ref turns false once the object is destroyed, which is how the removal is checked below.
  engine::Ref<engine::GameObject> trigger(engine::GameObject::Create("save trigger"));
  trigger->AddComponent<zindle::TriggerSaveDataLoad>();
  player_->Step();
  player_->Step();
  EXPECT_FALSE(trigger);
  EXPECT_EQ(zindle::RemoteConfigFetcher::CurrentState(), zindle::RemoteConfigFetcher::FetchState::Fetching);
  // The trigger has already asked for the load, but it is held back until the service answers.
  EXPECT_FALSE(SaveData::LoadStarted());

  ASSERT_TRUE(remote.pending);
  remote.pending(engine::RemoteFetchStatus::Completed);
  ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));
  EXPECT_NE(SaveData::PlayerData(), nullptr);
  // The fetcher was given the address of a local object, so it must let go of it before the test
  // returns.
  zindle::RemoteConfigFetcher::SetService(nullptr);
}

}  // namespace
