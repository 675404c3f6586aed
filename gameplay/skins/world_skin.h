#pragma once
// One look of the level scenery: the textures of the ground, the obstacles and the field lines
// (texture asset ids, empty for none) and how often the ground texture repeats.

#include <string>

#include "platform/engine/object.h"

namespace zindle {

class WorldSkin final : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::string GroundTexture;
  int GroundTiling = 30;
  std::string ObstaclesTexture;
  std::string FieldLinesTexture;
};

}  // namespace zindle
