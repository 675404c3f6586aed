#include "platform/engine/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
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

  // Everything in the folder except the names given, once the kept spares are gone: leftovers
  // of a write show up here.
  std::vector<std::string> Others(const std::vector<std::string>& expected) const {
    engine::files::ReleaseSpares();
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

// ---- WriteAtomic: the replaced file kept as the next write's temporary

ino_t InodeOf(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The names in the folder that are temporaries of this process.
std::vector<fs::path> OwnTemporaries(const fs::path& dir) {
  const std::string mark = ".tmp-" + std::to_string(::getpid()) + "-";
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(mark) != std::string::npos) out.push_back(e.path());
  }
  return out;
}

// The file a write replaces is kept beside the target and written into by the write after next
// begins; whatever a write leaves, the target holds that write's bytes and nothing more.
TEST_F(FilesTest, ReplacedFilesAreKeptAsOneSpareAndWrittenIntoAgain) {
  const auto target = dir_ / "quests.dat";
  engine::files::WriteAtomic(target, std::string(3000, 'a'));
  const ino_t first = InodeOf(target);
  engine::files::WriteAtomic(target, "second");
  const ino_t second = InodeOf(target);
  EXPECT_NE(second, first);
  auto spares = OwnTemporaries(dir_);
  ASSERT_EQ(spares.size(), 1u);
  EXPECT_EQ(InodeOf(spares[0]), first);
  EXPECT_EQ(engine::files::ReadAll(spares[0]).value(), std::string(3000, 'a'));

  engine::files::WriteAtomic(target, "third, shorter than the first");
  EXPECT_EQ(InodeOf(target), first) << "the spare is written into";
  EXPECT_EQ(engine::files::ReadAll(target).value(), "third, shorter than the first");
  engine::files::WriteAtomic(target, std::string(5000, 'd'));
  EXPECT_EQ(InodeOf(target), second);
  EXPECT_EQ(engine::files::ReadAll(target).value(), std::string(5000, 'd'));
  EXPECT_EQ(OwnTemporaries(dir_).size(), 1u);

  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(Others({"quests.dat"}).empty()) << "released, the spare goes";
  EXPECT_EQ(engine::files::ReadAll(target).value(), std::string(5000, 'd'));
}

// A spare is written into only when a write could have made it: a plain file of this user, for
// the owner only, with no other name. Anything else is left to its other names, or removed.
TEST_F(FilesTest, ASpareThatIsNotPrivateOrHasAnotherNameIsNeverWrittenInto) {
  const auto target = dir_ / "player.dat";
  const auto other = dir_ / "player-link.dat";
  {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "shared", 6), 6);
    ::close(fd);
  }
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
  for (const char* bytes : {"one", "two", "three", "four"}) {
    engine::files::WriteAtomic(target, bytes);
    EXPECT_EQ(engine::files::ReadAll(target).value(), bytes);
    EXPECT_EQ(engine::files::ReadAll(other).value(), "shared") << "after " << bytes;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "after " << bytes;
  }

  // Made readable by others after the write that kept it, the spare is not reused.
  const auto spares = OwnTemporaries(dir_);
  ASSERT_EQ(spares.size(), 1u);
  ASSERT_EQ(::chmod(spares[0].c_str(), 0644), 0);
  const std::string held = engine::files::ReadAll(spares[0]).value();
  // Held open, its inode cannot be handed to the next new file.
  const int fd = ::open(spares[0].c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const ino_t kept = InodeOf(spares[0]);
  engine::files::WriteAtomic(target, "five");
  EXPECT_NE(InodeOf(target), kept);
  EXPECT_EQ(engine::files::ReadAll(target).value(), "five");
  std::string after(64, '\0');
  const ssize_t n = ::pread(fd, after.data(), after.size(), 0);
  ::close(fd);
  ASSERT_GE(n, 0);
  after.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(after, held);
  EXPECT_TRUE(Others({"player.dat", "player-link.dat"}).empty());
}

// Until the folder is synced after the swap, the disk may still name the spare the target: a
// batch's second write of a target leaves it alone, and only a write after the batch uses it.
TEST_F(FilesTest, ASpareIsNotWrittenIntoBeforeItsFolderIsSynced) {
  const auto target = dir_ / "cmp.dat";
  engine::files::WriteAtomic(target, "before the batch");
  engine::files::ReleaseSpares();
  const ino_t original = InodeOf(target);
  {
    const engine::files::FolderSyncBatch batch;
    engine::files::WriteAtomic(target, "one");
    engine::files::WriteAtomic(target, "two");
    EXPECT_EQ(engine::files::ReadAll(target).value(), "two");
    const auto spares = OwnTemporaries(dir_);
    ASSERT_EQ(spares.size(), 1u);
    EXPECT_EQ(InodeOf(spares[0]), original);
    EXPECT_EQ(engine::files::ReadAll(spares[0]).value(), "before the batch");
  }
  engine::files::WriteAtomic(target, "after");
  EXPECT_EQ(InodeOf(target), original);
  EXPECT_EQ(engine::files::ReadAll(target).value(), "after");
}

// A target removed, or replaced by something that is no plain file, is written as a new file.
TEST_F(FilesTest, RemovingATargetTakesItsSpareAndTheNextWriteMakesItAnew) {
  const auto target = dir_ / "appdata.dat";
  engine::files::WriteAtomic(target, "one");
  engine::files::WriteAtomic(target, "two");
  ASSERT_EQ(OwnTemporaries(dir_).size(), 1u);
  EXPECT_TRUE(engine::files::Remove(target));
  EXPECT_TRUE(OwnTemporaries(dir_).empty());
  engine::files::WriteAtomic(target, "three");
  EXPECT_EQ(engine::files::ReadAll(target).value(), "three");

  // Removed behind its back, spare and all.
  engine::files::WriteAtomic(target, "four");
  for (const auto& p : OwnTemporaries(dir_)) fs::remove(p);
  fs::remove(target);
  engine::files::WriteAtomic(target, "five");
  EXPECT_EQ(engine::files::ReadAll(target).value(), "five");

  fs::remove(target);
  fs::create_directory(target);
  EXPECT_THROW(engine::files::WriteAtomic(target, "six"), std::system_error);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_TRUE(Others({"appdata.dat"}).empty());
}

// The spares of a process that ends go with it; a forked child keeps none of its parent's.
TEST_F(FilesTest, SparesGoWhenTheProcessEndsAndAChildDoesNotWriteIntoItsParents) {
  const auto target = dir_ / "player.dat";
  engine::files::WriteAtomic(target, "parent one");
  engine::files::WriteAtomic(target, "parent two");
  const auto parentSpares = OwnTemporaries(dir_);
  ASSERT_EQ(parentSpares.size(), 1u);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      for (int i = 0; i < 3; ++i) engine::files::WriteAtomic(target, "child " + std::to_string(i));
      engine::files::WriteAtomic(dir_ / "child.dat", "a");
      engine::files::WriteAtomic(dir_ / "child.dat", "b");
    } catch (...) {
      ::_exit(2);
    }
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(engine::files::ReadAll(target).value(), "child 2");
  EXPECT_EQ(engine::files::ReadAll(dir_ / "child.dat").value(), "b");
  EXPECT_EQ(engine::files::ReadAll(parentSpares[0]).value(), "parent one");
  EXPECT_TRUE(Others({"player.dat", "child.dat"}).empty());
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
