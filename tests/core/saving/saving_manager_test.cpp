// The dirty flag and the saving manager's schedule, under the engine player's manual clock.

#include "core/saving/dirty_flag.h"
#include "core/saving/i_savable_object.h"
#include "core/saving/saving_manager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/saving/json_data_storage_dirty.h"
#include "platform/engine/component.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "saving_test_support.h"

namespace {

using saving_test::CountingStorage;
using saving_test::ProgressSO;
using zindle::AGame;
using zindle::DirtyFlag;
using zindle::SavingManager;
using zindle::SavingTime;

// Turns each main-thread write into a short text entry, so that a test can compare the moment and
// the order of writes across storages with one string.
class SavingManagerTest : public saving_test::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    StartGame(0.25f);
  }

  std::unique_ptr<CountingStorage> Make(const std::string& id) {
    auto storage = std::make_unique<CountingStorage>(id, KeyWordOf(id), false);
    storage->onWrite = [this](const std::string& name) {
      const bool inFrame = player_->InFrame();
      // An entry reads cmp@f5 for a write inside frame 5 and cmp@x5 for one made between frames
      // after five of them. A failing save throws before this hook, so it leaves no entry.
      log_.push_back(name + (inFrame ? "@f" : "@x") + std::to_string(engine::Time::frameCount()));
    };
    return storage;
  }

  std::string Writes() const {
    std::string out;
    for (const auto& w : log_) out += (out.empty() ? "" : " ") + w;
    return out;
  }

  std::vector<std::string> log_;
};

// ---- the timing table ----

struct TimingCase {
  // Becomes the name of the test case, so it must be unique and made of characters GoogleTest
  // accepts there.
  const char* name;
  // A<n>/B<n>: SetDirty(n) on storage A/B; F[n]: n frames (one when no number); P/R: pause/resume;
  // Q: quit; S<n>: time scale n.
  const char* script;
  // Each write as <storage>@f<frame> inside frame <frame>, or @x<frames so far> between frames.
  const char* writes;
};

class SavingTimingTable : public SavingManagerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(SavingTimingTable, WritesAtTheExpectedMoments) {
  auto a = Make("cmp");
  auto b = Make("player");
  std::istringstream script(GetParam().script);
  std::string token;
  while (script >> token) {
    const char op = token[0];
    // A bare letter means 1: F runs one frame, while F10 runs ten.
    const int n = token.size() > 1 ? std::stoi(token.substr(1)) : 1;
    switch (op) {
      // The digits are the numeric values of DirtyFlag. As the cases use them, 1 schedules
      // nothing, 2 waits for a pause, 3 for one second, 4 for the end of the frame and 5 writes at
      // once, so renumbering the enum changes what the scripts mean.
      case 'A': a->SetDirty(static_cast<DirtyFlag>(n)); break;
      case 'B': b->SetDirty(static_cast<DirtyFlag>(n)); break;
      case 'F': player_->RunFrames(n); break;
      case 'P': player_->SetApplicationPaused(true); break;
      case 'R': player_->SetApplicationPaused(false); break;
      case 'Q': player_->Quit(); break;
      case 'S': player_->SetTimeScale(static_cast<float>(n)); break;
      default: FAIL() << "bad token " << token;
    }
  }
  // Storage A is "cmp", B is "player".
  std::string expected = GetParam().writes;
  EXPECT_EQ(Writes(), expected) << GetParam().script;
}

