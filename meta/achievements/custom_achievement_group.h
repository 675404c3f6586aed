#pragma once
// A check group a game defines as an asset; its id is the asset's name. The manager knows it when
// it is among the manager's custom groups.

#include <string>

#include "meta/achievements/achievement_interfaces.h"
#include "platform/engine/object.h"

namespace zindle::achievements {

class CustomAchievementGroup : public engine::ScriptableObject, public IAchievementGroup {
 public:
  using engine::ScriptableObject::ScriptableObject;

  const std::string& ID() const override { return Name(); }
  // Checks the group through the achievements service; 0 when there is none.
  int Check();
};

}  // namespace zindle::achievements
