// The queue of asynchronous loads and its count.

#include "core/saving/i_savable_object.h"
#include "core/saving/loading_utility.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/saving/json_data_storage_dirty.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "saving_test_support.h"
#include "tests/support/real_time_wait.h"

namespace {

using saving_test::CountingStorage;
using saving_test::ProgressSO;
using saving_test::ReadFile;
using zindle::LoadingUtility;

// Runs the loads against real files and real workers. The base setup resets the process state
// before the player and its root are made, so every test starts with an empty data directory.
class LoadingUtilityTest : public saving_test::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    StartGame(0.25f);
  }

  std::unique_ptr<CountingStorage> Make(const std::string& id) {
    return std::make_unique<CountingStorage>(id, KeyWordOf(id), false);
  }

  // Writes a record for the id with this device's key.
  void Prepare(const std::string& id, int lvl) {
    // The plain storage type records no writes, so the file it leaves does not show up in the
    // writes list of the CountingStorage under test.
    zindle::JsonDataStorage<ProgressSO> writer(id, KeyWordOf(id), false);
    writer.Data()->lvl = lvl;
    writer.Save();
  }

  // Runs frames (whose start hands over the workers' completions) until the count is 0, and keeps
  // every count seen.
  bool RunUntilIdle(std::vector<int>* seen = nullptr) {
    // The count is recorded before it is compared, so a run that succeeds leaves the 0 that ended
    // it as the last entry of seen, with the earlier polls before it.
    return test_support::StepUntilInRealTime(
        [&] { player_->Step(); },
        [&] {
          const int count = LoadingUtility::NumProcessesRunning();
          if (seen) seen->push_back(count);
          return count == 0;
        },
        std::chrono::milliseconds(1));
  }
};

TEST_F(LoadingUtilityTest, ALoadOfAnExistingFileCountsOneUntilItsCallbackThenZero) {
  Prepare("quests", 6);
  auto storage = Make("quests");
  int calls = 0;
  int countInCallback = -1;
  EXPECT_EQ(LoadingUtility::NumProcessesRunning(), 0);
  LoadingUtility::Load(storage.get(), [&] {
    ++calls;
    countInCallback = LoadingUtility::NumProcessesRunning();
  });
  // The completion is handed over at the start of a frame, and no frame has run since Load, so the
  // count must be 1 here however fast the worker was.
  EXPECT_EQ(LoadingUtility::NumProcessesRunning(), 1);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(calls, 1);
  // The count drops before the callback runs, so code in the callback of the last load already
  // sees an idle queue.
  EXPECT_EQ(countInCallback, 0);
  EXPECT_EQ(storage->Data()->lvl, 6);
  // An existing file is not written again.
  EXPECT_TRUE(storage->writes.empty());
}

TEST_F(LoadingUtilityTest, ALoadWithNoFileWritesTheEncryptedDefaultsBeforeTheCountReachesZero) {
  auto storage = Make("quests");
  int calls = 0;
  bool fileThenInCallback = false;
  LoadingUtility::Load(storage.get(), [&] {
    ++calls;
    // Checked inside the callback because the order matters: the defaults must be on disk by then,
    // not merely by the time the test ends.
    fileThenInCallback = std::filesystem::exists(File("quests.dat"));
  });
  std::vector<int> seen;
  ASSERT_TRUE(RunUntilIdle(&seen));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fileThenInCallback);
  ASSERT_EQ(storage->writes.size(), 1u);
  const std::string file = ReadFile(File("quests.dat"));
  // Decrypts with OpenSSL directly, so a mistake shared by the storage's own encryption and
  // decryption cannot hide here.
  EXPECT_EQ(saving_test::DecryptIndependently(file, saving_test::kDeviceId, KeyWordOf("quests"),
                                              saving_test::ReadRawSettings().saltHex),
            "{\"lvl\":0,\"name\":\"new\",\"scores\":[],\"reward\":null,\"rewards\":[],\"skin\":null}");
  // The last entry is the expected 0 and is left out. Writing the bound as i + 1 also keeps an
  // empty list from wrapping below zero.
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i], 0);
}

TEST_F(LoadingUtilityTest, QueuedLoadsRunOneAfterAnotherAndTheCountNeverReadsZeroBetweenThem) {
  Prepare("quests", 1);
  auto quests = Make("quests");
  auto cmp = Make("cmp");        // no file: its defaults are written too
  auto player = Make("player");
  // Written after the storage was made but before its load is queued. The level of 3 expected
  // below shows that the file is read by the load and not at construction.
  Prepare("player", 3);
  std::vector<std::string> order;
  LoadingUtility::Load(quests.get(), [&] { order.push_back("quests"); });
  LoadingUtility::Load(cmp.get(), [&] { order.push_back("cmp"); });
  LoadingUtility::Load(player.get(), [&] { order.push_back("player"); });
  // Waiting loads count as well as the running one: one started plus two queued gives 3.
  EXPECT_EQ(LoadingUtility::NumProcessesRunning(), 3);

  std::vector<int> seen;
  ASSERT_TRUE(RunUntilIdle(&seen));
  EXPECT_EQ(order, (std::vector<std::string>{"quests", "cmp", "player"}));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 0);
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i], 0) << "at poll " << i;
  EXPECT_EQ(player->Data()->lvl, 3);
  EXPECT_EQ(cmp->writes.size(), 1u);
}

