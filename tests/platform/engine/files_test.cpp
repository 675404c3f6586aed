#include "platform/engine/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zindle-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Everything in the folder except the names given: leftovers of a write show up here.
  std::vector<std::string> Others(const std::vector<std::string>& expected) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const auto name = e.path().filename().string();
      bool known = false;
      for (const auto& x : expected) known = known || x == name;
      if (!known) out.push_back(name);
    }
    return out;
  }

  fs::path dir_;
};

std::string Pattern(std::size_t size, char seed) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + static_cast<char>(i % 251));
  return s;
}

// ---- WriteAtomic: content and leftovers

struct ContentCase {
  const char* name;
  std::string bytes;
};

class WriteAtomicContent : public FilesTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(WriteAtomicContent, NewFileHoldsExactlyTheBytes) {
  const auto target = dir_ / "save.dat";
  engine::files::WriteAtomic(target, GetParam().bytes);
  const auto back = engine::files::ReadAll(target);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, GetParam().bytes);
  EXPECT_TRUE(Others({"save.dat"}).empty());
}

INSTANTIATE_TEST_SUITE_P(Payloads, WriteAtomicContent,
                         ::testing::Values(ContentCase{"Empty", ""}, ContentCase{"Text", "{\"coins\":120}"},
                                           ContentCase{"EmbeddedNul", std::string("a\0b\0\0c", 6)},
                                           ContentCase{"LargerThanOneReadBuffer",
                                                       Pattern(300 * 1024 + 7, 'x')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, WriteAtomicReplacesLongerContentWithoutLeavingItsTail) {
  const auto target = dir_ / "appdata.dat";
  engine::files::WriteAtomic(target, std::string(5000, 'L'));
  engine::files::WriteAtomic(target, "short");
  EXPECT_EQ(engine::files::ReadAll(target).value(), "short");
  EXPECT_TRUE(Others({"appdata.dat"}).empty());
}

TEST_F(FilesTest, WriteAtomicMakesNewFilesPrivateToTheOwner) {
  const auto target = dir_ / "device-id";
  engine::files::WriteAtomic(target, "x");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// ---- WriteAtomic: failures leave the old state and clean up

TEST_F(FilesTest, WriteIntoAMissingFolderThrowsNamingThePath) {
  const auto target = dir_ / "no-such-folder" / "save.dat";
  try {
    engine::files::WriteAtomic(target, "data");
    FAIL() << "expected a throw";
  } catch (const std::system_error& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.rfind("[files] WriteAtomic(", 0), 0u) << what;
    EXPECT_NE(what.find(target.string()), std::string::npos) << what;
    EXPECT_EQ(e.code().value(), ENOENT);
  }
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(Others({}).empty());
}

TEST_F(FilesTest, WriteOverAFolderThrowsAndLeavesTheFolderAndNoTemporary) {
  const auto target = dir_ / "quests.dat";
  fs::create_directory(target);
  fs::create_directory(target / "inside");
  EXPECT_THROW(engine::files::WriteAtomic(target, "data"), std::system_error);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_TRUE(Others({"quests.dat"}).empty());
}

// A write that fails half-way (the file size limit stops it like a full disk would) must leave
// the previous content untouched and remove its temporary.
TEST_F(FilesTest, WriteFailingMidwayKeepsTheOldFileIntact) {
  const auto target = dir_ / "appdata.dat";
  engine::files::WriteAtomic(target, "old good save");

  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool threw = false;
  int code = 0;
  try {
    engine::files::WriteAtomic(target, std::string(64 * 1024, 'N'));
  } catch (const std::system_error& e) {
    threw = true;
    code = e.code().value();
  }
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(code, EFBIG);
  EXPECT_EQ(engine::files::ReadAll(target).value(), "old good save");
  EXPECT_TRUE(Others({"appdata.dat"}).empty());
}

// ---- WriteAtomic from several threads

TEST_F(FilesTest, ThreadsWritingDifferentTargetsEachGetTheirOwnContent) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 10;
  std::vector<std::thread> threads;
  std::vector<std::string> errors(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        for (int r = 0; r < kRounds; ++r) {
          engine::files::WriteAtomic(dir_ / ("s" + std::to_string(t) + ".dat"),
                                     Pattern(2048, static_cast<char>('a' + t)) + std::to_string(r));
        }
      } catch (const std::exception& e) {
        errors[t] = e.what();
      }
    });
  }
  for (auto& th : threads) th.join();
  std::vector<std::string> names;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(errors[t], "");
    const auto name = "s" + std::to_string(t) + ".dat";
    names.push_back(name);
    EXPECT_EQ(engine::files::ReadAll(dir_ / name).value(),
              Pattern(2048, static_cast<char>('a' + t)) + std::to_string(kRounds - 1));
  }
  EXPECT_TRUE(Others(names).empty());
}

// ---- FolderSyncBatch

