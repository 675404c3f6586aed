/*
 * Exercises the process-wide application state: its default settings, the choice and creation of
 * the data directory, and quit requests. Because that state and the environment outlive a single
 * test, the fixture resets the application on both sides of each test, works in a fresh temporary
 * folder and restores the two variables that steer the directory choice. The path tests set the
 * environment first and then ask for the path, since the first answer is kept until a reset or a
 * new explicit directory.
 */
#include "platform/engine/application.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
 public:
  // Keeps the name pointer without copying the text, so the name must outlive this object; the
  // fixture passes literals. The old value is copied, because a later setenv may invalidate what
  // getenv returned.
  explicit ScopedEnv(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, which is put back by unsetting it; a
    // variable that was set to empty is restored as empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the same variable a second time, possibly over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void Set(const std::string& v) { ::setenv(name_, v.c_str(), 1); }
  void Unset() { ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and the pattern
    // holds the real folder name only after the call.
    std::string pattern = (fs::temp_directory_path() / "zindle-app-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    tmp_ = pattern;
    engine::Application::Reset();
  }
  void TearDown() override {
    // Quit handlers in these tests capture locals by reference, and those locals are gone by now,
    // so the handler must be dropped here.
    engine::Application::Reset();
    // With an error code, a failed cleanup does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }

  // Members are built before SetUp and destroyed after TearDown, so they save the values from
  // before the test and restore them once it has finished.
  ScopedEnv home_{"HOME"};
  ScopedEnv xdg_{"XDG_DATA_HOME"};
  fs::path tmp_;
};

TEST_F(ApplicationTest, DefaultsDescribeTheAndroidBuild) {
  EXPECT_EQ(engine::Application::productName(), "Zindle");
  EXPECT_EQ(engine::Application::companyName(), "Zindle");
  EXPECT_EQ(engine::Application::version(), "0.1.0");
  EXPECT_EQ(engine::Application::identifier(), "com.zindle.football");
  EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Android);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  EXPECT_TRUE(engine::Application::isPlaying());
  EXPECT_FALSE(engine::Application::runInBackground());
  EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(ApplicationTest, ResetUndoesEverySetting) {
  engine::Application::SetProductName("Other");
  engine::Application::SetCompanyName("Co");
  engine::Application::SetVersion("9.9.9");
  engine::Application::SetIdentifier("org.example");
  engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  engine::Application::SetTargetFrameRate(30);
  engine::Application::SetIsPlaying(false);
  engine::Application::SetRunInBackground(true);
  // If the reset left this directory in force, the last check of this test would get it instead of
  // the XDG one.
  engine::Application::SetPersistentDataPath((tmp_ / "explicit").string());
  int calls = 0;
  engine::Application::SetQuitHandler([&] { ++calls; });
  engine::Application::Quit();

  engine::Application::Reset();
  EXPECT_EQ(engine::Application::productName(), "Zindle");
  EXPECT_EQ(engine::Application::companyName(), "Zindle");
  EXPECT_EQ(engine::Application::version(), "0.1.0");
  EXPECT_EQ(engine::Application::identifier(), "com.zindle.football");
  EXPECT_EQ(engine::Application::platform(), engine::RuntimePlatform::Android);
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  EXPECT_TRUE(engine::Application::isPlaying());
  EXPECT_FALSE(engine::Application::runInBackground());
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  // The handler went with the reset: a new request reaches nobody.
  engine::Application::Quit();
  // The single call came from the request made before the reset.
  EXPECT_EQ(calls, 1);
  // And the data directory is chosen afresh.
  xdg_.Set((tmp_ / "xdg").string());
  EXPECT_EQ(engine::Application::persistentDataPath(), (tmp_ / "xdg" / "Zindle").string());
}

// ---- The data directory

struct DataPathCase {
  const char* name;
  const char* explicitDir;  // relative to the temp folder; null for none
  const char* xdg;          // null to unset; "" to set empty; "@rel" for a relative value
  const char* expected;     // relative to the temp folder
};

class DataPathChoice : public ApplicationTest, public ::testing::WithParamInterface<DataPathCase> {};

TEST_P(DataPathChoice, FollowsTheOrderExplicitThenXdgThenHome) {
  const auto& c = GetParam();
  // HOME is set in every case, so the cases that expect another source also prove that it wins
  // over HOME.
  home_.Set((tmp_ / "home").string());
  if (c.xdg == nullptr) {
    xdg_.Unset();
  } else if (std::string(c.xdg) == "@rel") {
    xdg_.Set("relative/share");
  } else if (*c.xdg == '\0') {
    xdg_.Set("");
  } else {
    xdg_.Set((tmp_ / c.xdg).string());
  }
  if (c.explicitDir != nullptr) engine::Application::SetPersistentDataPath((tmp_ / c.explicitDir).string());

  const auto path = engine::Application::persistentDataPath();
  EXPECT_EQ(path, (tmp_ / c.expected).string());
  // Nothing created this folder beforehand, so asking for the path must also make it, parents
  // included.
  EXPECT_TRUE(fs::is_directory(path));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DataPathChoice,
    ::testing::Values(DataPathCase{"ExplicitBeatsXdg", "given/dir", "xdg", "given/dir"},
                      DataPathCase{"XdgBeatsHome", nullptr, "xdg", "xdg/Zindle"},
                      DataPathCase{"HomeWhenXdgUnset", nullptr, nullptr, "home/.local/share/Zindle"},
                      DataPathCase{"HomeWhenXdgEmpty", nullptr, "", "home/.local/share/Zindle"},
                      DataPathCase{"RelativeXdgIsIgnored", nullptr, "@rel", "home/.local/share/Zindle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, ProductNameCannotLeaveTheDataFolder) {
  // The temporary folder itself is the data root here, so an unreplaced ".." would resolve to its
  // parent.
  xdg_.Set(tmp_.string());
  struct Case {
    const char* product;
    const char* folder;
  };
  // Each separator, reserved character or control character becomes one underscore: the five
  // characters after 'c' in the third name give five underscores. Dots inside a longer name stay,
  // while a name that is just ".." turns into "__".
  for (const auto& c : {Case{"Zindle/../../etc", "Zindle_.._.._etc"}, Case{"..", "__"},
                        Case{"a:b*c?\"<>|", "a_b_c_____"}, Case{"Tab\tName", "Tab_Name"}}) {
    // The directory chosen for the previous name would otherwise be returned again.
    engine::Application::Reset();
    engine::Application::SetProductName(c.product);
    EXPECT_EQ(engine::Application::persistentDataPath(), (tmp_ / c.folder).string()) << c.product;
  }
}

TEST_F(ApplicationTest, ExplicitRelativeDirectoryIsFixedAgainstTheWorkingDirectoryWhenGiven) {
  const auto cwd = fs::current_path();
  fs::current_path(tmp_);
  // The working directory is changed back before the path is read, so the expected result needs
  // the setter to resolve it at once. The "." step and the trailing slash must also disappear.
  engine::Application::SetPersistentDataPath("data/./run1/");
  fs::current_path(cwd);
  EXPECT_EQ(engine::Application::persistentDataPath(), (tmp_ / "data" / "run1").string());
}

TEST_F(ApplicationTest, ChoiceIsKeptUntilResetOrANewExplicitDirectory) {
  xdg_.Set((tmp_ / "first").string());
  const auto first = engine::Application::persistentDataPath();
  xdg_.Set((tmp_ / "second").string());
  // The variable now names another folder, but the earlier choice stands.
  EXPECT_EQ(engine::Application::persistentDataPath(), first);
  engine::Application::SetPersistentDataPath((tmp_ / "third").string());
  EXPECT_EQ(engine::Application::persistentDataPath(), (tmp_ / "third").string());
  // An empty string withdraws the explicit directory and drops the kept choice, so XDG_DATA_HOME
  // is read again and now gives "second", not "first".
  engine::Application::SetPersistentDataPath("");
  EXPECT_EQ(engine::Application::persistentDataPath(), (tmp_ / "second" / "Zindle").string());
}

TEST_F(ApplicationTest, DirectoryIsMadeAgainWhenRemovedAndNewFoldersAreOwnerOnly) {
  engine::Application::SetPersistentDataPath((tmp_ / "a" / "b").string());
  const auto path = engine::Application::persistentDataPath();
  struct stat st {};
  // Looks at the intermediate folder "a", not the final one, so that parents created along the way
  // are held to mode 0700 too.
  ASSERT_EQ(::stat((tmp_ / "a").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  fs::remove_all(tmp_ / "a");
  // The path is already decided at this point, yet the call must still check the disk and rebuild
  // both levels.
  EXPECT_EQ(engine::Application::persistentDataPath(), path);
  EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ApplicationTest, AFileInTheWayIsReportedNamingTheDirectory) {
  {
    std::FILE* f = std::fopen((tmp_ / "taken").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // The first path is itself a regular file; the second has that file as its parent, so it cannot
  // be created either.
  for (const auto& dir : {tmp_ / "taken", tmp_ / "taken" / "below"}) {
    engine::Application::SetPersistentDataPath(dir.string());
    try {
      (void)engine::Application::persistentDataPath();
      FAIL() << "expected a throw for " << dir;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      // The message must start with this prefix and contain the full directory.
      EXPECT_EQ(what.rfind("[Application] persistentDataPath", 0), 0u) << what;
      EXPECT_NE(what.find(dir.string()), std::string::npos) << what;
    }
  }
}

// ---- Quitting

TEST_F(ApplicationTest, FirstQuitRequestCallsTheHandlerOnce) {
  int calls = 0;
  bool sawFlag = false;
  engine::Application::SetQuitHandler([&] {
    ++calls;
    // The handler runs outside the application's lock and sees the request already raised.
    sawFlag = engine::Application::IsQuitRequested();
  });
  engine::Application::Quit();
  // The flag is already up, so this second request must not reach the handler again.
  engine::Application::Quit();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sawFlag);
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(ApplicationTest, QuitWithoutAHandlerOnlyRaisesTheFlag) {
  // With no handler installed, the request must still return normally and be visible to code that
  // polls the flag.
  engine::Application::Quit();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(ApplicationTest, MovingToTheBackIsCountedAndQuitsNothing) {
  int calls = 0;
  engine::Application::SetQuitHandler([&] { ++calls; });
  // Each call adds one to a counter that is separate from the quit flag, and a reset brings it
  // back to zero.
  engine::Application::MoveTaskToBack();
  engine::Application::MoveTaskToBack();
  EXPECT_EQ(engine::Application::MoveTaskToBackCount(), 2);
  EXPECT_FALSE(engine::Application::IsQuitRequested());
  EXPECT_EQ(calls, 0);
  engine::Application::Reset();
  EXPECT_EQ(engine::Application::MoveTaskToBackCount(), 0);
}

}  // namespace