// The deadline must be passed, not just reached: after A3, four frames add up to exactly 1.0 s and
// write nothing, and the fifth makes 1.25 s and writes, hence cmp@f5. In A2 A3 F P F10 the pause
// after frame 1 writes cmp@x1, and the absence of a second entry shows that the timer went with
// it. Storages flagged for one end of frame are written last flagged first, so A4 B4 gives player
// before cmp.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavingTimingTable,
    ::testing::Values(
        // Real time passes 0.25 s a frame: a one-second save lands in the frame past 1 s.
        TimingCase{"OneSecondSavesOnceAboutASecondLater", "A3 F10", "cmp@f5"},
        TimingCase{"ALessUrgentRequestChangesNothing", "A3 A2 F10", "cmp@f5"},
        TimingCase{"OneSecondRunsOnRealTimeNotGameTime", "S0 A3 F10", "cmp@f5"},
        TimingCase{"PauseThenOneSecondThenAPauseSavesAtOnceAndDropsTheTimer", "A2 A3 F P F10", "cmp@x1"},
        TimingCase{"OneSecondThenEndOfFrameSavesOnceAtTheEndOfTheFrame", "A3 A4 F10", "cmp@f1"},
        TimingCase{"TenEndOfFrameRequestsWriteOnce", "A4 A4 A4 A4 A4 A4 A4 A4 A4 A4 F3", "cmp@f1"},
        TimingCase{"TwoEndOfFrameStoragesSaveInReverseOrder", "A4 B4 F", "player@f1 cmp@f1"},
        TimingCase{"ImmediateWritesBeforeSetDirtyReturns", "F A5 F3", "cmp@x1"},
        TimingCase{"ManualSchedulesNothingButALaterEndOfFrameDoes", "A1 F10 A4 F", "cmp@f11"},
        TimingCase{"PauseSavesPauseAndOneSecondStoragesOnly", "A2 B3 F P F10", "cmp@x1 player@x1"},
        TimingCase{"PauseLeavesEndOfFrameSavesToTheFrame", "A4 B3 P F", "player@x0 cmp@f1"},
        TimingCase{"ResumingSavesNothing", "P A2 R F10 P", "cmp@x10"},
        TimingCase{"NothingPendingNothingWritten", "F5 P R F5", ""},
        TimingCase{"QuitSavesEveryPendingSaveWhateverItsTime", "A4 B3 Q", "cmp@x0 player@x0"},
        TimingCase{"QuitSavesAnEndOfFrameSaveFlaggedInItsLastFrame", "F2 A4 Q F3", "cmp@x2"},
        TimingCase{"QuitLeavesManualRecordsToTheirOwner", "A1 Q", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- single behaviours ----

TEST_F(SavingManagerTest, ImmediateLeavesNoFlagAndNoSavingTime) {
  auto a = Make("cmp");
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  a->SetDirty(DirtyFlag::Immediate);
  EXPECT_EQ(a->writes.size(), 1u);
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::NoChange);
  EXPECT_EQ(a->CurrentSavingTime(), SavingTime::None);
  // Besides writing, the immediate save must take the storage off the end-of-frame list it joined
  // one line earlier, or the frames below would write it again.
  EXPECT_TRUE(SavingManager::Instance()->EndOfFrameDataStorages().empty());
  player_->RunFrames(3);
  EXPECT_EQ(a->writes.size(), 1u);
}

// Changes made during a frame's updates reach the disk at the end of that frame.
struct Changer : engine::Behaviour {
  // Not owned, and dereferenced in Update once atFrame is reached, so it must be set before that
  // frame runs.
  zindle::IDirtyFlag* target = nullptr;
  int atFrame = 0;
  void Update() override {
    if (engine::Time::frameCount() == atFrame) target->SetDirty(DirtyFlag::OnEndOfFrame);
  }
};

TEST_F(SavingManagerTest, AChangeFlaggedDuringAFrameIsSavedAtTheEndOfThatFrame) {
  auto a = Make("cmp");
  auto* changer = engine::GameObject::Create("changer")->AddComponent<Changer>();
  changer->target = a.get();
  changer->atFrame = 3;
  player_->RunFrames(6);
  // The flag went up in the Update of frame 3, and the end-of-frame walk comes after the updates,
  // so the write carries the same frame number.
  EXPECT_EQ(Writes(), "cmp@f3");
}

// The saves of one end of frame are written one by one and share one sync of their folder.
TEST_F(SavingManagerTest, TheSavesOfAnEndOfFrameShareOneFolderSync) {
  auto a = Make("cmp");
  auto b = Make("player");
  player_->RunFrames(1);
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  b->SetDirty(DirtyFlag::OnEndOfFrame);
  // Read after the warm-up frame and the requests, so the difference below covers just the one
  // frame that saves.
  const auto before = engine::files::FolderSyncCount();
  player_->RunFrames(1);
  EXPECT_EQ(Writes(), "player@f2 cmp@f2");
  EXPECT_EQ(engine::files::FolderSyncCount(), before + 1);
}

TEST_F(SavingManagerTest, TheFirstDirtyStorageRegistersTheManagerAndTheLastOneRemovesIt) {
  EXPECT_EQ(AGame::Service<SavingManager>(), nullptr);
  auto a = Make("cmp");
  // Making the storage is enough to bring the manager up; nothing has been flagged yet.
  SavingManager* first = AGame::Service<SavingManager>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, SavingManager::Instance());
  auto b = Make("player");
  EXPECT_EQ(AGame::Service<SavingManager>(), first);
  EXPECT_EQ(first->DataStorages().size(), 2u);

  a.reset();
  EXPECT_EQ(AGame::Service<SavingManager>(), first);
  b.reset();
  EXPECT_EQ(AGame::Service<SavingManager>(), nullptr);
  EXPECT_EQ(SavingManager::Instance(), nullptr);

  // Starts over after the manager has gone. The write at the end shows that the new manager is
  // connected to the frame loop and not merely registered.
  auto c = Make("cmp");
  ASSERT_NE(AGame::Service<SavingManager>(), nullptr);
  EXPECT_EQ(SavingManager::Instance()->DataStorages().size(), 1u);
  c->SetDirty(DirtyFlag::OnEndOfFrame);
  player_->RunFrames(1);
  EXPECT_EQ(c->writes.size(), 1u);
}

