/*
 * Polls once a frame and prints two kinds of line: the worn ball and character skins, printed one
 * time, and the world skin whenever another one is applied. Private state remembers what was told,
 * so a frame without a change prints nothing. Without a Print callback nothing is marked as told,
 * and the lines come once a callback is set.
 */
#include "content/play/skins_report.h"

#include <fmt/format.h>

#include "gameplay/root/global_managers.h"
#include "gameplay/save/save_data.h"
#include "gameplay/skins/i_skins_manager.h"
#include "gameplay/skins/runtime_world_skin_switcher.h"
#include "gameplay/skins/skins_manager.h"
#include "gameplay/skins/world_skin_switcher.h"

namespace zindle::content {

namespace {

// "ball "Ball_Classic" (1 of 8 owned)"; empty while the kind wears nothing yet.
std::string KindLine(const char* kind, ISkinsManager* manager) {
  // The null test has to come first, because ActiveSkin() is asked of the same pointer.
  if (manager == nullptr || manager->ActiveSkin() == nullptr) return {};
  return fmt::format("{} \"{}\" ({} of {} owned)", kind, manager->ActiveSkin()->Name(), manager->GetNumUnlockedSkins(),
                     manager->GetAllSkins().size());
}

}  // namespace

void SkinsReport::LateUpdate() {
  if (!Print) return;
  if (!_skinsReported && SaveData::IsLoaded()) {
    const std::string ball = KindLine("ball", SkinsManager::GetSkinsManager<BallSkinDefinition>());
    const std::string character = KindLine("character", SkinsManager::GetSkinsManager<CharacterSkinDefinition>());
    // Both kinds must be ready in the same frame; until then the flag stays false and the lines
    // are built anew next frame.
    if (!ball.empty() && !character.empty()) {
      _skinsReported = true;
      Print("skins: " + ball + ", " + character);
    }
  }
  WorldSkinSwitcher* switcher = GlobalManagers::WorldSkinSwitcher();
  const WorldSkin* skin = switcher == nullptr ? nullptr : switcher->AppliedSkin();
  // Skins are compared by identity. A frame with no applied skin keeps the remembered one, so the
  // same skin coming back is not printed twice.
  if (skin == nullptr || skin == _worldSkin.Get()) return;
  _worldSkin = skin;
  engine::Material* ground = switcher->GroundMaterial.Get();
  Print(fmt::format("world skin \"{}\": ground \"{}\" x{}, obstacles \"{}\", field lines \"{}\"", skin->Name(),
                    ground != nullptr ? ground->mainTexture() : std::string(),
                    ground != nullptr ? ground->GetTextureScale(WorldSkinSwitcher::MainTexID).x : 0.0f,
                    switcher->ObstaclesMaterial ? switcher->ObstaclesMaterial->mainTexture() : std::string(),
                    switcher->FieldLinesMaterial ? switcher->FieldLinesMaterial->mainTexture() : std::string()));
}

}  // namespace zindle::content