// A poller that looks every frame, as the quests manager does.
struct Poller : engine::Behaviour {
  std::vector<int> seen;
  void Update() override { seen.push_back(LoadingUtility::NumProcessesRunning()); }
};

TEST_F(LoadingUtilityTest, APollerOnTheFrameLoopSeesZeroOnlyOnceEverythingIsLoaded) {
  auto* poller = engine::GameObject::Create("poller")->AddComponent<Poller>();
  std::vector<std::unique_ptr<CountingStorage>> storages;
  int done = 0;
  for (const char* id : {"appdata", "cmp", "player", "quests"}) {
    storages.push_back(Make(id));
    // The queue gets a raw pointer, so the vector must keep the storages alive until the loads
    // end. Its growth moves the unique_ptrs but not the storages they own.
    LoadingUtility::Load(storages.back().get(), [&] { ++done; });
  }
  ASSERT_TRUE(RunUntilIdle());
  // One more frame lets the poller look after the count has settled, since RunUntilIdle may stop
  // on a 0 that no Update has seen yet.
  player_->Step();
  EXPECT_EQ(done, 4);
  const auto& seen = poller->seen;
  auto firstZero = std::find(seen.begin(), seen.end(), 0);
  ASSERT_NE(firstZero, seen.end());
  // A 0 shown between two loads would be followed by a positive count, so everything from the
  // first 0 on must be 0.
  EXPECT_TRUE(std::all_of(firstZero, seen.end(), [](int c) { return c == 0; }));
  for (auto& s : storages) EXPECT_TRUE(std::filesystem::exists(s->FilePath()));
}

TEST_F(LoadingUtilityTest, ALoadWithoutCallbackOnlyMovesTheCount) {
  auto storage = Make("quests");
  LoadingUtility::Load(storage.get());
  EXPECT_EQ(LoadingUtility::NumProcessesRunning(), 1);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(storage->LastLoadResult(), zindle::LoadResult::Missing);
}

// A record whose read blocks until released, to hold a storage's worker busy.
std::atomic<bool> g_release{false};
std::atomic<bool> g_reading{false};
// Announces through g_reading that the read has reached the record, then spins until g_release is
// set, which keeps the storage occupied for as long as the test wants.
struct SlowSO : ProgressSO {
  void OnDeserialized() {
    g_reading = true;
    while (!g_release) std::this_thread::yield();
  }
};

TEST_F(LoadingUtilityTest, AStorageBusyWithAnotherOperationCountsAsFinishedAndTheQueueGoesOn) {
  g_release = false;
  g_reading = false;
  // The file must exist: the test waits for OnDeserialized, which needs a record to read.
  Prepare("cmp", 2);
  zindle::JsonDataStorage<SlowSO> busy("cmp", KeyWordOf("cmp"), false);
  bool ownLoadDone = false;
  ASSERT_TRUE(busy.LoadAsync([&](zindle::ISavableObject*) { ownLoadDone = true; }));
  while (!g_reading) std::this_thread::yield();

  auto next = Make("player");
  engine::ScopedLogCapture log;
  std::vector<std::string> order;
  LoadingUtility::Load(&busy, [&] { order.push_back("busy"); });
  LoadingUtility::Load(next.get(), [&] { order.push_back("next"); });
  EXPECT_EQ(log.Count(engine::LogType::Warning, "'cmp' is busy"), 1);
  // The refused load finishes inside its own Load call, so its callback has run before any frame,
  // while the next load still waits for its completion.
  EXPECT_EQ(order, (std::vector<std::string>{"busy"}));
  g_release = true;
  ASSERT_TRUE(RunUntilIdle());
  // This load was started on the storage itself, so the queue's count does not cover it. Waiting
  // for it keeps its callback from touching the local flag after the test has returned.
  ASSERT_TRUE(DrainUntil([&] { return ownLoadDone; }));
  EXPECT_EQ(order, (std::vector<std::string>{"busy", "next"}));
}

TEST_F(LoadingUtilityTest, AStorageDisposedBeforeItsTurnCountsAsFinished) {
  auto first = Make("cmp");
  auto second = Make("player");
  int calls = 0;
  LoadingUtility::Load(first.get(), [&] { ++calls; });
  LoadingUtility::Load(second.get(), [&] { ++calls; });
  // No frame has run, so the first load has not been completed yet and the second is still waiting
  // when its storage goes away. Its callback is still expected.
  second.reset();
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(calls, 2);
}

TEST_F(LoadingUtilityTest, AResetForgetsTheQueueAndTheCount) {
  auto storage = Make("cmp");
  LoadingUtility::Load(storage.get());
  // Queues the same storage twice, so the reset meets both a started load and a waiting one.
  LoadingUtility::Load(storage.get());
  LoadingUtility::ResetClassState();
  EXPECT_EQ(LoadingUtility::NumProcessesRunning(), 0);
  // The completion of the load started before the reset changes nothing.
  for (int i = 0; i < 20; ++i) player_->Step();
  EXPECT_EQ(LoadingUtility::NumProcessesRunning(), 0);
}

}  // namespace
