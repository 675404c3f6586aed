#pragma once
// Shaders: named assets that declare the properties (with defaults) a material made from them
// starts with, and a default render queue. Nothing is compiled or drawn. Shaders are registered
// like any other asset (Resources::RegisterAsset<Shader>(name, ...)) and found by name.
//
// Global keywords are one process-wide set; it is emptied when the player is torn down.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object.h"
#include "platform/engine/rendering/name_hash.h"

namespace engine {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };

class Shader final : public ScriptableObject {
 public:
  // Render queues of the usual passes.
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  struct Property {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Colour and vector defaults; a float, range or int default is x.
    glm::vec4 defaultValue{0.0f};
    // Texture default (an asset id; empty for none).
    std::string defaultTexture;
  };

  // Throws std::invalid_argument for an empty name or a property without a name or declared twice.
  explicit Shader(std::string name, std::vector<Property> properties = {}, int renderQueue = kGeometryQueue);

  // The shader asset of that name (its registry name or its own); nothing when there is none.
  static Shader* Find(std::string_view name);
  // The id of a property name, the same for every material and property block.
  static constexpr int PropertyToID(std::string_view name) { return detail::NameHash(name); }

  // Global keywords, seen by every shader.
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  // The enabled global keywords, sorted.
  static std::vector<std::string> GlobalKeywords();
  static void ResetGlobalKeywords();

  int renderQueue() const { return renderQueue_; }
  bool isSupported() const { return true; }

  const std::vector<Property>& properties() const { return properties_; }
  int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
  // The index of the property, -1 when the shader does not declare it.
  int FindPropertyIndex(std::string_view name) const;

 private:
  std::vector<Property> properties_;
  int renderQueue_;
};

}  // namespace engine
