// The storage file: its path, its cipher, and what a load does with a missing or bad file.

#include "core/saving/a_data_storage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "core/saving/failed_saves.h"
#include "core/saving/json_data_storage.h"
#include "core/saving/json_data_storage_dirty.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "saving_test_support.h"

namespace {

using saving_test::ProgressSO;
using saving_test::ReadFile;
using saving_test::WriteFile;
using zindle::JsonDataStorage;
using zindle::LoadResult;

// Fixture for storages over one save file. Tests make several storage objects with the same id, so
// what one writes another has to read from disk, as after a restart. The directory, the device id
// and the key words come from the base class.
class DataStorageTest : public saving_test::SavingTest {
 protected:
  // A storage of the game's "player" file, locked with its key word unless told otherwise.
  std::unique_ptr<JsonDataStorage<ProgressSO>> Make(bool locked = true, const std::string& id = "player") {
    // The key word argument alone decides whether the storage is locked or writes plain JSON; the
    // rest of the construction is the same for both.
    return std::make_unique<JsonDataStorage<ProgressSO>>(id, locked ? KeyWordOf(id) : "", false);
  }

  // Writes a record with recognisable content through a storage of this device.
  std::string WriteProgress(const std::string& id = "player", bool locked = true) {
    // This storage is gone when the function returns. A test that calls Make afterwards starts
    // from the file and shares no record with the writer.
    auto storage = Make(locked, id);
    storage->Data()->lvl = 42;
    storage->Data()->name = "striker";
    storage->Save();
    return ReadFile(storage->FilePath());
  }

  // Nothing the device or the settings keep secret appears in any message.
  static void ExpectNoSecret(const engine::ScopedLogCapture& log) {
    // The cipher key depends on the device id, the salt and the key word, so the messages are
    // searched for all of them. The values are read from the raw settings at this moment, which
    // includes key words made during the test.
    const auto raw = saving_test::ReadRawSettings();
    for (const auto& entry : log.Entries()) {
      EXPECT_EQ(entry.message.find(saving_test::kDeviceId), std::string::npos) << entry.message;
      EXPECT_EQ(entry.message.find(raw.saltHex), std::string::npos) << entry.message;
      for (const auto& [id, word] : raw.keyWords.items()) {
        EXPECT_EQ(entry.message.find(word.get<std::string>()), std::string::npos) << entry.message;
      }
    }
  }
};

TEST_F(DataStorageTest, TheFileIsNamedByTheIdAndExtensionInTheDataDirectory) {
  EXPECT_EQ(zindle::ADataStorage::GetFilePath("player", "dat"), dir_.string() + "/player.dat");
  auto storage = Make();
  EXPECT_EQ(storage->FilePath(), dir_.string() + "/player.dat");
  EXPECT_EQ(storage->BackupFilePath(), dir_.string() + "/player.bkp");
  EXPECT_TRUE(storage->Locked());
  EXPECT_FALSE(Make(false)->Locked());
}

TEST_F(DataStorageTest, ALockedFileIsOneBase64LineThatDecryptsIndependentlyToExactlyTheJson) {
  auto storage = Make();
  storage->Data()->lvl = 42;
  storage->Data()->name = "J\xC3\xBCrgen \"the boot\"";
  storage->Data()->scores = {3, 1, 2};
  storage->Save();

  const std::string file = ReadFile(storage->FilePath());
  ASSERT_FALSE(file.empty());
  // Base64 writes three bytes as four characters and fills the last group with =. A line break or
  // a missing character would show up here or in the check of the alphabet below.
  EXPECT_EQ(file.size() % 4, 0u);
  for (char c : file) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=') << int(c);
  }
  // The text is recovered by a test helper from the device id, key word and salt, so an error that
  // Encrypt and Decrypt shared would still be noticed. The order of the members and the explicit
  // nulls belong to what is compared.
  const std::string json = saving_test::DecryptIndependently(file, saving_test::kDeviceId, KeyWordOf("player"),
                                                             saving_test::ReadRawSettings().saltHex);
  EXPECT_EQ(json,
            "{\"lvl\":42,\"name\":\"J\xC3\xBCrgen \\\"the boot\\\"\",\"scores\":[3,1,2],\"reward\":null,"
            "\"rewards\":[],\"skin\":null}");
}