// Leaves out StartGame, so a test can make a storage while there is no root to register the
// manager with.
class SavingManagerWithoutRootTest : public saving_test::SavingTest {};

TEST_F(SavingManagerWithoutRootTest, AManagerMadeBeforeTheRootJoinsItWithTheNextStorage) {
  auto early = std::make_unique<CountingStorage>("cmp", KeyWordOf("cmp"), false);
  SavingManager* manager = SavingManager::Instance();
  ASSERT_NE(manager, nullptr);
  StartGame();
  // Creating the root does not pick up the existing manager; that happens when the next storage is
  // made.
  EXPECT_EQ(AGame::Service<SavingManager>(), nullptr);
  auto late = std::make_unique<CountingStorage>("player", KeyWordOf("player"), false);
  EXPECT_EQ(AGame::Service<SavingManager>(), manager);
  // Flags the storage made before the root, to show that joining late serves the earlier storages
  // too.
  early->SetDirty(DirtyFlag::OnEndOfFrame);
  player_->RunFrames(1);
  EXPECT_EQ(early->writes.size(), 1u);
}

TEST_F(SavingManagerTest, QuitRemovesEveryStorageAndTheManager) {
  auto a = Make("cmp");
  auto b = Make("player");
  player_->Quit();
  EXPECT_EQ(AGame::Service<SavingManager>(), nullptr);
  EXPECT_EQ(SavingManager::Instance(), nullptr);
  // Their disposal afterwards finds nothing to remove.
  a.reset();
  b.reset();
}

TEST_F(SavingManagerTest, AStorageDisposedWhileASaveIsPendingLeavesNothingBehindInTheSchedule) {
  auto a = Make("cmp");
  auto b = Make("player");
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  // Flagged twice on purpose: a duplicate entry in the list would outlive the removal of the first
  // one.
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  b->SetDirty(DirtyFlag::WithinOneSecond);
  // Keeps the manager alive. Without a third storage, disposing the other two would remove it and
  // Instance() would be null in the checks below.
  auto keep = Make("quests");
  a.reset();
  b.reset();
  EXPECT_TRUE(SavingManager::Instance()->EndOfFrameDataStorages().empty());
  EXPECT_TRUE(SavingManager::Instance()->OneSecondTimers().empty());
  // Ten frames pass 2.5 s, enough for an end-of-frame save and a one-second timer to fire if
  // either had been left behind, and the pause covers the remaining moment.
  player_->RunFrames(10);
  player_->SetApplicationPaused(true);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SavingManagerTest, RaisingTheFlagWhileTheStorageIsBeingMadeIsRefused) {
  try {
    // EagerSO raises the flag in WriteDefaults, which runs while the storage is still being
    // constructed, so the exception leaves the constructor and the next line is not reached.
    zindle::JsonDataStorageDirty<saving_test::EagerSO> storage("cmp", "", false);
    FAIL() << "constructed";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(),
                 "[JsonDataStorageDirty] Setting dirty flag before data storage is fully initialized. Perhaps "
                 "SetDirty was called in WriteDefaults() of the SaveObject?");
  }
  // Nothing of it stays registered.
  EXPECT_EQ(SavingManager::Instance(), nullptr);
}

