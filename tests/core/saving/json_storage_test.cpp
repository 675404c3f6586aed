// JSON storages: the shared format, populating, the asynchronous operations and the variants.

#include "core/saving/a_save_object.h"
#include "core/saving/i_savable_object.h"
#include "core/saving/json_data_storage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <locale>
#include <string>
#include <thread>

#include "core/saving/js_data_storage.h"
#include "core/saving/json_data_storage_dirty.h"
#include "core/saving/json_data_storage_utils.h"
#include "core/saving/json_type_binder_fixer.h"
#include "platform/engine/log.h"
#include "saving_test_support.h"

namespace {

using saving_test::CoinReward;
using saving_test::Definition;
using saving_test::ProgressSO;
using saving_test::ReadFile;
using saving_test::Reward;
using saving_test::SkinReward;
using saving_test::WriteFile;
using zindle::JsonDataStorage;
using zindle::LoadResult;

// Fixture for the JSON storages. The tests share one pattern: a record is changed or a file is
// written by hand, then a second storage or the raw file text shows what really went through the
// disk.
class JsonStorageTest : public saving_test::SavingTest {
 protected:
  // The final false keeps the constructor from loading, so a test can put a file in place or
  // change the record first and then call Load itself. The files these storages write are compared
  // below as readable JSON.
  std::unique_ptr<JsonDataStorage<ProgressSO>> Plain(const std::string& id = "cmp") {
    return std::make_unique<JsonDataStorage<ProgressSO>>(id, "", false);
  }
};

// The expected text fixes the order as well as the content: the type name comes before the
// members, and the members follow in declared order.
TEST_F(JsonStorageTest, ADerivedMemberCarriesItsShortTypeNameFirstAndReadsBackAsThatType) {
  auto storage = Plain();
  auto coin = std::make_unique<CoinReward>();
  coin->amount = 50;
  coin->coin = "gold";
  storage->Data()->reward = std::move(coin);
  storage->Save();
  EXPECT_NE(ReadFile(File("cmp.dat")).find("\"reward\":{\"$type\":\"r_curr\",\"amount\":50,\"coin\":\"gold\"}"),
            std::string::npos);

  // A second storage starts with its own record, so the CoinReward found in it can only have been
  // built from the type name in the file.
  auto back = Plain();
  back->Load(true);
  auto* read = dynamic_cast<CoinReward*>(back->Data()->reward.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->amount, 50);
  EXPECT_EQ(read->coin, "gold");
}

// A locked file as the game wrote it: it still reads, and the same record is written to the same
// bytes, so saves made before keep opening and nothing rewrites them differently.
TEST_F(JsonStorageTest, ALockedFileWrittenBeforeReadsAndTheSameRecordIsWrittenByteForByte) {
  // {"lvl":42,"name":"Jürgen \"the\\boot\"\n\u0001","scores":[-7,0,2147483647],
  //  "reward":{"$type":"r_curr","amount":50,"coin":"gold"}}, locked with the device and word of "cmp".
  static constexpr const char* kWritten =
      "Hg+9OzkBBBGBXA/4mx2uYbiZH31XAem+Sk0HErh5soVgYiAuhXPkRUtFAg6kV50SF9zmHYpgNbq6j2uARrXS5AAizD4IMFaqElqDYaz72TOX"
      "d68dxDDnKNVP9vIXVda0RuFYQ6UQMNRDHB4o2zoAz6kev6NePajgvlaYjZNKos+QOqYX5KpgNMlXMTmkqi61qEea3Ruh6xGp09XYZaSmiw==";
  WriteFile(File("cmp.dat"), kWritten);
  // Passing true loads inside the constructor, which is why LastLoadResult can be checked with no
  // Load call.
  JsonDataStorage<ProgressSO> storage("cmp", KeyWordOf("cmp"), true);
  ASSERT_EQ(storage.LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(storage.Data()->lvl, 42);
  EXPECT_EQ(storage.Data()->name, "J\xC3\xBCrgen \"the\\boot\"\n\x01");
  // The scores cover a negative number, zero and the largest 32-bit int, so a change in how
  // integers are parsed or written shows up here.
  EXPECT_EQ(storage.Data()->scores, (std::vector<int>{-7, 0, 2147483647}));
  auto* coin = dynamic_cast<CoinReward*>(storage.Data()->reward.get());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->amount, 50);
  EXPECT_EQ(coin->coin, "gold");
  // With the old file gone, the bytes compared below can only come from this Save.
  std::filesystem::remove(File("cmp.dat"));
  storage.Save();
  // Equality of the locked text needs more than equal JSON: member order, escapes and the locking
  // itself must give the same output for the same input. A random element in the locking would
  // fail here.
  EXPECT_EQ(ReadFile(File("cmp.dat")), kWritten);
}

// The type name is written only when the object's real type differs from the declared one. Here
// both are Reward, so the object holds just its amount.
TEST_F(JsonStorageTest, AMemberOfItsDeclaredTypeCarriesNoTypeName) {
  auto storage = Plain();
  storage->Data()->reward = std::make_unique<Reward>();
  storage->Save();
  EXPECT_NE(ReadFile(File("cmp.dat")).find("\"reward\":{\"amount\":0}"), std::string::npos);
}

// Three elements go in and the middle one has an unregistered type. The result has two, and the
// skin reward moves from index 2 to index 1; no null is left in the gap.
TEST_F(JsonStorageTest, AListElementOfAnUnknownTypeIsSkippedAndTheRestKeepsItsOrder) {
  WriteFile(File("cmp.dat"),
            "{\"lvl\":4,\"rewards\":[{\"$type\":\"r_curr\",\"amount\":1,\"coin\":\"a\"},"
            "{\"$type\":\"r_gone\",\"amount\":2},{\"$type\":\"r_skin\",\"amount\":3,\"skin\":\"s\"}]}");
  auto storage = Plain();
  storage->Load(true);
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(storage->Data()->lvl, 4);
  ASSERT_EQ(storage->Data()->rewards.size(), 2u);
  EXPECT_EQ(storage->Data()->rewards[0]->amount, 1);
  EXPECT_NE(dynamic_cast<SkinReward*>(storage->Data()->rewards[1].get()), nullptr);
}

TEST_F(JsonStorageTest, WithoutSkippingAnUnknownListElementMakesTheFileUnreadable) {
  WriteFile(File("cmp.dat"), "{\"lvl\":4,\"rewards\":[{\"$type\":\"r_gone\",\"amount\":2}]}");
  // The setting is static, so it applies to storages in general and is made before this one loads.
  zindle::AJsonDataStorage::SetIgnoreMissingTypeInBinder(false);
  auto storage = Plain();
  storage->Load(true);
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Corrupt);
  // The text gives lvl 4 ahead of the unreadable list, yet the record ends with 0: a failed load
  // falls back to defaults and doesn't keep the part already read.
  EXPECT_EQ(storage->Data()->lvl, 0);
  // The unreadable text is kept unchanged in the .bkp file, so the player's data is not lost when
  // defaults take over.
  EXPECT_EQ(ReadFile(File("cmp.bkp")), "{\"lvl\":4,\"rewards\":[{\"$type\":\"r_gone\",\"amount\":2}]}");
}