TEST_F(DataStorageTest, TheSameRecordGivesTheSameFileTwice) {
  const std::string first = WriteProgress();
  // Key and vector both follow from fixed inputs, so equal records give equal bytes. Tests that
  // compare whole locked files after a second save rely on this.
  EXPECT_EQ(WriteProgress(), first);
}

TEST_F(DataStorageTest, AnUnlockedFileIsThePlainJsonText) {
  const std::string file = WriteProgress("player", false);
  EXPECT_EQ(file, "{\"lvl\":42,\"name\":\"striker\",\"scores\":[],\"reward\":null,\"rewards\":[],\"skin\":null}");
}

TEST_F(DataStorageTest, AFileReadsBackIntoTheRecord) {
  WriteProgress();
  auto storage = Make();
  EXPECT_TRUE(storage->Load(true));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Loaded);
  EXPECT_TRUE(storage->SaveFileExists());
  EXPECT_EQ(storage->Data()->lvl, 42);
  EXPECT_EQ(storage->Data()->name, "striker");
}

TEST_F(DataStorageTest, WithNoFileTheDefaultsLoadAndNothingIsWritten) {
  auto storage = Make();
  // Set to something other than the default, so that the 0 checked below proves the load has put
  // the defaults back and not merely left the record alone.
  storage->Data()->lvl = 9;
  // True means the record is usable, not that a file was read: a missing, corrupt or unreadable
  // file gives true as well. LastLoadResult is what tells the cases apart.
  EXPECT_TRUE(storage->Load(true));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Missing);
  EXPECT_FALSE(storage->SaveFileExists());
  EXPECT_EQ(storage->Data()->lvl, 0);
  EXPECT_FALSE(std::filesystem::exists(storage->FilePath()));
}

TEST_F(DataStorageTest, AByteOrderMarkInFrontOfAnUnlockedFileIsAccepted) {
  const std::string file = WriteProgress("player", false);
  // The mark is the three bytes EF BB BF. They are not JSON, so they have to be skipped before the
  // text is parsed.
  WriteFile(File("player.dat"), "\xEF\xBB\xBF" + file);
  auto storage = Make(false);
  storage->Load(true);
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(storage->Data()->lvl, 42);
}

TEST_F(DataStorageTest, AFileFromAnotherDeviceIsKeptAsBackupAndTheDefaultsLoad) {
  // The device id goes into the key. The same storage id and key word on another device therefore
  // give a file that this device cannot decrypt.
  BecomeDevice(saving_test::kOtherDeviceId);
  const std::string foreign = WriteProgress();
  BecomeDevice(saving_test::kDeviceId);

  engine::ScopedLogCapture log;
  auto storage = Make();
  storage->Data()->lvl = 5;
  EXPECT_TRUE(storage->Load(true));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Corrupt);
  EXPECT_TRUE(storage->SaveFileExists());
  EXPECT_EQ(storage->Data()->lvl, 0);
  EXPECT_EQ(storage->Data()->name, "new");
  EXPECT_EQ(ReadFile(File("player.bkp")), foreign);
  // The bad file stays until the next save replaces it.
  EXPECT_EQ(ReadFile(File("player.dat")), foreign);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "'player'"), 1);
  ExpectNoSecret(log);

  // This save overwrites the foreign file with the defaults. From here on the backup made by the
  // load is the only place where its bytes remain.
  storage->Save();
  EXPECT_NE(ReadFile(File("player.dat")), foreign);
  EXPECT_EQ(ReadFile(File("player.bkp")), foreign);
}

TEST_F(DataStorageTest, TheFirstBackupIsNeverReplacedAndTheLatestDifferentBadFileIsKeptBesideIt) {
  WriteFile(File("player.dat"), "first bad file");
  // Each load in this test uses a new storage object, so the object cannot remember which bad file
  // was already kept; the existing backup has to tell.
  Make()->Load(true);
  // The same bad file again changes nothing.
  Make()->Load(true);
  EXPECT_EQ(ReadFile(File("player.bkp")), "first bad file");
  EXPECT_FALSE(std::filesystem::exists(File("player.last.bkp")));

  // player.bkp already holds a different file, so this one goes to player.last.bkp, and the third
  // then replaces it there. At most two copies remain, the first bad file and the latest.
  WriteFile(File("player.dat"), "second bad file");
  Make()->Load(true);
  WriteFile(File("player.dat"), "third bad file");
  Make()->Load(true);
  EXPECT_EQ(ReadFile(File("player.bkp")), "first bad file");
  EXPECT_EQ(ReadFile(File("player.last.bkp")), "third bad file");
}

