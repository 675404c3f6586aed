#include "gameplay/levels/level.h"

#include <algorithm>

namespace zindle {

void Level::SetupStageBehaviours() {
  for (const engine::Ref<Stage>& stage : Stages) {
    if (Stage* s = stage.Get()) s->SetupStageBehaviours();
  }
}

void Level::ApplySkin(int index) {
  ILevelWorldSkins* skins = WorldSkins.Get();
  if (skins == nullptr) return;
  const int count = skins->SkinCount();
  if (count <= 0) return;
  skins->ApplySkinAt(std::max(index, 0) % count);
}

}  // namespace zindle