TEST_F(JsonStorageTest, DefinitionAssetsAreWrittenAsTheirDictionaryIdsAndResolvedBack) {
  // The dictionary hands back this very object, as the pointer comparison at the end shows, so it
  // has to outlive both storages.
  Definition red("RedBoots");
  auto dictionary = std::make_shared<zindle::ScriptableObjectDictionary>();
  dictionary->AddEntry(&red);

  JsonDataStorage<ProgressSO> storage("cmp", "", dictionary, false);
  storage.Data()->skin = &red;
  storage.Save();
  EXPECT_NE(ReadFile(File("cmp.dat")).find("\"skin\":\"RedBoots\""), std::string::npos);

  JsonDataStorage<ProgressSO> back("cmp", "", dictionary, true);
  EXPECT_EQ(back.Data()->skin, &red);
}

TEST_F(JsonStorageTest, WithoutADictionaryAnAssetIsWrittenAsNullAndReadsAsNone) {
  Definition red("RedBoots");
  auto storage = Plain();
  storage->Data()->skin = &red;
  storage->Save();
  EXPECT_NE(ReadFile(File("cmp.dat")).find("\"skin\":null"), std::string::npos);

  WriteFile(File("cmp.dat"), "{\"skin\":\"RedBoots\"}");
  auto back = Plain();
  // Set beforehand so that the null below proves the load cleared the member; a reader that merely
  // ignored the unresolved id would leave the pointer to red.
  back->Data()->skin = &red;
  back->Load(true);
  EXPECT_EQ(back->LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(back->Data()->skin, nullptr);
}

// Load(true) fills the existing record in place. Pointers to it stay valid, and a member missing
// from the text keeps its current value, not its default.
TEST_F(JsonStorageTest, PopulatingKeepsTheRecordAndWhatTheTextDoesNotMention) {
  WriteFile(File("cmp.dat"), "{\"lvl\":8}");
  auto storage = Plain();
  ProgressSO* before = storage->Data();
  before->name = "kept";
  storage->Load(true);
  EXPECT_EQ(storage->Data(), before);
  EXPECT_EQ(before->lvl, 8);
  EXPECT_EQ(before->name, "kept");
}

// Load(false) replaces the record, so a pointer taken from Data() earlier must not be used
// afterwards. Defaults are written first and the text goes on top: name returns to "new" while lvl
// becomes 8.
TEST_F(JsonStorageTest, LoadingWithoutOverrideMakesANewRecordWithItsDefaults) {
  WriteFile(File("cmp.dat"), "{\"lvl\":8}");
  auto storage = Plain();
  storage->Data()->name = "dropped";
  storage->Load(false);
  EXPECT_EQ(storage->Data()->lvl, 8);
  EXPECT_EQ(storage->Data()->name, "new");
  EXPECT_EQ(storage->Data()->defaultsWritten, 1);
}

// Both counters live in the record, so a value of 1 shows that the constructor ran each step
// exactly once, whether or not it also loaded.
TEST_F(JsonStorageTest, ConstructionGivesDefaultsOrLoadsAndThenCallsOnInitializedOnce) {
  auto fresh = Plain();
  EXPECT_EQ(fresh->Data()->defaultsWritten, 1);
  EXPECT_EQ(fresh->Data()->initialized, 1);
  EXPECT_EQ(fresh->LastLoadResult(), LoadResult::NotLoaded);

  WriteFile(File("cmp.dat"), "{\"lvl\":8}");
  JsonDataStorage<ProgressSO> loaded("cmp", "", true);
  EXPECT_EQ(loaded.Data()->lvl, 8);
  EXPECT_EQ(loaded.Data()->initialized, 1);
}

// Nothing here calls Save. The file exists only because RequestSave reaches the storage that owns
// the record, and it is read straight after Ask, so the write has to be finished when the request
// returns.
TEST_F(JsonStorageTest, TheRecordsSaveRequestsReachItsStorageUntilItIsDisposed) {
  struct Asking : ProgressSO {
    void Ask() { RequestSave(); }
  };
  JsonDataStorage<Asking> storage("cmp", "", false);
  storage.Data()->lvl = 3;
  storage.Data()->Ask();
  EXPECT_NE(ReadFile(File("cmp.dat")).find("\"lvl\":3"), std::string::npos);
}

TEST_F(JsonStorageTest, AnAsyncLoadRunsOnAWorkerAndCompletesOnTheMainThread) {
  WriteFile(File("cmp.dat"), "{\"lvl\":8}");
  auto storage = Plain();
  const auto mainThread = std::this_thread::get_id();
  std::thread::id calledOn;
  zindle::ISavableObject* handed = nullptr;
  int calls = 0;
  // The callback captures locals by reference, which works because the test drains the queue and
  // waits for the call before those locals go out of scope.
  ASSERT_TRUE(storage->LoadAsync([&](zindle::ISavableObject* record) {
    calledOn = std::this_thread::get_id();
    handed = record;
    ++calls;
  }));
  ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, mainThread);
  EXPECT_EQ(handed, storage->Data());
  EXPECT_EQ(storage->Data()->lvl, 8);
  EXPECT_NE(storage->Data()->populatedOn, mainThread);
  // A default thread id stands for no thread. Without this check, a record that was never
  // populated would also pass the comparison above.
  EXPECT_NE(storage->Data()->populatedOn, std::thread::id());
}