// One kind of damage and the storage it is tried on. make may build on the good text or ignore it,
// and locked must match the storage that reads the result.
struct BadFile {
  const char* name;
  // Makes the bad file's text from a good locked file of this device.
  std::string (*make)(const std::string& good);
  bool locked;
};

class DataStorageBadFile : public DataStorageTest, public ::testing::WithParamInterface<BadFile> {};

// Every file the storage cannot turn into a record is set aside and never silently overwritten.
TEST_P(DataStorageBadFile, IsCopiedAsideWithAWarningAndTheDefaultsLoad) {
  const auto& c = GetParam();
  // The good text is written with the same lock setting that the load uses, so a case that only
  // cuts or inserts something starts from a file that would have loaded.
  const std::string bad = c.make(WriteProgress("player", c.locked));
  WriteFile(File("player.dat"), bad);

  engine::ScopedLogCapture log;
  auto storage = Make(c.locked);
  storage->Data()->lvl = 7;
  EXPECT_TRUE(storage->Load(true));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Corrupt);
  EXPECT_EQ(storage->Data()->lvl, 0);
  EXPECT_EQ(storage->Data()->name, "new");
  EXPECT_EQ(ReadFile(File("player.bkp")), bad);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "'player'"), 1);
  ExpectNoSecret(log);
}

std::string PlainJsonIntoLocked(const std::string&) {
  return "{\"lvl\":42,\"name\":\"striker\",\"scores\":[],\"reward\":null,\"rewards\":[],\"skin\":null}";
}
std::string TruncatedBase64(const std::string& good) { return good.substr(0, good.size() / 2); }
// The length stays a multiple of four, so a check of the length would pass. A Base64 group needs
// at least two characters to carry one byte, which makes A=== invalid.
std::string BadPadding(const std::string& good) { return good.substr(0, good.size() - 4) + "A==="; }
// White space is tolerated only behind the line, as the DataStorageLineEnding cases show. In front
// of it, or inside it as in the next function, it makes the file corrupt.
std::string LeadingLineBreak(const std::string& good) { return "\n" + good; }
std::string LineBreakInside(const std::string& good) { return good.substr(0, 8) + "\r\n" + good.substr(8); }
std::string Empty(const std::string&) { return ""; }

