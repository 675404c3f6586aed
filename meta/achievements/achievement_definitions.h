#pragma once
// A game's list of achievements as an asset holding JSON text: {"Achievements": [...]}, each
// achievement with its "$type". An achievement of a kind nobody registered is left out (logged);
// a text that does not read gives no achievements (logged), never an error.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/achievements/a_achievement_base.h"
#include "platform/engine/object.h"
#include "platform/serialization/serializer.h"

namespace zindle::achievements {

class AchievementDefinitions : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::string Json;

  std::vector<std::unique_ptr<AAchievement>> Achievements() const;

  // Any object through the framework's serializer.
  template <class T>
  static std::string Serialize(const T& value) {
    return engine::json::SerializeText(value);
  }
  template <class T>
  static T Deserialize(std::string_view text) {
    return engine::json::DeserializeText<T>(text);
  }
};

}  // namespace zindle::achievements