TEST_F(JsonStorageTest, AnAsyncSaveWritesOnAWorkerAndCompletesOnTheMainThread) {
  saving_test::CountingStorage storage("cmp", KeyWordOf("cmp"), false);
  storage.Data()->lvl = 11;
  const auto mainThread = std::this_thread::get_id();
  std::thread::id calledOn;
  ASSERT_TRUE(storage.SaveAsync([&](zindle::ISavableObject*) { calledOn = std::this_thread::get_id(); }));
  // The default id doubles as the "not called yet" marker, so no separate flag is needed.
  ASSERT_TRUE(DrainUntil([&] { return calledOn != std::thread::id(); }));
  EXPECT_EQ(calledOn, mainThread);
  ASSERT_EQ(storage.writes.size(), 1u);
  // The storage notes the thread of each write, which separates the worker's file access from the
  // completion checked above on the main thread.
  EXPECT_NE(storage.writes[0].thread, mainThread);

  zindle::JsonDataStorage<ProgressSO> back("cmp", KeyWordOf("cmp"), true);
  EXPECT_EQ(back.Data()->lvl, 11);
}

TEST_F(JsonStorageTest, OnlyOneAsyncOperationRunsAtATimeAndANewOneMayStartFromTheCompletion) {
  auto storage = Plain();
  int completions = 0;
  bool restarted = false;
  ASSERT_TRUE(storage->LoadAsync([&](zindle::ISavableObject*) {
    ++completions;
    // Started from inside the first completion, this succeeds only if the storage counts the first
    // operation as over before it calls back. The inner callback just increments, so the chain
    // ends at two.
    if (completions == 1) restarted = storage->LoadAsync([&](zindle::ISavableObject*) { ++completions; });
  }));
  ASSERT_TRUE(DrainUntil([&] { return completions == 2; }));
  EXPECT_TRUE(restarted);
}

