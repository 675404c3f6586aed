// The lower layers read no file of the content by themselves: the content hands them theirs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/game_content.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/storage_settings.h"
#include "platform/sdk/remote_config.h"

namespace {
namespace fs = std::filesystem;

class ContentPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    zindle::StorageSettings::Reset();
    engine::RemoteConfig::ResetShared();
  }
  void TearDown() override {
    zindle::StorageSettings::Reset();
    engine::RemoteConfig::ResetShared();
  }
};

TEST_F(ContentPathsTest, TheStorageSettingsAndTheRemoteValuesComeFromTheContent) {
  zindle::content::HandContentPaths();
  const fs::path dir = zindle::content::ContentDirectory();
  EXPECT_EQ(engine::RemoteConfig::Shared().Settings().valuesFile, (dir / "remote.json").string());
  ASSERT_TRUE(zindle::StorageSettings::HasPath());
  // The handed file is the game's own: it names the currency storage's key word.
  EXPECT_TRUE(zindle::StorageSettings::Current()->HasKeyWord("_CRC"));
}

TEST_F(ContentPathsTest, APathTheProgramChoseIsLeftAlone) {
  engine::RemoteConfig::Shared().SetValuesFile("/chosen/remote.json");
  zindle::StorageSettings::SetPath("/chosen/storage.json");
  zindle::content::HandContentPaths();
  EXPECT_EQ(engine::RemoteConfig::Shared().Settings().valuesFile, "/chosen/remote.json");
  EXPECT_THROW(zindle::StorageSettings::Current(), std::runtime_error);  // still the chosen, missing file
}

}  // namespace
