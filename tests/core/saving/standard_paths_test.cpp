/*
 * Checks where save data goes by running the directory lookup against a private temporary tree
 * instead of the user's real data folder. The fixture points XDG_DATA_HOME into that tree and
 * resets the shared static state. A test then picks a platform and the company flag and compares
 * the returned path. Platform, names, flag and environment are process-wide, so teardown has to
 * put them back before another test runs.
 */
#include "core/saving/standard_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"

namespace {
namespace fs = std::filesystem;
using engine::Application;
using engine::RuntimePlatform;
using zindle::StandardPaths;

class StandardPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of one another's trees; the
    // removal below clears what an earlier process with the same id left.
    root_ = fs::temp_directory_path() / ("standard-paths-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The separate flag tells
    // a variable that was unset from one that was set but empty.
    savedXdg_ = xdg ? xdg : "";
    hadXdg_ = xdg != nullptr;
    ::setenv("XDG_DATA_HOME", (root_ / "home").c_str(), 1);
    zindle::DomainReloadHandler::OnRuntimeLoad();
    Application::SetProductName("Zin:dle");
    Application::SetCompanyName("Co");
  }
  void TearDown() override {
    Application::Reset();
    // Clears the company flag that some tests leave true, so it doesn't leak into the next one.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    if (hadXdg_)
      ::setenv("XDG_DATA_HOME", savedXdg_.c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(root_);
  }

  fs::path root_;
  std::string savedXdg_;
  bool hadXdg_ = false;
};

TEST_F(StandardPathsTest, EachPlatformHasItsFolderAndItIsMade) {
  struct Case {
    RuntimePlatform platform;
    bool company;
    std::string expected;  // under the per-user data folder
  };
  const Case cases[] = {
      {RuntimePlatform::LinuxPlayer, false, "Zin_dle"},
      {RuntimePlatform::LinuxPlayer, true, "Co/Zin_dle"},
      {RuntimePlatform::OSXPlayer, false, "Application Support/Zin_dle/Saves"},
      {RuntimePlatform::OSXEditor, true, "Application Support/Co/Zin_dle/Saves"},
      {RuntimePlatform::WindowsPlayer, false, "My Games/Zin_dle/Saves"},
      {RuntimePlatform::WindowsEditor, true, "My Games/Co/Zin_dle/Saves"},
  };
  // The colon in the product name comes back as an underscore. OSXEditor with the company gives
  // home/Application Support/Co/Zin_dle/Saves, while the Linux player has no Saves level. Nothing
  // here creates these folders, so the directory check shows the lookup made them.
  for (const Case& c : cases) {
    Application::SetPlatform(c.platform);
    StandardPaths::IncludeCompanyName = c.company;
    const std::string dir = StandardPaths::SaveDataDirectory();
    EXPECT_EQ(dir, (root_ / "home" / c.expected).string());
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
  }
}

TEST_F(StandardPathsTest, ThePhoneAndTheOtherPlatformsUseTheDataDirectory) {
  Application::SetPersistentDataPath((root_ / "data").string());
  StandardPaths::IncludeCompanyName = true;  // the data directory is the application's own choice
  for (RuntimePlatform p :
       {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxEditor}) {
    Application::SetPlatform(p);
    EXPECT_EQ(StandardPaths::SaveDataDirectory(), (root_ / "data").string());
  }
}

TEST_F(StandardPathsTest, TheCompanyFlagIsClearedByTheReloadReset) {
  StandardPaths::IncludeCompanyName = true;
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_FALSE(StandardPaths::IncludeCompanyName);
}

TEST_F(StandardPathsTest, AFolderThatCannotBeMadeIsAClearError) {
  // SetUp makes the root but not "home", which leaves the name free for a regular file. The
  // temporary stream closes at the end of this statement, so the file is in place before the
  // lookup tries to create a folder beneath it.
  std::ofstream(root_ / "home") << "a file where the folder would go";
  Application::SetPlatform(RuntimePlatform::LinuxPlayer);
  try {
    StandardPaths::SaveDataDirectory();
    FAIL() << "made a folder under a file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("[StandardPaths]"), std::string::npos) << e.what();
  }
}

}  // namespace