TEST_F(SavingManagerTest, AFlagOutsideTheKnownValuesIsAnError) {
  auto a = Make("cmp");
  EXPECT_THROW(a->SetDirty(static_cast<DirtyFlag>(9)), std::out_of_range);
}

TEST_F(SavingManagerTest, AnAsyncSaveClearsTheFlagOnTheMainThreadUnlessItRoseMeanwhile) {
  auto a = Make("cmp");
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  bool done = false;
  ASSERT_TRUE(a->SaveAsync([&](zindle::ISavableObject*) { done = true; }));
  // Drains the main queue without running a frame, so no end-of-frame save can clear the flag in
  // place of the async one.
  ASSERT_TRUE(DrainUntil([&] { return done; }));
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::NoChange);
  EXPECT_EQ(a->CurrentSavingTime(), SavingTime::None);
  player_->RunFrames(2);
  // Counted through writes and not through the text log, because a write on a worker skips the
  // onWrite hook.
  EXPECT_EQ(a->writes.size(), 1u);

  // A change flagged after the worker started stays pending and is saved at its time.
  done = false;
  ASSERT_TRUE(a->SaveAsync([&](zindle::ISavableObject*) { done = true; }));
  // The worker's completion waits in the main queue until it is drained, so this request always
  // comes before it. The completion must then leave the newer flag alone, or the change would
  // never be written.
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  ASSERT_TRUE(DrainUntil([&] { return done; }));
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  player_->RunFrames(1);
  // The first async save, the second one and the end-of-frame save make three.
  EXPECT_EQ(a->writes.size(), 3u);
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::NoChange);
}

TEST_F(SavingManagerTest, ALoadThatReplacesAPendingRecordLeavesNothingScheduledAfterItsSave) {
  {
    zindle::JsonDataStorage<ProgressSO> writer("cmp", KeyWordOf("cmp"), false);
    writer.Save();
  }
  auto a = Make("cmp");
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  a->Load(false);
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::NoChange);
  player_->RunFrames(5);
  // The load clears the flag but leaves the place in the end-of-frame list, so frame 1 still
  // writes once. The four frames after it write nothing.
  EXPECT_EQ(Writes(), "cmp@f1");
  EXPECT_EQ(a->CurrentSavingTime(), SavingTime::None);
  EXPECT_TRUE(SavingManager::Instance()->EndOfFrameDataStorages().empty());
}

// ---- failing saves ----

// A plain update service registered after the manager: it must keep getting its calls.
struct Ticker : zindle::IUpdateHandler {
  int ticks = 0;
  void Update() override { ++ticks; }
};

TEST_F(SavingManagerTest, AFailingOneSecondSaveIsLoggedOnceRetriedEachFrameAndBreaksNoWalk) {
  auto a = Make("cmp");
  Ticker ticker;
  // The ticker shares the update walk with the manager, so an exception escaping from the failing
  // save would show up as missing ticks.
  AGame::RegisterService<Ticker>(&ticker);
  engine::ScopedLogCapture log;
  a->failing = true;
  a->SetDirty(DirtyFlag::WithinOneSecond);
  player_->RunFrames(10);
  EXPECT_EQ(ticker.ticks, 10);
  // The deadline passes in frame 5, so the save keeps failing from there to frame 10, yet it is
  // logged once and not once a frame.
  EXPECT_EQ(log.Count(engine::LogType::Error, "'cmp'"), 1);
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::WithinOneSecond);
  EXPECT_EQ(SavingManager::Instance()->OneSecondTimers().size(), 1u);

  a->failing = false;
  player_->RunFrames(1);
  // The expired timer was kept, so the first frame after the recovery writes at once instead of
  // waiting another second.
  EXPECT_EQ(Writes(), "cmp@f11");
  EXPECT_EQ(log.Count(engine::LogType::Info, "'cmp' saved again"), 1);
  EXPECT_TRUE(SavingManager::Instance()->OneSecondTimers().empty());
  // The ticker is a local that dies at the end of this body, while the root lives until TearDown,
  // so it must be taken out of the service list here.
  AGame::UnregisterService<Ticker>(&ticker);
}