TEST_F(JsonStorageTest, ASecondStartWhileTheFirstRunsIsRefused) {
  // A record whose read blocks until released keeps the worker busy for as long as needed.
  static std::atomic<bool> release{false};
  // Static because a local struct's methods can't use the automatic variables of the enclosing
  // function.
  static std::atomic<bool> reading{false};
  struct Slow : ProgressSO {
    void OnDeserialized() {
      reading = true;
      while (!release) std::this_thread::yield();
    }
  };
  // Statics outlive the test body, so both flags are reset in case the test is repeated in the
  // same process.
  release = false;
  reading = false;
  WriteFile(File("cmp.dat"), "{\"lvl\":1}");
  JsonDataStorage<Slow> storage("cmp", "", false);
  int completions = 0;
  ASSERT_TRUE(storage.LoadAsync([&](zindle::ISavableObject*) { ++completions; }));
  while (!reading) std::this_thread::yield();
  // By now the worker has reported that it is inside OnDeserialized and it can't leave until
  // released, so the refusals don't depend on timing. A load blocks a save as well as another
  // load.
  EXPECT_FALSE(storage.LoadAsync([&](zindle::ISavableObject*) { ++completions; }));
  EXPECT_FALSE(storage.SaveAsync([&](zindle::ISavableObject*) { ++completions; }));
  // The worker has to be released before anything waits for it, including the storage's
  // destruction, or the test would hang.
  release = true;
  ASSERT_TRUE(DrainUntil([&] { return completions == 1; }));
  EXPECT_TRUE(DrainUntil([&] { return !storage.IsThreadActive(); }));
  // One more drain after the worker is idle would run a completion wrongly queued by a refused
  // start, and the count would then exceed 1.
  engine::MainThreadQueue::Main().Drain();
  EXPECT_EQ(completions, 1);
}

// The frame a load or save lands in is the same on every run: on the manual clock the frame after
// the start waits for the worker, however slow the disk, instead of running on without it.
TEST_F(JsonStorageTest, OnTheManualClockAnAsyncOperationCompletesInTheNextFrameHoweverSlowItsWorker) {
  struct Sluggish : ProgressSO {
    void OnDeserialized() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }
  };
  WriteFile(File("cmp.dat"), "{\"lvl\":5}");
  JsonDataStorage<Sluggish> storage("cmp", "", false);
  engine::Player player;
  int loads = 0;
  int saves = 0;
  ASSERT_TRUE(storage.LoadAsync([&](zindle::ISavableObject*) { ++loads; }));
  // A single Step and no polling: the 100 ms sleep makes the worker far slower than an unwaited
  // frame, so loads reaches 1 only if the frame waits.
  player.Step();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(storage.Data()->lvl, 5);
  ASSERT_TRUE(storage.SaveAsync([&](zindle::ISavableObject*) { ++saves; }));
  player.Step();
  EXPECT_EQ(saves, 1);
  // Nothing may remain expected after both operations, since a leftover count would concern later
  // frames.
  EXPECT_EQ(engine::MainThreadQueue::Main().Expected(), 0u);
}

