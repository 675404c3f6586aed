// The first-screen loader and the boot as a whole: each start counts one application opening in
// the saved app record, the first screen opens once the save data is there, and the level manager
// reports the saved level.

#include "core/saving/dirty_flag.h"
#include "platform/engine/quality_settings.h"
#include "gameplay/root/zindle_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/variables/variables.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/campaign_data_so.h"
#include "root_test_support.h"

namespace {

using zindle::LevelManager;
using zindle::SaveData;
using zindle::ZindleGame;
using zindle::ZindleLoader;

class ZindleLoaderTest : public roottest::RootTest {
 protected:
  // The scenes of one start: the root, the managers, the first screen and the loader, as the boot
  // scene list would bring them.
  ZindleLoader* Boot() {
    RegisterScreen("Main");
    ZindleGame::CreateInstance();
    MakeWindowManager();
    screens = MakeScreenManager();
    levelManager = MakeLevelManager(&levelIndex);
    engine::GameObject* go = engine::GameObject::Create("loader");
    go->SetActive(false);
    auto* loader = go->AddComponent<ZindleLoader>();
    // Tests build their objects in the active scene, which the loader must not take away.
    loader->UnloadSelf = false;
    go->SetActive(true);
    return loader;
  }

  zindle::ScreenManager* screens = nullptr;
  LevelManager* levelManager = nullptr;
  zindle::IntVariable levelIndex{"CurrentLevelIndex", -1};
};

TEST_F(ZindleLoaderTest, TheFirstScreenWaitsForTheSaveDataThenOpensAndTheLoaderEnds) {
  ZindleLoader* loader = Boot();
  EXPECT_EQ(loader->InitialScreen, "Main");
  Frames(10);
  EXPECT_TRUE(loader->ScreenLoading);
  EXPECT_FALSE(screens->CurrentScreenID());
  EXPECT_FALSE(screens->IsChangingScreen());

  LoadSaveData();
  ASSERT_TRUE(StepUntil([&] { return !loader->ScreenLoading; }, 100));
  EXPECT_EQ(screens->CurrentScreenID(), std::optional<std::string>("Main"));
  EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
  // The loader's handler left the signal with the change.
  EXPECT_EQ(screens->OnScreenChangedSignal().Count(), 0);
  ASSERT_TRUE(StepUntil([&] { return !loader->LoadScenesCoroutine().IsRunning(); }, 20));
  // The game's own queue is released too, and the level manager has started.
  ASSERT_TRUE(StepUntil([] { return ZindleGame::IsLoaded(); }, 20));
  EXPECT_TRUE(levelManager->IsInitialized());
}

TEST_F(ZindleLoaderTest, EachStartAddsExactlyOneToTheSavedAppOpenCount) {
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run > 1) {
      EndRun();
      BeginRun();
    }
    ZindleLoader* loader = Boot();
    LoadSaveData();
    ASSERT_NE(SaveData::AppData(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !loader->ScreenLoading; }, 100));
    // Some more frames: the opening is counted once per start, not per frame or per screen change.
    Frames(10);
    EXPECT_EQ(SaveData::AppData()->AppOpenCount(), run);
    EXPECT_EQ(SaveData::AppDataDS()->GetDirtyFlag(), zindle::DirtyFlag::NoChange);
  }
}

// ---- the level manager's start ----

TEST_F(ZindleLoaderTest, TheLevelManagerPublishesTheSavedLevelOnceTheSaveDataIsLoaded) {
  ZindleGame::CreateInstance();
  EXPECT_EQ(LevelManager::Instance(), nullptr);
  LevelManager* manager = MakeLevelManager(&levelIndex);
  EXPECT_EQ(LevelManager::Instance(), manager);
  EXPECT_EQ(manager->CurrentLevelIndex(), &levelIndex);
  Frames(5);
  EXPECT_FALSE(manager->IsInitialized());
  EXPECT_EQ(levelIndex.Value(), -1);

  LoadSaveData();
  ASSERT_TRUE(StepUntil([&] { return manager->IsInitialized(); }, 5));
  EXPECT_EQ(levelIndex.Value(), 0);

  // A later start reads the level that was saved.
  SaveData::CampaignData()->SetCurrentCampaignLevelIndex(7);
  player->Step();
  EndRun();
  BeginRun();
  ZindleGame::CreateInstance();
  LoadSaveData();
  zindle::IntVariable nextRunIndex{"CurrentLevelIndex", -1};
  LevelManager* next = MakeLevelManager(&nextRunIndex);
  player->Step();
  EXPECT_TRUE(next->IsInitialized());
  EXPECT_EQ(nextRunIndex.Value(), 7);

  engine::Destroy(next->GetGameObject());
  player->Step();
  EXPECT_EQ(LevelManager::Instance(), nullptr);
}

}  // namespace
