#pragma once
// An editor-made universal translation, with its colour from a style asset.

#include <string>

#include <glm/vec4.hpp>

#include "core/variables/style_presets.h"
#include "platform/engine/object.h"
#include "view/loc/loc_universal_translation.h"

namespace zindle {

class LocUniversalTranslationPreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  LocUniversalTranslation GetUniversalTranslation() const;
  LocUniversalTranslation GetUniversalTranslation(int overridePriority) const;

  std::string Term;
  bool ChangeColor = false;
  engine::Ref<ColorStylePreset> ColorStyle;
  glm::vec4 TextColor{1.0f};
  int Priority = 0;
};

}  // namespace zindle