TEST_F(JsonStorageTest, AnAsyncLoadOfABadFileStillCompletesWithTheDefaults) {
  WriteFile(File("cmp.dat"), "{\"lvl\":");
  auto storage = Plain();
  // A value other than the default, so the 0 seen afterwards shows that defaults were written
  // again and the record was not just left alone.
  storage->Data()->lvl = 4;
  bool done = false;
  ASSERT_TRUE(storage->LoadAsync([&](zindle::ISavableObject*) { done = true; }));
  ASSERT_TRUE(DrainUntil([&] { return done; }));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Corrupt);
  EXPECT_EQ(storage->Data()->lvl, 0);
  EXPECT_TRUE(std::filesystem::exists(File("cmp.bkp")));
}

TEST_F(JsonStorageTest, AnAsyncLoadThatFailsToReadIsLoggedAndStillCompletes) {
  // A directory under the file's name makes the path exist while reading it as a file fails. This
  // is a read error, unlike the malformed text in the previous test.
  std::filesystem::create_directory(File("cmp.dat"));
  auto storage = Plain();
  engine::ScopedLogCapture log;
  bool done = false;
  // The flag is set only for a non-null record, so the wait below also checks that the completion
  // still hands one over.
  ASSERT_TRUE(storage->LoadAsync([&](zindle::ISavableObject* record) { done = record != nullptr; }));
  ASSERT_TRUE(DrainUntil([&] { return done; }));
  EXPECT_EQ(log.Count(engine::LogType::Error, "'cmp'"), 1);
}

TEST_F(JsonStorageTest, DisposingWaitsForTheWorkerAndTheCompletionThenGetsNoRecord) {
  WriteFile(File("cmp.dat"), "{\"lvl\":8}");
  auto storage = Plain();
  int calls = 0;
  // Starts non-null so that the null at the end must have come from the completion. The pointer is
  // never dereferenced, as the storage is gone by then.
  zindle::ISavableObject* handed = &*storage;
  ASSERT_TRUE(storage->LoadAsync([&](zindle::ISavableObject* record) {
    ++calls;
    handed = record;
  }));
  // Destroyed while the load may still be running and before the queue is drained, so the
  // completion arrives after its record no longer exists.
  storage.reset();
  ASSERT_TRUE(DrainUntil([&] { return calls > 0; }));
  EXPECT_EQ(handed, nullptr);
}

TEST_F(JsonStorageTest, TwoStoragesSavingAtOnceOnTwoThreadsWriteTwoCompleteFiles) {
  auto a = std::make_unique<JsonDataStorage<ProgressSO>>("cmp", KeyWordOf("cmp"), false);
  auto b = std::make_unique<JsonDataStorage<ProgressSO>>("player", KeyWordOf("player"), false);
  // One list counts up to 199 and the other down to -199, so contents mixed between the two files
  // would be noticed.
  for (int i = 0; i < 200; ++i) {
    a->Data()->scores.push_back(i);
    b->Data()->scores.push_back(-i);
  }
  int done = 0;
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(a->SaveAsync([&](zindle::ISavableObject*) { ++done; }));
    ASSERT_TRUE(b->SaveAsync([&](zindle::ISavableObject*) { ++done; }));
    // Each storage accepts one operation at a time, so both must complete before the next round
    // starts: done is 2 after round 0 and 20 after round 9.
    ASSERT_TRUE(DrainUntil([&] { return done == 2 * (round + 1); }));
  }
  JsonDataStorage<ProgressSO> readA("cmp", KeyWordOf("cmp"), true);
  JsonDataStorage<ProgressSO> readB("player", KeyWordOf("player"), true);
  EXPECT_EQ(readA.LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(readB.LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(readA.Data()->scores, a->Data()->scores);
  EXPECT_EQ(readB.Data()->scores, b->Data()->scores);
}

// Declared at namespace scope because a local class can't have a member template such as Describe.
// This Describe hides the inherited one, so only the two numbers are written.
struct Floats : ProgressSO {
  float speed = 0.1f;
  double ratio = 2.5;
  template <class V>
  void Describe(V& v) {
    v("speed", speed);
    v("ratio", ratio);
  }
};

// A decimal comma for streams, whatever locales the machine has installed.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits: a stream using this facet prints 1234.5 as 1.234,5, which is not a
  // valid JSON number.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(JsonStorageTest, NumbersAreWrittenTheSameUnderACommaLocale) {
  // The locale takes ownership of the facet, so it is not deleted here. The previous global locale
  // is returned and kept for restoring.
  const std::locale previousStreams = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string saved = previous ? previous : "C";
  // Also the C locale when the machine has one with a comma.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  {
    JsonDataStorage<Floats> storage("cmp", "", false);
    // Large enough to trigger digit grouping and exactly representable as a float, so both
    // separators are tested without rounding getting in the way.
    storage.Data()->speed = 1234.5f;
    storage.Save();
    EXPECT_EQ(ReadFile(File("cmp.dat")), "{\"speed\":1234.5,\"ratio\":2.5}");
    JsonDataStorage<Floats> back("cmp", "", true);
    EXPECT_FLOAT_EQ(back.Data()->speed, 1234.5f);
    EXPECT_DOUBLE_EQ(back.Data()->ratio, 2.5);
  }
  // Both locales are process-wide and would otherwise carry over into the tests that run after
  // this one.
  std::setlocale(LC_NUMERIC, saved.c_str());
  std::locale::global(previousStreams);
}

