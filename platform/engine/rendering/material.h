#pragma once
// Materials and property blocks: property values by name (or by the id Shader::PropertyToID
// gives), headless and inspectable.
//
// A property is one of: a colour or vector (glm::vec4; colours are (r, g, b, a) in 0..1, and a
// colour and a vector of the same name are the same value), a float (ints are kept as floats,
// as the engine keeps them), or a texture slot (a texture asset id, empty for none, with an offset
// and a scale). A material made from a shader starts with the shader's declared properties at
// their defaults; setting any property adds it, so HasProperty answers for both. Reading a
// property that is not there gives the default of its kind (zero, an empty texture, scale one).
//
// Materials are assets: one may be registered with the resources registry and shared by many
// renderers, or made by code and owned by whoever made it (std::unique_ptr); renderers hold them
// through handles (Ref) and own only the instances they make themselves (see renderer.h).
//
// Every write is counted per property, so that code which is meant to write only what changed
// can be checked.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object.h"
#include "platform/engine/rendering/shader.h"

namespace engine {

// The property values shared by materials and property blocks.
class MaterialProperties {
 public:
  struct TextureSlot {
    std::string texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };

  bool HasProperty(int id) const;
  bool HasColor(int id) const { return vectors_.count(id) != 0; }
  bool HasVector(int id) const { return vectors_.count(id) != 0; }
  bool HasFloat(int id) const { return floats_.count(id) != 0; }
  bool HasTexture(int id) const { return textures_.count(id) != 0; }

  // The name is kept for inspection when known (empty when only the id was given).
  void SetVector(int id, std::string_view name, const glm::vec4& value);
  void SetFloat(int id, std::string_view name, float value);
  void SetTexture(int id, std::string_view name, std::string texture);
  void SetTextureOffset(int id, std::string_view name, const glm::vec2& offset);
  void SetTextureScale(int id, std::string_view name, const glm::vec2& scale);

  glm::vec4 GetVector(int id) const;
  float GetFloat(int id) const;
  std::string GetTexture(int id) const;
  glm::vec2 GetTextureOffset(int id) const;
  glm::vec2 GetTextureScale(int id) const;

  // The names of the properties of each kind that were named when set, sorted.
  std::vector<std::string> VectorNames() const;
  std::vector<std::string> FloatNames() const;
  std::vector<std::string> TextureNames() const;

  bool empty() const { return vectors_.empty() && floats_.empty() && textures_.empty(); }
  void Clear();
  // Takes the other's values in place of these ones, each counted as one write.
  void Assign(const MaterialProperties& other);

  // Writes are counted unless switched off (defaults a material takes from its shader).
  void SetCountWrites(bool count) { countWrites_ = count; }

  // How many times the property was written (by any setter) since the count was last cleared.
  int WriteCount(int id) const;
  int TotalWrites() const { return totalWrites_; }
  void ClearWriteCounts();

 private:
  template <class V>
  struct Entry {
    std::string name;
    V value;
  };
  void Count(int id);
  static void Name(std::string& kept, std::string_view name);

  std::map<int, Entry<glm::vec4>> vectors_;
  std::map<int, Entry<float>> floats_;
  std::map<int, Entry<TextureSlot>> textures_;
  std::map<int, int> writes_;
  int totalWrites_ = 0;
  bool countWrites_ = true;
};

// The property access a material and a property block share, by name or by id. Ints are kept as
// floats; reading one back truncates.
template <class Derived>
class PropertyAccess {
 public:
  bool HasProperty(std::string_view name) const { return Props().HasProperty(Shader::PropertyToID(name)); }
  bool HasProperty(int id) const { return Props().HasProperty(id); }
  bool HasColor(std::string_view name) const { return Props().HasColor(Shader::PropertyToID(name)); }
  bool HasFloat(std::string_view name) const { return Props().HasFloat(Shader::PropertyToID(name)); }
  bool HasVector(std::string_view name) const { return Props().HasVector(Shader::PropertyToID(name)); }
  bool HasTexture(std::string_view name) const { return Props().HasTexture(Shader::PropertyToID(name)); }

  void SetColor(std::string_view name, const glm::vec4& value) { Props().SetVector(Shader::PropertyToID(name), name, value); }
  void SetColor(int id, const glm::vec4& value) { Props().SetVector(id, {}, value); }
  glm::vec4 GetColor(std::string_view name) const { return Props().GetVector(Shader::PropertyToID(name)); }
  glm::vec4 GetColor(int id) const { return Props().GetVector(id); }

  void SetVector(std::string_view name, const glm::vec4& value) { Props().SetVector(Shader::PropertyToID(name), name, value); }
  void SetVector(int id, const glm::vec4& value) { Props().SetVector(id, {}, value); }
  glm::vec4 GetVector(std::string_view name) const { return Props().GetVector(Shader::PropertyToID(name)); }
  glm::vec4 GetVector(int id) const { return Props().GetVector(id); }

  void SetFloat(std::string_view name, float value) { Props().SetFloat(Shader::PropertyToID(name), name, value); }
  void SetFloat(int id, float value) { Props().SetFloat(id, {}, value); }
  float GetFloat(std::string_view name) const { return Props().GetFloat(Shader::PropertyToID(name)); }
  float GetFloat(int id) const { return Props().GetFloat(id); }

  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }

