#pragma once
// The world skins a level cycles through, one per campaign cycle.

#include <vector>

#include "gameplay/skins/world_skin.h"
#include "platform/engine/object.h"

namespace zindle {

class WorldSkinGroup final : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::vector<engine::Ref<WorldSkin>> Skins;
};

}  // namespace zindle