TEST_F(JsonStorageTest, UtilsSerializeCompactOrIndentedAndDeserializeByTypeName) {
  CoinReward coin;
  coin.amount = 5;
  coin.coin = "gold";
  // Serializing through the base reference makes the declared type Reward and the real type
  // CoinReward, which is what brings the type name into the output.
  const Reward& asBase = coin;
  EXPECT_EQ(zindle::JsonDataStorageUtils::Serialize(asBase, false),
            "{\"$type\":\"r_curr\",\"amount\":5,\"coin\":\"gold\"}");
  const std::string indented = zindle::JsonDataStorageUtils::Serialize(asBase, true);
  EXPECT_NE(indented.find('\n'), std::string::npos);

  auto back = zindle::JsonDataStorageUtils::Deserialize<std::unique_ptr<Reward>>(indented);
  auto* read = dynamic_cast<CoinReward*>(back.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->coin, "gold");
  // A single value has no list to be skipped from, so an unregistered type name surfaces as an
  // exception to the caller.
  EXPECT_THROW(zindle::JsonDataStorageUtils::Deserialize<std::unique_ptr<Reward>>("{\"$type\":\"r_gone\"}"),
               engine::json::UnknownTypeError);
}

TEST_F(JsonStorageTest, AnAliasReadsAnOldTypeNameIntoTheRegisteredType) {
  engine::Player player;
  auto* fixer = engine::GameObject::Create("fixer")->AddComponent<zindle::JsonTypeBinderFixer>();
  (void)fixer;
  // Added before waking through a fresh object, so the alias list is in place when it wakes.
  auto* go = engine::GameObject::Create("fixer2");
  // An inactive object doesn't wake its components when they are added, which leaves time to fill
  // the alias list before SetActive(true).
  go->SetActive(false);
  auto* late = go->AddComponent<zindle::JsonTypeBinderFixer>();
  // Each pair maps a name found in files to a registered type name. The second target isn't
  // registered, so it gives one warning, and the first alias still works.
  late->NameToTypeBinds = {{"coins_v1", "r_curr"}, {"bad", "r_unknown"}};
  engine::ScopedLogCapture log;
  go->SetActive(true);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "r_unknown"), 1);

  WriteFile(File("cmp.dat"), "{\"reward\":{\"$type\":\"coins_v1\",\"amount\":2,\"coin\":\"x\"}}");
  auto storage = Plain();
  storage->Load(true);
  EXPECT_NE(dynamic_cast<CoinReward*>(storage->Data()->reward.get()), nullptr);
  // Saving writes the registered name and not the alias, so an old file moves to the current name
  // the first time it is saved.
  storage->Save();
  EXPECT_NE(ReadFile(File("cmp.dat")).find("\"$type\":\"r_curr\""), std::string::npos);
}

// ---- the exporting variant ----

class ExternalStorageTest : public JsonStorageTest {};