INSTANTIATE_TEST_SUITE_P(
    Cases, DataStorageBadFile,
    ::testing::Values(BadFile{"PlainJsonIntoALockedStorage", &PlainJsonIntoLocked, true},
                      BadFile{"TruncatedBase64", &TruncatedBase64, true}, BadFile{"BadPadding", &BadPadding, true},
                      BadFile{"LeadingLineBreak", &LeadingLineBreak, true},
                      BadFile{"LineBreakInside", &LineBreakInside, true},
                      BadFile{"OnlyWhiteSpace", [](const std::string&) { return std::string(" \r\n"); }, true},
                      BadFile{"EmptyLocked", &Empty, true},
                      BadFile{"NotJson", [](const std::string& g) { return g.substr(0, g.size() - 3); }, false},
                      BadFile{"WrongKind", [](const std::string&) { return std::string("{\"lvl\":\"high\"}"); }, false},
                      BadFile{"NotAnObject", [](const std::string&) { return std::string("[1,2,3]"); }, false},
                      BadFile{"UnknownTypeOutsideAList",
                              [](const std::string&) {
                                // This is well-formed JSON and lvl could be read. The unknown
                                // $type of the single member reward is enough to make the whole
                                // file count as corrupt.
                                return std::string("{\"lvl\":3,\"reward\":{\"$type\":\"r_nope\",\"amount\":1}}");
                              },
                              false},
                      BadFile{"EmptyUnlocked", &Empty, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataStorageTest, ALockedFileThatDecryptsButDoesNotParseIsSetAsideToo) {
  // Encrypted with this device's key, so only the JSON is wrong.
  struct Peek : JsonDataStorage<ProgressSO> {
    using JsonDataStorage<ProgressSO>::JsonDataStorage;
    // Exposes the inherited EncryptText, so the test can produce ciphertext under the right key
    // for a text that is not complete JSON.
    std::string Encrypt(const std::string& text) const { return EncryptText(text); }
  };
  Peek peek("player", KeyWordOf("player"), false);
  const std::string bad = peek.Encrypt("{\"lvl\":42,");
  WriteFile(File("player.dat"), bad);

  engine::ScopedLogCapture log;
  auto storage = Make();
  storage->Data()->lvl = 7;
  storage->Load(true);
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Corrupt);
  EXPECT_EQ(storage->Data()->lvl, 0);
  EXPECT_EQ(ReadFile(File("player.bkp")), bad);
  // Decryption succeeds here, so the warning has to name the parse as the step that failed.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "does not parse"), 1);
  ExpectNoSecret(log);
}

// Beside the file, saves leave only the file they replaced, kept for the next save to write
// into, and that goes when the spares are released.
TEST_F(DataStorageTest, ASaveLeavesNoTemporaryFileBehindButTheSpareOfItsFile) {
  auto storage = Make();
  // Collects whatever lies beside player.dat, so a backup made by mistake would be noticed as well
  // as a temporary file.
  auto others = [this] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename() != "player.dat") names.push_back(entry.path().filename().string());
    }
    return names;
  };
  for (int i = 0; i < 5; ++i) {
    storage->Data()->lvl = i;
    storage->Save();
    // The first save has no earlier file to replace and may leave nothing. Later saves must reuse
    // or replace the one spare and not add another each time.
    EXPECT_LE(others().size(), 1u) << "after save " << i;
  }
  const auto spare = others();
  ASSERT_EQ(spare.size(), 1u);
  // The name is the file's own name, .tmp-, the process id and a further part after a dash. Only
  // the prefix is compared, so that last part is left open.
  EXPECT_EQ(spare[0].rfind("player.dat.tmp-" + std::to_string(::getpid()) + "-", 0), 0u) << spare[0];
  // Deletes the spare but not the saved file: the load below still finds the value of the last
  // save, i = 4.
  engine::files::ReleaseSpares();
  EXPECT_EQ(others(), std::vector<std::string>{});
  EXPECT_TRUE(storage->Load(true));
  EXPECT_EQ(storage->Data()->lvl, 4);
}

TEST_F(DataStorageTest, AnUnwritableTargetFailsTheSaveAndKeepsNothingHalfWritten) {
  std::filesystem::create_directory(File("player.dat"));
  auto storage = Make();
  // No load came before this save, so it tries to write and the failure is thrown. After a load
  // that found the path unreadable, Save returns false instead.
  EXPECT_THROW(storage->Save(), std::system_error);
  EXPECT_TRUE(std::filesystem::is_directory(File("player.dat")));
}

TEST_F(DataStorageTest, ALockedStorageNeedsItsSettings) {
  zindle::StorageSettings::SetPath("/nonexistent/storage.json");
  // Make fails already, before any load or save, so a locked storage never comes into being
  // without the settings its key depends on.
  EXPECT_THROW(Make(true), std::runtime_error);
  // An unlocked one does not read them.
  EXPECT_NO_THROW(Make(false));
}

// ---- a locked line as editors and transfers leave it

class DataStorageLineEnding : public DataStorageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DataStorageLineEnding, WhiteSpaceAfterTheBase64LineStillOpens) {
  const std::string good = WriteProgress();
  // The ending is appended to an otherwise good line. It has to be dropped before decoding, and as
  // nothing is lost by that, no backup is made.
  WriteFile(File("player.dat"), good + GetParam());
  auto storage = Make();
  storage->Load(true);
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(storage->Data()->lvl, 42);
  EXPECT_FALSE(std::filesystem::exists(File("player.bkp")));
}

INSTANTIATE_TEST_SUITE_P(Endings, DataStorageLineEnding, ::testing::Values("\n", "\r\n", "\n\n", " ", "\t\r\n"));

// ---- a file that is there but cannot be read

