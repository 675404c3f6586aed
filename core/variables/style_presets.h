#pragma once
// Style values shared by many controls (toggles, value presets, translations): one asset, one look.

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/object.h"

namespace zindle {

class ColorStylePreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  glm::vec4 Color{0.0f, 0.0f, 0.0f, 0.0f};  // r, g, b, a in 0..1
};

class SpriteStylePreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  std::string Sprite;  // the sprite's id
};

}  // namespace zindle