// Writes in a batch land as they are made; their folders are synced once each, at the end of the
// outermost batch, and only on the thread that holds it.
TEST_F(FilesTest, ABatchSyncsEachFolderOnceAtItsEnd) {
  const fs::path other = dir_ / "other";
  fs::create_directory(other);
  const auto before = engine::files::FolderSyncCount();
  {
    const engine::files::FolderSyncBatch batch;
    engine::files::WriteAtomic(dir_ / "a.dat", "one");
    engine::files::WriteAtomic(dir_ / "b.dat", "two");
    {
      const engine::files::FolderSyncBatch inner;
      engine::files::WriteAtomic(other / "c.dat", "three");
      engine::files::WriteAtomic(dir_ / "a.dat", "four");
    }
    EXPECT_EQ(engine::files::FolderSyncCount(), before);
    EXPECT_EQ(engine::files::ReadAll(dir_ / "a.dat").value(), "four");
    EXPECT_EQ(engine::files::ReadAll(other / "c.dat").value(), "three");
    // Another thread's writes are not held by this thread's batch.
    std::thread([&] { engine::files::WriteAtomic(dir_ / "d.dat", "five"); }).join();
    EXPECT_EQ(engine::files::FolderSyncCount(), before + 1);
  }
  EXPECT_EQ(engine::files::FolderSyncCount(), before + 3);
  // Without a batch, each write syncs its folder.
  engine::files::WriteAtomic(dir_ / "b.dat", "six");
  engine::files::WriteAtomic(dir_ / "b.dat", "seven");
  EXPECT_EQ(engine::files::FolderSyncCount(), before + 5);
  EXPECT_TRUE(Others({"a.dat", "b.dat", "d.dat", "other"}).empty());
}

// A write that fails inside a batch throws as it would outside one, and the batch still syncs
// the folders of the writes that succeeded.
TEST_F(FilesTest, AFailedWriteInABatchThrowsAndTheOthersAreSynced) {
  const auto before = engine::files::FolderSyncCount();
  {
    const engine::files::FolderSyncBatch batch;
    engine::files::WriteAtomic(dir_ / "a.dat", "one");
    EXPECT_THROW(engine::files::WriteAtomic(dir_ / "missing" / "b.dat", "two"), std::system_error);
  }
  EXPECT_EQ(engine::files::FolderSyncCount(), before + 1);
  EXPECT_EQ(engine::files::ReadAll(dir_ / "a.dat").value(), "one");
}

// Racing writers of one file must not collide on their temporaries, and the survivor is one
// whole write, never a mix.
TEST_F(FilesTest, ThreadsWritingOneTargetLeaveOneCompleteWrite) {
  constexpr int kThreads = 8;
  const auto target = dir_ / "shared.dat";
  std::vector<std::thread> threads;
  std::vector<std::string> errors(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      try {
        for (int r = 0; r < 5; ++r)
          engine::files::WriteAtomic(target, Pattern(8192, static_cast<char>('A' + t)));
      } catch (const std::exception& e) {
        errors[t] = e.what();
      }
    });
  }
  for (auto& th : threads) th.join();
  for (const auto& e : errors) EXPECT_EQ(e, "");
  const auto content = engine::files::ReadAll(target).value();
  bool whole = false;
  for (int t = 0; t < kThreads; ++t) whole = whole || content == Pattern(8192, static_cast<char>('A' + t));
  EXPECT_TRUE(whole);
  EXPECT_TRUE(Others({"shared.dat"}).empty());
}

// ---- ReadAll, Exists, Copy, Remove

TEST_F(FilesTest, ReadAllAnswersNothingForAMissingFileAndThrowsForAFolder) {
  EXPECT_FALSE(engine::files::ReadAll(dir_ / "absent.dat").has_value());
  fs::create_directory(dir_ / "folder");
  try {
    (void)engine::files::ReadAll(dir_ / "folder");
    FAIL() << "expected a throw";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir_ / "folder").string()), std::string::npos);
  }
}

TEST_F(FilesTest, ExistsSeesFilesAndFoldersOnly) {
  engine::files::WriteAtomic(dir_ / "f", "1");
  fs::create_directory(dir_ / "d");
  EXPECT_TRUE(engine::files::Exists(dir_ / "f"));
  EXPECT_TRUE(engine::files::Exists(dir_ / "d"));
  EXPECT_FALSE(engine::files::Exists(dir_ / "none"));
  EXPECT_FALSE(engine::files::Exists(dir_ / "f" / "below-a-file"));
}

// ---- HoldsExactly