TEST_F(DataStorageTest, AFolderInPlaceOfTheFileLoadsTheDefaultsAndIsNeverWrittenOver) {
  std::filesystem::create_directory(File("player.dat"));
  engine::ScopedLogCapture log;
  auto storage = Make();
  storage->Data()->lvl = 7;
  EXPECT_TRUE(storage->Load(true));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Unreadable);
  EXPECT_TRUE(storage->SaveFileExists());
  // There is something at the path, so it is not Missing, and its content cannot be copied aside
  // as for a corrupt file. Refusing writes is what protects it.
  EXPECT_TRUE(storage->WritesRefused());
  EXPECT_EQ(storage->Data()->lvl, 0);
  EXPECT_EQ(log.Count(engine::LogType::Error, "'player'"), 1);

  for (int i = 0; i < 3; ++i) {
    storage->Data()->lvl = i;
    // A refused save returns false and does not throw. Three in a row give one warning, and the
    // storage is listed as failed although no write was attempted.
    EXPECT_FALSE(storage->Save());
  }
  EXPECT_TRUE(std::filesystem::is_directory(File("player.dat")));
  EXPECT_EQ(log.Count(engine::LogType::Warning, "'player' is not saved"), 1);
  EXPECT_EQ(zindle::FailedSaves::Ids(), std::vector<std::string>{"player"});

  // A later load that finds the way clear lifts the refusal.
  std::filesystem::remove(File("player.dat"));
  // The refusal is held by the storage and decided again at each load, so the removed folder takes
  // effect through this call. A missing file counts as clear.
  storage->Load(true);
  EXPECT_FALSE(storage->WritesRefused());
  storage->Data()->lvl = 5;
  EXPECT_TRUE(storage->Save());
  EXPECT_TRUE(zindle::FailedSaves::Ids().empty());
}

TEST_F(DataStorageTest, AFileWithoutReadAccessIsNeverWrittenOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000; the folder case covers the rule";
  const std::string good = WriteProgress();
  // Only the file loses its permissions; the directory stays writable. A save puts a new file at
  // the path, so the file's own mode would not stop it, and the refusal has to.
  std::filesystem::permissions(File("player.dat"), std::filesystem::perms::none);
  auto storage = Make();
  storage->Load(true);
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Unreadable);
  EXPECT_FALSE(storage->Save());
  // Reading is allowed again only so that the test can compare the bytes.
  std::filesystem::permissions(File("player.dat"), std::filesystem::perms::owner_read);
  EXPECT_EQ(ReadFile(File("player.dat")), good);
}

TEST_F(DataStorageTest, AnAsyncLoadOfAnUnreadableFileCompletesWithTheDefaults) {
  std::filesystem::create_directory(File("player.dat"));
  auto storage = Make();
  storage->Data()->lvl = 7;
  bool done = false;
  // The return value says that the load was started. The record arrives later through the
  // callback, while DrainUntil runs, and it is not null even though the file could not be read.
  ASSERT_TRUE(storage->LoadAsync([&](zindle::ISavableObject* record) { done = record != nullptr; }));
  ASSERT_TRUE(DrainUntil([&] { return done; }));
  EXPECT_EQ(storage->LastLoadResult(), LoadResult::Unreadable);
  EXPECT_EQ(storage->Data()->lvl, 0);
}

// ---- a file read only in part

// A record that reads past a member it cannot read, as the game's records do.
class LenientSO : public zindle::AJsonSaveObjectDirty {
 public:
  int lvl = 0;
  std::string name;
  std::vector<std::unique_ptr<saving_test::Reward>> rewards;
  saving_test::Definition* skin = nullptr;

  void WriteDefaults() override {
    lvl = 0;
    name = "new";
    rewards.clear();
    skin = nullptr;
  }
  // Names the members once for whatever visitor is passed in, so the keys and their order cannot
  // differ between the uses of this record.
  template <class V>
  void Describe(V& v) {
    Member(v, "lvl", lvl);
    Member(v, "name", name);
    Member(v, "rewards", rewards);
    Member(v, "skin", skin);
  }

 private:
  template <class V, class T>
  static void Member(V& v, std::string_view key, T& member) {
    // Each member has its own try, so an error ends only that member: in
    // {"lvl":"high","name":"kept"} lvl fails and name is still read. Although the error is
    // swallowed here, the storage is expected to notice it and to report a partial read.
    try {
      v(key, member);
    } catch (const engine::json::JsonError&) {
    }
  }
};

// logged is a fragment that has to appear in some log message: the number of members for a value
// of the wrong kind, or the quoted id for an unknown type or a missing asset.
struct PartCase {
  const char* name;
  const char* text;
  const char* logged;
};

class DataStoragePartialRead : public DataStorageTest, public ::testing::WithParamInterface<PartCase> {};

