#include "gameplay/root/zindle_loader.h"

#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/quality_settings.h"
#include "view/screens/screen_manager.h"

namespace zindle {

engine::Routine ZindleLoader::OpenFirstScreen() {
  // The frame rate is the game's own choice from here on.
  engine::QualitySettings::SetVSyncCount(0);
  while (!SaveData::IsLoaded()) co_await engine::NextFrame{};
  if (AppDataSO* app = SaveData::AppData()) app->SetAppOpenCount(app->AppOpenCount() + 1);

  // The screen manager may wake in a scene of its own after the loader got here.
  while (ZindleGame::ScreenMgr() == nullptr) co_await engine::NextFrame{};
  ScreenManager* screens = ZindleGame::ScreenMgr();
  _subscribedScreenManager = screens;
  screens->OnScreenChangedSignal().Connect(this, &ZindleLoader::OnFirstScreenReady);
  screens->ChangeScreen(InitialScreen);

  while (ScreenLoading) co_await engine::NextFrame{};
}

void ZindleLoader::OnFirstScreenReady(const std::string& screenName) {
  (void)screenName;
  if (ScreenManager* screens = _subscribedScreenManager.Get()) {
    screens->OnScreenChangedSignal().Disconnect(this, &ZindleLoader::OnFirstScreenReady);
  }
  _subscribedScreenManager.Reset();
  ScreenLoading = false;
}

}  // namespace zindle