TEST_F(FilesTest, HoldsExactlyAnswersTrueOnlyForAFileOfExactlyTheBytes) {
  const std::string big = Pattern(200 * 1024, 'a');  // beyond one buffer of the comparison
  engine::files::WriteAtomic(dir_ / "big", big);
  EXPECT_TRUE(engine::files::HoldsExactly(dir_ / "big", big));
  std::string lastDiffers = big;
  lastDiffers.back() ^= 1;
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "big", lastDiffers));
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "big", big.substr(0, big.size() - 1)));
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "big", big + "x"));

  const std::string nul("a\0b", 3);
  engine::files::WriteAtomic(dir_ / "nul", nul);
  EXPECT_TRUE(engine::files::HoldsExactly(dir_ / "nul", nul));
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "nul", "a"));

  engine::files::WriteAtomic(dir_ / "empty", "");
  EXPECT_TRUE(engine::files::HoldsExactly(dir_ / "empty", ""));
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "empty", "a"));
}

TEST_F(FilesTest, HoldsExactlyAnswersFalseForWhatIsNoFile) {
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "absent", ""));
  fs::create_directory(dir_ / "folder");
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "folder", ""));
  // A pipe with no writer would block a plain open.
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(engine::files::HoldsExactly(dir_ / "pipe", ""));
  EXPECT_FALSE(engine::files::HoldsExactly("/dev/zero", std::string(16, '\0')));
}

TEST_F(FilesTest, CopyDuplicatesBytesAndReplacesAnOlderCopy) {
  const std::string bad("\x01\xff not base64 \0 tail", 20);
  engine::files::WriteAtomic(dir_ / "appdata.dat", bad);
  engine::files::WriteAtomic(dir_ / "appdata.bkp", "older backup");
  engine::files::Copy(dir_ / "appdata.dat", dir_ / "appdata.bkp");
  EXPECT_EQ(engine::files::ReadAll(dir_ / "appdata.bkp").value(), bad);
  EXPECT_EQ(engine::files::ReadAll(dir_ / "appdata.dat").value(), bad);
  EXPECT_TRUE(Others({"appdata.dat", "appdata.bkp"}).empty());
}

TEST_F(FilesTest, CopyOfAMissingFileThrowsAndMakesNoTarget) {
  try {
    engine::files::Copy(dir_ / "absent.dat", dir_ / "absent.bkp");
    FAIL() << "expected a throw";
  } catch (const std::system_error& e) {
    EXPECT_NE(std::string(e.what()).find("absent.dat"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(dir_ / "absent.bkp"));
}

TEST_F(FilesTest, RemoveTellsWhetherAFileWentAndRefusesFolders) {
  engine::files::WriteAtomic(dir_ / "f", "1");
  EXPECT_TRUE(engine::files::Remove(dir_ / "f"));
  EXPECT_FALSE(fs::exists(dir_ / "f"));
  EXPECT_FALSE(engine::files::Remove(dir_ / "f"));
  fs::create_directory(dir_ / "d");
  EXPECT_THROW(engine::files::Remove(dir_ / "d"), std::system_error);
  EXPECT_TRUE(fs::is_directory(dir_ / "d"));
}

// ---- RemoveStaleTemporaries

// The pid of a process that has ended and been reaped.
pid_t GonePid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST_F(FilesTest, RemoveStaleTemporariesTakesOnlyTheWritesOfProcessesThatAreGone) {
  const std::string gone = std::to_string(GonePid());
  const std::string self = std::to_string(::getpid());
  const std::string running = std::to_string(::getppid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"player.dat.tmp-" + gone + "-0", true},
      {"appdata.bkp.tmp-" + gone + "-17", true},
      {"player.dat.tmp-" + self + "-3", false},     // a write of this process may be under way
      {"player.dat.tmp-" + running + "-3", false},  // and so may one of another running process
      {"player.dat", false},
      {"player.dat.tmp-" + gone, false},
      {"player.dat.tmp-" + gone + "-", false},
      {"player.dat.tmp-x" + gone + "-1", false},
      {"player.dat.tmp-" + gone + "-1.txt", false},
      {".tmp-" + gone + "-1", false},
      {"player.dat.tmp-0-1", false},
      {"player.dat.tmp-99999999999999999999-1", false},
  };
  for (const auto& c : cases) engine::files::WriteAtomic(dir_ / c.name, "x");
  // A folder of that name is nobody's temporary file.
  fs::create_directory(dir_ / ("cmp.dat.tmp-" + gone + "-2"));
  fs::create_directory(dir_ / "sub");
  engine::files::WriteAtomic(dir_ / "sub" / ("player.dat.tmp-" + gone + "-4"), "x");

  const auto removed = engine::files::RemoveStaleTemporaries(dir_);
  std::size_t expected = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;
    if (c.removed) ++expected;
  }
  EXPECT_EQ(removed.size(), expected);
  EXPECT_TRUE(fs::is_directory(dir_ / ("cmp.dat.tmp-" + gone + "-2")));
  EXPECT_TRUE(fs::exists(dir_ / "sub" / ("player.dat.tmp-" + gone + "-4")));
}

TEST_F(FilesTest, RemoveStaleTemporariesOfAMissingFolderRemovesNothing) {
  EXPECT_TRUE(engine::files::RemoveStaleTemporaries(dir_ / "absent").empty());
}

}  // namespace