// The next save writes the record without what could not be read, so the file is kept first.
TEST_P(DataStoragePartialRead, KeepsTheFileAsideAndTheRestOfIt) {
  const auto& c = GetParam();
  WriteFile(File("player.dat"), c.text);
  engine::ScopedLogCapture log;
  JsonDataStorage<LenientSO> storage("player", "", false);
  storage.Load(true);
  // A partial read counts as Loaded and not as Corrupt. The warning and the backup are the signs
  // that something was left out.
  EXPECT_EQ(storage.LastLoadResult(), LoadResult::Loaded);
  EXPECT_EQ(storage.Data()->name, "kept");
  EXPECT_EQ(ReadFile(File("player.bkp")), c.text);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "'player' was read only in part"), 1);
  EXPECT_TRUE(log.Contains(c.logged));

  // The record no longer contains the part that could not be read, so this save removes it from
  // player.dat. The backup must not change with it.
  storage.Save();
  EXPECT_NE(ReadFile(File("player.dat")), c.text);
  EXPECT_EQ(ReadFile(File("player.bkp")), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataStoragePartialRead,
    ::testing::Values(PartCase{"AStringLevel", R"({"lvl":"high","name":"kept"})", "1 member(s)"},
                      PartCase{"AnArrayForAName", R"({"lvl":2,"name":"kept","rewards":{"a":1}})", "1 member(s)"},
                      PartCase{"AnUnknownTypeInAList",
                               R"({"name":"kept","rewards":[{"$type":"r_curr","amount":1},{"$type":"r_gone"}]})",
                               "'r_gone'"},
                      PartCase{"AnAssetIdWithNoAsset", R"({"name":"kept","skin":"Fire"})", "'Fire'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataStorageTest, AWholeReadKeepsNoCopy) {
  const std::string text = R"({"lvl":2,"name":"kept","rewards":[{"$type":"r_curr","amount":1}],"skin":null})";
  // The same record class as in the partial cases, but every member can be read. A copy depends on
  // an actual failure, not on the record being able to skip members.
  WriteFile(File("player.dat"), text);
  JsonDataStorage<LenientSO> storage("player", "", false);
  storage.Load(true);
  EXPECT_EQ(storage.Data()->lvl, 2);
  EXPECT_FALSE(std::filesystem::exists(File("player.bkp")));
}

TEST_F(DataStorageTest, ALaterPartialFileGoesBesideTheFirstBackup) {
  // With this slot taken by a different file, a file read in part follows the same rule as a
  // corrupt one and goes to player.last.bkp.
  WriteFile(File("player.bkp"), "first bad file");
  WriteFile(File("player.dat"), R"({"lvl":"high","name":"kept"})");
  JsonDataStorage<LenientSO>("player", "", false).Load(true);
  EXPECT_EQ(ReadFile(File("player.bkp")), "first bad file");
  EXPECT_EQ(ReadFile(File("player.last.bkp")), R"({"lvl":"high","name":"kept"})");
}

// ---- what a write cut short leaves

TEST_F(DataStorageTest, TheFirstLoadRemovesTheTemporariesOfWritesCutShort) {
  // The child exits at once and is waited for, which gives a process id that belonged to a real
  // process and has no running one behind it.
  const pid_t child = ::fork();
  // _exit ends the child without running exit handlers or flushing the stream buffers it inherited
  // from the test program.
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string stale = "player.dat.tmp-" + std::to_string(child) + "-0";
  const std::string other = "prefs.dat.tmp-" + std::to_string(child) + "-5";
  // Carries the id of the process that is still running, so it could belong to a write in progress
  // and has to be left alone.
  const std::string own = "player.dat.tmp-" + std::to_string(::getpid()) + "-9";
  for (const auto& name : {stale, other, own}) WriteFile(File(name), "part of a save");

  engine::ScopedLogCapture log;
  Make()->Load(true);
  EXPECT_FALSE(std::filesystem::exists(File(stale)));
  // The clean-up goes by the process id in the name and not by the storage's own file: loading
  // player also removes the leftover of prefs. Hence the two messages counted below.
  EXPECT_FALSE(std::filesystem::exists(File(other)));
  EXPECT_TRUE(std::filesystem::exists(File(own)));
  EXPECT_EQ(log.Count(engine::LogType::Info, "removed"), 2);
}

// ---- the record of failed saves

TEST_F(DataStorageTest, TheLastSaveOfEachStorageDecidesWhetherItIsListedAsFailed) {
  std::filesystem::create_directory(File("player.dat"));
  {
    auto player = Make();
    EXPECT_THROW(player->Save(), std::system_error);
    // A save of another id that succeeds neither joins the list nor takes player off it.
    Make(true, "cmp")->Save();
  }
  // Listed after the storage is gone, as at the end of a run.
  EXPECT_EQ(zindle::FailedSaves::Ids(), std::vector<std::string>{"player"});
  std::filesystem::remove(File("player.dat"));
  // This is a new storage object, yet its success removes the entry of the earlier one, so the
  // list goes by id.
  Make()->Save();
  EXPECT_TRUE(zindle::FailedSaves::Ids().empty());

  // The save above left a regular file at the path, and it has to go before a folder can take its
  // place.
  std::filesystem::remove(File("player.dat"));
  std::filesystem::create_directory(File("player.dat"));
  EXPECT_THROW(Make()->Save(), std::system_error);
  ASSERT_FALSE(zindle::FailedSaves::Ids().empty());
  // The folder is still in the way and the last save has failed. The reset empties the list
  // regardless of that.
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_TRUE(zindle::FailedSaves::Ids().empty());
}

// ---- a save that changes nothing

// Which file is at the path: every write puts a new one there, so an unchanged number means the
// file was not written. 0 when there is none.
ino_t FileAt(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(DataStorageTest, ASaveOfTheSameRecordLeavesTheFileAsItIs) {
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    // The second pass must not start with the file of the first. When there is no file, remove
    // returns false and does not throw.
    std::filesystem::remove(File("player.dat"));
    auto storage = Make(locked);
    storage->Data()->lvl = 42;
    ASSERT_TRUE(storage->Save());
    const std::string bytes = ReadFile(File("player.dat"));
    const ino_t written = FileAt(File("player.dat"));
    // These repeat the save with nothing changed. They report true because the file already holds
    // the record, even though nothing is written.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(storage->Save());
    EXPECT_EQ(FileAt(File("player.dat")), written);
    EXPECT_EQ(ReadFile(File("player.dat")), bytes);

    // A change is written, and the file then holds the new record.
    storage->Data()->lvl = 43;
    storage->Save();
    // The replaced file lives on as the spare, so its number is still in use and the new file
    // cannot be given the same one by chance.
    EXPECT_NE(FileAt(File("player.dat")), written);
    EXPECT_NE(ReadFile(File("player.dat")), bytes);
    EXPECT_TRUE(zindle::FailedSaves::Ids().empty());
  }
}

TEST_F(DataStorageTest, AFileLoadedWholeIsNotRewrittenByASaveThatChangesNothing) {
  const std::string bytes = WriteProgress();
  const ino_t written = FileAt(File("player.dat"));
  auto storage = Make();
  storage->Load(true);
  // This storage has not written the file itself. Having loaded it whole is enough for the save to
  // find that the record and the file agree.
  storage->Save();
  EXPECT_EQ(FileAt(File("player.dat")), written);
  EXPECT_EQ(ReadFile(File("player.dat")), bytes);
}

TEST_F(DataStorageTest, AFileLoadedWithALineEndIsRewrittenWithoutIt) {
  const std::string bytes = WriteProgress();
  WriteFile(File("player.dat"), bytes + "\n");
  auto storage = Make();
  storage->Load(true);
  // The record is unchanged, but the file has one byte more than a save would write. The
  // comparison is with the exact bytes, so it is written again.
  storage->Save();
  EXPECT_EQ(ReadFile(File("player.dat")), bytes);
}

struct BehindTheBackCase {
  const char* name;
  // Gets the path and the bytes of the last save, and alters the file without the storage under
  // test being told.
  void (*change)(const std::filesystem::path& file, const std::string& bytes);
};

class DataStorageChangedBehindItsBack : public DataStorageTest,
                                        public ::testing::WithParamInterface<BehindTheBackCase> {};

// The storage cannot know what happened to its file since it wrote it, so it looks.
TEST_P(DataStorageChangedBehindItsBack, IsWrittenAgainWithTheRecord) {
  auto storage = Make();
  storage->Data()->lvl = 42;
  storage->Save();
  const std::string bytes = ReadFile(File("player.dat"));
  GetParam().change(File("player.dat"), bytes);
  // The record has not changed since the first save, so only a look at the file can reveal that it
  // must be written again.
  EXPECT_TRUE(storage->Save());
  EXPECT_EQ(ReadFile(File("player.dat")), bytes);
  EXPECT_TRUE(zindle::FailedSaves::Ids().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataStorageChangedBehindItsBack,
    ::testing::Values(
        BehindTheBackCase{"Removed", [](const auto& file, const auto&) { std::filesystem::remove(file); }},
        BehindTheBackCase{"EditedInPlace",
                          [](const auto& file, const auto& bytes) {
                            std::string edited = bytes;
                            // Swaps one character for another valid Base64 character, so the
                            // length stays the same and a check of the file size alone would miss
                            // the edit.
                            edited[edited.size() / 2] = edited[edited.size() / 2] == 'A' ? 'B' : 'A';
                            WriteFile(file, edited);
                          }},
        BehindTheBackCase{"Truncated",
                          [](const auto& file, const auto& bytes) { WriteFile(file, bytes.substr(0, 8)); }},
        BehindTheBackCase{"Emptied", [](const auto& file, const auto&) { WriteFile(file, ""); }},
        BehindTheBackCase{"GivenALineEnd",
                          [](const auto& file, const auto& bytes) { WriteFile(file, bytes + "\n"); }},
        BehindTheBackCase{"ReplacedByAnotherRecord",
                          [](const auto&, const auto&) {
                            const auto word =
                                saving_test::ReadRawSettings().keyWords.at("player").get<std::string>();
                            // Writes a valid file with lvl 7 under the same id and key word. The
                            // first storage then puts its own 42 back: records are not merged, and
                            // the last save wins.
                            JsonDataStorage<ProgressSO> other("player", word, false);
                            other.Data()->lvl = 7;
                            other.Save();
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataStorageTest, AFolderPutInPlaceOfAnUnchangedFileFailsTheSave) {
  auto storage = Make();
  storage->Save();
  std::filesystem::remove(File("player.dat"));
  std::filesystem::create_directory(File("player.dat"));
  // An unchanged record does not cut the save short. The path no longer holds the expected file,
  // so a write is tried, and it fails on the folder.
  EXPECT_THROW(storage->Save(), std::system_error);
  EXPECT_EQ(zindle::FailedSaves::Ids(), std::vector<std::string>{"player"});
}

// A save that finds the file as it would write it worked, wherever that is recorded.
TEST_F(DataStorageTest, ASaveLeftUnwrittenCountsAsASaveThatWorked) {
  zindle::JsonDataStorageDirty<ProgressSO> storage("player", KeyWordOf("player"), false);
  storage.Data()->lvl = 42;
  storage.Save();
  const std::string bytes = ReadFile(File("player.dat"));

  // Another storage of the id fails its write (a folder in the way), and the file is put back.
  std::filesystem::rename(File("player.dat"), File("kept"));
  std::filesystem::create_directory(File("player.dat"));
  EXPECT_THROW(Make()->Save(), std::system_error);
  ASSERT_EQ(zindle::FailedSaves::Ids(), std::vector<std::string>{"player"});
  std::filesystem::remove(File("player.dat"));
  std::filesystem::rename(File("kept"), File("player.dat"));
  const ino_t kept = FileAt(File("player.dat"));

  // Marks the record as changed although it still equals the file. The save must then return true,
  // take player off the failed list and set the flag back to NoChange, all without writing.
  storage.SetDirty(zindle::DirtyFlag::Manual);
  EXPECT_TRUE(storage.Save());
  EXPECT_EQ(FileAt(File("player.dat")), kept);
  EXPECT_TRUE(zindle::FailedSaves::Ids().empty());
  EXPECT_EQ(storage.GetDirtyFlag(), zindle::DirtyFlag::NoChange);

  bool done = false;
  storage.SetDirty(zindle::DirtyFlag::Manual);
  // The asynchronous save has to end the same way: the callback gets a record, the file at the
  // path is still the one put back, and the flag returns to NoChange.
  ASSERT_TRUE(storage.SaveAsync([&](zindle::ISavableObject* record) { done = record != nullptr; }));
  ASSERT_TRUE(DrainUntil([&] { return done; }));
  EXPECT_EQ(FileAt(File("player.dat")), kept);
  EXPECT_EQ(ReadFile(File("player.dat")), bytes);
  EXPECT_EQ(storage.GetDirtyFlag(), zindle::DirtyFlag::NoChange);
}

}  // namespace
