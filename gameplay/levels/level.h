#pragma once
// The component on the root of a level: its stages in play order, the bonus flag and the world
// skins it cycles through.

#include <vector>

#include "gameplay/levels/stage.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

// What a level needs of its world-skin group (the skins part implements it on the group asset):
// how many skins it holds, and applying one of them through the game's world-skin switcher when
// that is available.
class ILevelWorldSkins {
 public:
  virtual ~ILevelWorldSkins() = default;
  virtual int SkinCount() const = 0;
  // index is within 0 .. SkinCount() - 1.
  virtual void ApplySkinAt(int index) = 0;
};

class Level : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Stage>> Stages;
  bool IsBonusLevel = false;
  // May be empty.
  engine::Ref<ILevelWorldSkins> WorldSkins;

  // Stage::SetupStageBehaviours() for each stage in order.
  void SetupStageBehaviours();
  // Skin max(index, 0) modulo the skin count; nothing without skins.
  void ApplySkin(int index);
};

}  // namespace zindle