TEST_F(ExternalStorageTest, ExportedTextOpensOnAnotherDevice) {
  StartGame();
  std::string exported;
  {
    zindle::JsonDataStorageDirtyExternal<ProgressSO> storage("_CRC", KeyWordOf("_CRC"), false);
    storage.Data()->lvl = 17;
    exported = storage.ExternalSaveData(false);
    // Without the plain flag the export must not show member names; with it, the text starts as
    // ordinary JSON.
    EXPECT_EQ(exported.find("lvl"), std::string::npos);
    EXPECT_EQ(storage.ExternalSaveData(true).substr(0, 9), "{\"lvl\":17");
  }
  // The device changes only after the export is made and the first storage is gone, so reading the
  // text here shows that it doesn't depend on the exporting device's id.
  BecomeDevice(saving_test::kOtherDeviceId);
  zindle::JsonDataStorageDirtyExternal<ProgressSO> other("_CRC", KeyWordOf("_CRC"), false);
  ProgressSO* before = other.Data();
  EXPECT_TRUE(other.ExternalLoadData(exported, true, false));
  // The import filled the existing record, so pointers held elsewhere stay valid.
  EXPECT_EQ(other.Data(), before);
  EXPECT_EQ(other.Data()->lvl, 17);
}

TEST_F(ExternalStorageTest, ATextThatDoesNotDecryptOrIsNotARecordLeavesTheRecordUntouched) {
  StartGame();
  zindle::JsonDataStorageDirtyExternal<ProgressSO> storage("_CRC", KeyWordOf("_CRC"), false);
  storage.Data()->lvl = 3;
  storage.Data()->name = "mine";
  EXPECT_FALSE(storage.ExternalLoadData("garbage", true, false));
  // lvl and name are valid and come before the broken scores. Reading straight into the live
  // record would leave lvl at 9, so the unchanged 3 below shows that a bad text is rejected as a
  // whole.
  EXPECT_FALSE(storage.ExternalLoadData("{\"lvl\":9,\"name\":\"x\",\"scores\":\"no\"}", true, true));
  EXPECT_FALSE(storage.ExternalLoadData("{\"lvl\":9,\"reward\":{\"$type\":\"nope\"}}", true, true));
  EXPECT_EQ(storage.Data()->lvl, 3);
  EXPECT_EQ(storage.Data()->name, "mine");
  // Earlier failures don't block the storage: the next valid text is accepted, and the last
  // argument marks it as plain JSON.
  EXPECT_TRUE(storage.ExternalLoadData("{\"lvl\":9}", true, true));
  EXPECT_EQ(storage.Data()->lvl, 9);
}

// ---- the storage in the engine's own JSON form ----

class StatesSO : public zindle::ASaveObject {
 public:
  std::vector<std::string> ids;
  void WriteDefaults() override { ids.clear(); }
  template <class V>
  void Describe(V& v) {
    // The key in the file is "States", not the member's name, so renaming ids is harmless while
    // changing this string would stop existing files from being read.
    v("States", ids);
  }
  void Ask() { RequestSave(); }
};

TEST_F(JsonStorageTest, TheEngineJsonStorageRoundTripsAndAnswersSaveRequests) {
  {
    // The last argument has the opposite sense to that of JsonDataStorage: false loads during
    // construction and true suppresses it, as the two storages at the end of the test show.
    zindle::JSDataStorage<StatesSO> storage("_ach", KeyWordOf("_ach"), false);
    EXPECT_TRUE(storage.Data()->ids.empty());
    storage.Data()->ids = {"first_goal", "ten_levels"};
    storage.Data()->Ask();
    // This storage has no asynchronous save and reports the attempt by throwing, where
    // JsonDataStorage returns false for a refused start.
    EXPECT_THROW(storage.SaveAsync({}), std::logic_error);
  }
  zindle::JSDataStorage<StatesSO> back("_ach", KeyWordOf("_ach"), false);
  EXPECT_EQ(back.Data()->ids, (std::vector<std::string>{"first_goal", "ten_levels"}));
  zindle::JSDataStorage<StatesSO> suppressed("_ach", KeyWordOf("_ach"), true);
  EXPECT_TRUE(suppressed.Data()->ids.empty());
}

// The load happens in the constructor, so the result is ready at once. The backup keeps the
// original text, just as for the other storages.
TEST_F(JsonStorageTest, TheEngineJsonStorageTreatsABadFileLikeTheOthers) {
  WriteFile(File("_ach.dat"), "not from this device");
  zindle::JSDataStorage<StatesSO> storage("_ach", KeyWordOf("_ach"), false);
  EXPECT_EQ(storage.LastLoadResult(), LoadResult::Corrupt);
  EXPECT_EQ(ReadFile(File("_ach.bkp")), "not from this device");
}

}  // namespace