  void SetTexture(std::string_view name, std::string texture) {
    Props().SetTexture(Shader::PropertyToID(name), name, std::move(texture));
  }
  void SetTexture(int id, std::string texture) { Props().SetTexture(id, {}, std::move(texture)); }
  std::string GetTexture(std::string_view name) const { return Props().GetTexture(Shader::PropertyToID(name)); }
  std::string GetTexture(int id) const { return Props().GetTexture(id); }

 private:
  MaterialProperties& Props() { return static_cast<Derived*>(this)->values_; }
  const MaterialProperties& Props() const { return static_cast<const Derived*>(this)->values_; }
};

class Material final : public ScriptableObject, public PropertyAccess<Material> {
 public:
  // Throws std::invalid_argument for a null shader. The material has no name until given one
  // (registered as an asset, it takes the last part of its path).
  explicit Material(const Shader* shader);
  // A copy of the source (shader, values, keywords, render queue) under the same name; the write
  // counts start at zero.
  Material(const Material& source);
  Material& operator=(const Material&) = delete;
  ~Material() override;

  // The copy a renderer makes for itself: named "<name> (Instance)".
  static std::unique_ptr<Material> Instantiate(const Material& source);

  // How many materials were ever made in this process (copies included); only differences mean
  // anything, so that tests can check that a piece of code makes none.
  static long CreatedCount();

  const Shader* shader() const { return shader_.Get(); }
  // Keeps every value; properties the new shader declares that the material lacks are added at
  // their defaults. Throws std::invalid_argument for a null shader.
  void SetShader(const Shader* shader);

  // The material's own queue, or the shader's while none was set (-1).
  int renderQueue() const;
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  using PropertyAccess::GetColor;
  using PropertyAccess::SetColor;
  using PropertyAccess::SetTexture;
  // "_Color" and "_MainTex".
  glm::vec4 color() const { return GetColor(kColor); }
  void SetColor(const glm::vec4& value) { SetColor(kColor, value); }
  std::string mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::string texture) { SetTexture(kMainTex, std::move(texture)); }
  glm::vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
  void SetMainTextureOffset(const glm::vec2& offset) { SetTextureOffset(kMainTex, offset); }
  glm::vec2 mainTextureScale() const { return GetTextureScale(kMainTex); }
  void SetMainTextureScale(const glm::vec2& scale) { SetTextureScale(kMainTex, scale); }

  void SetInteger(std::string_view name, int value) { SetInt(name, value); }
  void SetInteger(int id, int value) { SetInt(id, value); }
  int GetInteger(std::string_view name) const { return GetInt(name); }
  int GetInteger(int id) const { return GetInt(id); }

  void SetTextureOffset(std::string_view name, const glm::vec2& v) {
    values_.SetTextureOffset(Shader::PropertyToID(name), name, v);
  }
  void SetTextureOffset(int id, const glm::vec2& v) { values_.SetTextureOffset(id, {}, v); }
  glm::vec2 GetTextureOffset(std::string_view name) const { return values_.GetTextureOffset(Shader::PropertyToID(name)); }
  glm::vec2 GetTextureOffset(int id) const { return values_.GetTextureOffset(id); }
  void SetTextureScale(std::string_view name, const glm::vec2& v) {
    values_.SetTextureScale(Shader::PropertyToID(name), name, v);
  }
  void SetTextureScale(int id, const glm::vec2& v) { values_.SetTextureScale(id, {}, v); }
  glm::vec2 GetTextureScale(std::string_view name) const { return values_.GetTextureScale(Shader::PropertyToID(name)); }
  glm::vec2 GetTextureScale(int id) const { return values_.GetTextureScale(id); }

  // Local keywords. A keyword switched to the state it already has is not counted as a change.
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  void SetKeyword(std::string_view keyword, bool enabled);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // The enabled keywords, sorted.
  std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
  void SetShaderKeywords(const std::vector<std::string>& keywords);

  // Takes every value and keyword of the other material; the shader stays.
  void CopyPropertiesFromMaterial(const Material& other);

  const MaterialProperties& properties() const { return values_; }
  int PropertyWriteCount(std::string_view name) const { return values_.WriteCount(Shader::PropertyToID(name)); }
  int PropertyWriteCount(int id) const { return values_.WriteCount(id); }
  int TotalPropertyWrites() const { return values_.TotalWrites(); }
  int KeywordChangeCount() const { return keywordChanges_; }
  void ClearWriteCounts();

 private:
  friend class PropertyAccess<Material>;
  static constexpr int kColor = Shader::PropertyToID("_Color");
  static constexpr int kMainTex = Shader::PropertyToID("_MainTex");

  void AddShaderDefaults(const Shader& shader);

  Ref<const Shader> shader_;
  MaterialProperties values_;
  std::set<std::string, std::less<>> keywords_;
  int renderQueue_ = -1;
  int keywordChanges_ = 0;
};

// Per-renderer values laid over its materials' without touching them (see Renderer).
class MaterialPropertyBlock : public PropertyAccess<MaterialPropertyBlock> {
 public:
  bool isEmpty() const { return values_.empty(); }
  void Clear() { values_.Clear(); }

  const MaterialProperties& properties() const { return values_; }

 private:
  friend class PropertyAccess<MaterialPropertyBlock>;
  MaterialProperties values_;
};

}  // namespace engine
