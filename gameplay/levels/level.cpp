/*
 * Passes stage setup on to the stages that still exist and picks a skin for an index that may run
 * past the list.
 */
#include "gameplay/levels/level.h"

#include <algorithm>

#include "gameplay/root/global_managers.h"
#include "gameplay/skins/runtime_world_skin_switcher.h"
#include "gameplay/skins/world_skin_switcher.h"

namespace zindle {

void Level::SetupStageBehaviours() {
  for (const engine::Ref<Stage>& stage : Stages) {
    if (Stage* s = stage.Get()) s->SetupStageBehaviours();
  }
}

void Level::ApplySkin(int index) {
  WorldSkinGroup* group = WorldSkins.Get();
  if (group == nullptr || group->Skins.empty()) return;
  const int count = static_cast<int>(group->Skins.size());
  // With 3 skins, index 7 gives skin 1. Negative indices are raised to 0 first, since % would keep
  // their sign.
  const WorldSkin* skin = group->Skins[static_cast<std::size_t>(std::max(index, 0) % count)].Get();
  if (WorldSkinSwitcher* switcher = GlobalManagers::WorldSkinSwitcher()) switcher->ApplySkin(skin);
}

}  // namespace zindle
