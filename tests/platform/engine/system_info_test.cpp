/*
 * Tests how SystemInfo settles on a device identifier: from an environment variable, from a
 * machine id file, or from a generated identifier kept under the persistent data path. The fixture
 * gives each test a temporary folder and points both file sources into it, so the tests choose
 * which sources exist. SystemInfo and Application hold process-wide state and the answer is
 * cached, so a test must call Reset before a changed source can show. Reset also drops the
 * injected machine id path, which has to be set again afterwards.
 */
#include "platform/engine/system_info.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/files.h"

namespace fs = std::filesystem;

namespace {

class DeviceIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("ZINDLE_DEVICE_ID")) oldEnv_ = v;
    ::unsetenv("ZINDLE_DEVICE_ID");
    // mkdtemp replaces the X characters in this buffer, so pattern becomes the real folder name
    // only after the call. tmp_ is assigned after the check and stays empty if the folder could
    // not be made.
    std::string pattern = (fs::temp_directory_path() / "zindle-devid-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    tmp_ = pattern;
    engine::Application::Reset();
    engine::Application::SetPersistentDataPath((tmp_ / "data").string());
    engine::SystemInfo::Reset();
    // The real machine id must not decide these tests: point at a file that is absent for now.
    engine::SystemInfo::SetMachineIdPath(MachineId().string());
  }
  void TearDown() override {
    engine::SystemInfo::Reset();
    engine::Application::Reset();
    if (oldEnv_) {
      ::setenv("ZINDLE_DEVICE_ID", oldEnv_->c_str(), 1);
    } else {
      ::unsetenv("ZINDLE_DEVICE_ID");
    }
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    fs::remove_all(tmp_, ec);
  }

  // A later run of the game on the same device: nothing cached, same files and settings.
  void Restart() const {
    // Only SystemInfo is reset. The persistent data path stays, so an identifier kept by the
    // previous run is found again.
    engine::SystemInfo::Reset();
    engine::SystemInfo::SetMachineIdPath(MachineId().string());
  }

  fs::path MachineId() const { return tmp_ / "machine-id"; }
  // This must match the place SystemInfo derives from the persistent data path given in SetUp,
  // which is tmp_ / "data".
  fs::path Kept() const { return tmp_ / "data" / "device-id"; }

  // Upper-case digits are refused, so the generated form is exactly 32 lower-case hex digits.
  static bool IsHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
  }

  // Empty when the variable was unset before the test, which TearDown has to tell apart from a
  // variable set to an empty string.
  std::optional<std::string> oldEnv_;
  fs::path tmp_;
};

// ---- Where the identifier comes from

TEST_F(DeviceIdTest, TheEnvironmentVariableWinsOverEverythingElse) {
  engine::files::WriteAtomic(MachineId(), "machine\n");
  fs::create_directories(Kept().parent_path());
  engine::files::WriteAtomic(Kept(), "kept\n");
  ::setenv("ZINDLE_DEVICE_ID", " test device ", 1);
  // The spaces survive: the variable is taken literally, while text read from the files is
  // trimmed.
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), " test device ");
}

TEST_F(DeviceIdTest, TheMachineIdIsUsedTrimmedWhenTheVariableIsEmpty) {
  ::setenv("ZINDLE_DEVICE_ID", "", 1);
  engine::files::WriteAtomic(MachineId(), "  0123456789abcdef0123456789abcdef\n");
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
  // A machine id that answers leaves no kept file behind.
  EXPECT_FALSE(fs::exists(Kept()));
}

TEST_F(DeviceIdTest, AnIdIsGeneratedOnceKeptAndReusedWhenThereIsNoMachineId) {
  const std::string first = engine::SystemInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHex32(first)) << "not 32 hex digits";
  ASSERT_TRUE(fs::exists(Kept()));
  EXPECT_EQ(engine::files::ReadAll(Kept()).value(), first + "\n");
  struct stat st {};
  ASSERT_EQ(::stat(Kept().c_str(), &st), 0);
  // The mask drops the file type bits from st_mode. What remains must be read and write for the
  // owner and nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  for (int run = 0; run < 2; ++run) {
    Restart();
    EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), first);
  }
}

// Blank or whitespace-only sources count as absent and the next source decides.
TEST_F(DeviceIdTest, BlankSourcesFallThrough) {
  engine::files::WriteAtomic(MachineId(), " \n\t");
  fs::create_directories(Kept().parent_path());
  engine::files::WriteAtomic(Kept(), "\n");
  const std::string id = engine::SystemInfo::deviceUniqueIdentifier();
  EXPECT_TRUE(IsHex32(id));
  // The blank kept file is overwritten with the new identifier, so the next run would find a
  // usable one.
  EXPECT_EQ(engine::files::ReadAll(Kept()).value(), id + "\n");
}

TEST_F(DeviceIdTest, AKeptIdentifierIsReadAsItStandsTrimmed) {
  fs::create_directories(Kept().parent_path());
  engine::files::WriteAtomic(Kept(), "from-an-earlier-version\r\n");
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "from-an-earlier-version");
}

TEST_F(DeviceIdTest, TwoInstallsGenerateDifferentIdentifiers) {
  const std::string a = engine::SystemInfo::deviceUniqueIdentifier();
  // Without this the cached first answer would come back. The new data path below is needed as
  // well, or the identifier kept by the first install would be read.
  engine::SystemInfo::Reset();
  engine::SystemInfo::SetMachineIdPath(MachineId().string());
  engine::Application::SetPersistentDataPath((tmp_ / "other-install").string());
  const std::string b = engine::SystemInfo::deviceUniqueIdentifier();
  EXPECT_NE(a, b);
}

TEST_F(DeviceIdTest, AnEmptyMachineIdPathSkipsTheMachineId) {
  engine::SystemInfo::SetMachineIdPath("");
  EXPECT_TRUE(IsHex32(engine::SystemInfo::deviceUniqueIdentifier()));
}

// ---- Caching

TEST_F(DeviceIdTest, TheFirstAnswerHoldsUntilReset) {
  ::setenv("ZINDLE_DEVICE_ID", "first", 1);
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "first");
  ::setenv("ZINDLE_DEVICE_ID", "second", 1);
  engine::files::WriteAtomic(MachineId(), "machine");
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "first");
  engine::SystemInfo::Reset();
  // Reset put the default machine id path back, but the variable is asked first, so the answer
  // does not depend on this machine.
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "second");
}

TEST_F(DeviceIdTest, ResetRestoresTheDefaultMachineIdPath) {
  engine::files::WriteAtomic(MachineId(), "injected");
  EXPECT_EQ(engine::SystemInfo::deviceUniqueIdentifier(), "injected");
  engine::SystemInfo::Reset();
  // Whatever this machine answers now, it is no longer the injected file.
  EXPECT_NE(engine::SystemInfo::deviceUniqueIdentifier(), "injected");
}

// ---- Failure

TEST_F(DeviceIdTest, AnUnusableKeptFileThrowsWithoutFallingBackToAPerRunIdentifier) {
  fs::create_directories(Kept());  // a folder where the file should be
  try {
    (void)engine::SystemInfo::deviceUniqueIdentifier();
    FAIL() << "expected a throw";
  } catch (const std::runtime_error& e) {
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the prefix.
    EXPECT_EQ(std::string(e.what()).rfind("[SystemInfo] deviceUniqueIdentifier", 0), 0u) << e.what();
  }
  // Nothing was cached: once the folder is gone, a kept identifier is made as usual.
  fs::remove(Kept());
  EXPECT_TRUE(IsHex32(engine::SystemInfo::deviceUniqueIdentifier()));
}

}  // namespace