TEST_F(SavingManagerTest, AFailingEndOfFrameSaveIsRetriedAtTheNextEndOfFrameAndTheOthersStillSave) {
  auto a = Make("cmp");
  auto b = Make("player");
  a->failing = true;
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  b->SetDirty(DirtyFlag::OnEndOfFrame);
  player_->RunFrames(3);
  // The failing storage does not hold up the other one in the same walk. It stays listed, which is
  // why the callback must remain enabled.
  EXPECT_EQ(Writes(), "player@f1");
  EXPECT_TRUE(SavingManager::Instance()->EndOfFrameCallbackEnabled());

  // The end-of-frame walk still serves new requests.
  b->SetDirty(DirtyFlag::OnEndOfFrame);
  a->failing = false;
  player_->RunFrames(2);
  // Frame 4 serves the new request and the retry in one walk, the later request first. With the
  // list empty, the callback is switched off again.
  EXPECT_EQ(Writes(), "player@f1 player@f4 cmp@f4");
  EXPECT_FALSE(SavingManager::Instance()->EndOfFrameCallbackEnabled());
}

TEST_F(SavingManagerTest, AFailingImmediateSaveDoesNotThrowAndIsRetriedWithinASecond) {
  auto a = Make("cmp");
  engine::ScopedLogCapture log;
  a->failing = true;
  EXPECT_NO_THROW(a->SetDirty(DirtyFlag::Immediate));
  EXPECT_EQ(log.Count(engine::LogType::Error, "'cmp'"), 1);
  // The failed write falls back to a one-second request, so the change stays pending although the
  // call returned normally.
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::WithinOneSecond);
  EXPECT_EQ(a->CurrentSavingTime(), SavingTime::OneSecond);

  // A later request is not dropped behind a stuck flag.
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(a->CurrentSavingTime(), SavingTime::EndOfFrame);
  a->failing = false;
  player_->RunFrames(10);
  // The end-of-frame request replaced the one-second retry, so ten frames give a single write in
  // frame 1 and none in frame 5.
  EXPECT_EQ(Writes(), "cmp@f1");

  // And an immediate save that fails with nothing else pending is retried on its own.
  a->failing = true;
  a->SetDirty(DirtyFlag::Immediate);
  // Cleared before any frame runs, so the first retry succeeds. It was requested after frame 10,
  // and five frames of 0.25 s are the first to pass one second, hence frame 15.
  a->failing = false;
  player_->RunFrames(10);
  EXPECT_EQ(Writes(), "cmp@f1 cmp@f15");
}

TEST_F(SavingManagerTest, AFailingPauseSaveWaitsForTheNextPause) {
  auto a = Make("cmp");
  a->failing = true;
  a->SetDirty(DirtyFlag::OnApplicationPause);
  player_->SetApplicationPaused(true);
  player_->SetApplicationPaused(false);
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::OnApplicationPause);
  a->failing = false;
  // Unlike the other saving times, a failed pause save is not retried by the frames; the flag
  // stays up until the application pauses again.
  player_->RunFrames(5);
  EXPECT_TRUE(log_.empty());
  player_->SetApplicationPaused(true);
  EXPECT_EQ(Writes(), "cmp@x5");
}

TEST_F(SavingManagerTest, ARealWriteFailureIsHandledTheSameWay) {
  auto a = Make("cmp");
  // A directory in the place of the save file makes the real write fail, so this goes through the
  // storage's own error path and not the failing switch.
  std::filesystem::create_directory(File("cmp.dat"));
  engine::ScopedLogCapture log;
  a->SetDirty(DirtyFlag::OnEndOfFrame);
  player_->RunFrames(3);
  EXPECT_EQ(log.Count(engine::LogType::Error, "'cmp'"), 1);
  EXPECT_EQ(a->GetDirtyFlag(), DirtyFlag::OnEndOfFrame);
  // Clears the way between frames. The request is still pending, so frame 4 writes without a new
  // SetDirty.
  std::filesystem::remove(File("cmp.dat"));
  player_->RunFrames(1);
  EXPECT_EQ(Writes(), "cmp@f4");
  EXPECT_TRUE(std::filesystem::is_regular_file(File("cmp.dat")));
}

}  // namespace
