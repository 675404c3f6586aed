#pragma once
// The component on the root of a level: its stages in play order, the bonus flag and the world
// skins it cycles through.

#include <vector>

#include "gameplay/levels/stage.h"
#include "gameplay/skins/world_skin_group.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class Level : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Stage>> Stages;
  bool IsBonusLevel = false;
  // May be empty.
  engine::Ref<WorldSkinGroup> WorldSkins;

  // Stage::SetupStageBehaviours() for each stage in order.
  void SetupStageBehaviours();
  // Skin max(index, 0) modulo the skin count, through the game's world-skin switcher; nothing
  // without skins or while the switcher is not loaded.
  void ApplySkin(int index);
};

}  // namespace zindle
