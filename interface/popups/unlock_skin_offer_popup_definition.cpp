/*
 * Finds the best affordable skin and opens the offer window with it as context. It returns true
 * only when the window opened.
 */
#include "interface/popups/unlock_skin_offer_popup_definition.h"

#include <memory>
#include <typeindex>
#include <vector>

#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skin_definition.h"
#include "gameplay/skins/skins_manager.h"
#include "interface/meta_windows/unlock_skin_offer_context.h"
#include "view/windows/window_manager.h"

namespace zindle {

bool UnlockSkinOfferPopupDefinition::TryShowPopupInternal(int) {
  WindowManager* windows = ZindleGame::WindowMgr();
  if (windows == nullptr) return false;
  SkinDefinition* skin = nullptr;
  const std::vector<std::type_index> kinds{typeid(CharacterSkinDefinition), typeid(BallSkinDefinition)};
  // Without a skin to offer, it returns before any window opens, so no cooldown starts.
  if (!SkinsManager::TryGetBestAffordableSkin(kinds, skin) || skin == nullptr) return false;
  return windows->OpenWindowOnRoot(kWindowID, std::make_shared<UnlockSkinOfferContext>(UnlockSkinOfferContext{skin})) != nullptr;
}

}  // namespace zindle
