/*
 * Opens the rating window unless the player has already agreed, and stores the agreement when the
 * window returns true.
 */
#include "interface/popups/rate_app_popup_definition.h"

#include <any>

#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/save_data.h"
#include "view/windows/window_manager.h"
#include "view/windows/window_return_data.h"

namespace zindle {

bool RateAppPopupDefinition::TryShowPopupInternal(int) {
  AppDataSO* app = SaveData::AppData();
  WindowManager* windows = ZindleGame::WindowMgr();
  if (app == nullptr || app->RateAppUsed() || windows == nullptr) return false;
  const WindowDetailPtr opened = windows->OpenWindowOnRoot(kWindowID, {}, [](const WindowReturnData& data) {
    // The pointer form gives null for an empty or differently typed result instead of throwing,
    // which counts as not rated.
    const bool* rated = std::any_cast<bool>(&data.Result);
    if (rated == nullptr || !*rated) return;
    if (AppDataSO* saved = SaveData::AppData()) saved->SetRateAppUsed(true);
  });
  return opened != nullptr;
}

}  // namespace zindle
