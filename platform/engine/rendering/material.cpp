/*
 * Stores a material's shader, keywords and property values, and counts the changes made to them.
 * Values live in separate maps for vectors, floats and textures, keyed by property id, and each
 * setter reports to one shared write counter. A material fills in its shader's defaults with that
 * counter switched off, so the counts show only what callers wrote. Copying between materials goes
 * through the same store but treats the counts differently: a new copy starts at zero, while
 * copying into an existing material counts as writes.
 */
#include "platform/engine/rendering/material.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace engine {

// ---- MaterialProperties ----

bool MaterialProperties::HasProperty(int id) const {
  return vectors_.count(id) != 0 || floats_.count(id) != 0 || textures_.count(id) != 0;
}

// The first non-empty name sticks. An entry first written without a name takes one from a later
// write.
void MaterialProperties::Name(std::string& kept, std::string_view name) {
  if (kept.empty() && !name.empty()) kept.assign(name);
}

void MaterialProperties::Count(int id) {
  if (!countWrites_) return;
  ++writes_[id];
  ++totalWrites_;
}

void MaterialProperties::SetVector(int id, std::string_view name, const glm::vec4& value) {
  auto& e = vectors_[id];
  Name(e.name, name);
  e.value = value;
  Count(id);
}

void MaterialProperties::SetFloat(int id, std::string_view name, float value) {
  auto& e = floats_[id];
  Name(e.name, name);
  e.value = value;
  Count(id);
}

void MaterialProperties::SetTexture(int id, std::string_view name, std::string texture) {
  auto& e = textures_[id];
  Name(e.name, name);
  // Only the texture changes; offset and scale share the entry and survive, so the three can be
  // set in any order.
  e.value.texture = std::move(texture);
  Count(id);
}

void MaterialProperties::SetTextureOffset(int id, std::string_view name, const glm::vec2& offset) {
  auto& e = textures_[id];
  Name(e.name, name);
  e.value.offset = offset;
  Count(id);
}

void MaterialProperties::SetTextureScale(int id, std::string_view name, const glm::vec2& scale) {
  auto& e = textures_[id];
  Name(e.name, name);
  e.value.scale = scale;
  Count(id);
}

glm::vec4 MaterialProperties::GetVector(int id) const {
  // Looks up with find because indexing would create the entry, and HasProperty would then report
  // it.
  auto it = vectors_.find(id);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second.value;
}

float MaterialProperties::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second.value;
}

std::string MaterialProperties::GetTexture(int id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? std::string() : it->second.value.texture;
}

glm::vec2 MaterialProperties::GetTextureOffset(int id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? glm::vec2(0.0f) : it->second.value.offset;
}

glm::vec2 MaterialProperties::GetTextureScale(int id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? glm::vec2(1.0f) : it->second.value.scale;
}

namespace {
template <class Map>
std::vector<std::string> NamesOf(const Map& map) {
  std::vector<std::string> out;
  for (const auto& [id, e] : map) {
    // Entries never given a name are left out, so a list may be shorter than its map.
    if (!e.name.empty()) out.push_back(e.name);
  }
  std::sort(out.begin(), out.end());
  return out;
}
}  // namespace

std::vector<std::string> MaterialProperties::VectorNames() const { return NamesOf(vectors_); }
std::vector<std::string> MaterialProperties::FloatNames() const { return NamesOf(floats_); }
std::vector<std::string> MaterialProperties::TextureNames() const { return NamesOf(textures_); }

// Drops the values but keeps the write counts.
void MaterialProperties::Clear() {
  vectors_.clear();
  floats_.clear();
  textures_.clear();
}

// Replaces the whole content, so ids the other side lacks disappear. The other side's counts are
// not taken over; instead each copied entry counts as one write here, and an id present in two
// maps counts twice.
void MaterialProperties::Assign(const MaterialProperties& other) {
  if (&other == this) return;
  vectors_ = other.vectors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  for (const auto& [id, e] : vectors_) Count(id);
  for (const auto& [id, e] : floats_) Count(id);
  for (const auto& [id, e] : textures_) Count(id);
}

int MaterialProperties::WriteCount(int id) const {
  auto it = writes_.find(id);
  return it == writes_.end() ? 0 : it->second;
}

void MaterialProperties::ClearWriteCounts() {
  writes_.clear();
  totalWrites_ = 0;
}

// ---- Material ----

namespace {
std::atomic<long> g_materials_created{0};
}

long Material::CreatedCount() { return g_materials_created.load(); }

Material::Material(const Shader* shader) {
  // Thrown before the counter moves, so a failed construction is not counted.
  if (shader == nullptr) throw std::invalid_argument("[Material] Material() - Shader is null");
  ++g_materials_created;
  shader_ = shader;
  AddShaderDefaults(*shader);
}

Material::Material(const Material& source)
    : ScriptableObject(source.Name()),
      shader_(source.shader_),
      values_(source.values_),
      keywords_(source.keywords_),
      renderQueue_(source.renderQueue_) {
  ++g_materials_created;
  // The copied values bring the source's counts with them, which are not writes to this material.
  values_.ClearWriteCounts();
}

Material::~Material() = default;

std::unique_ptr<Material> Material::Instantiate(const Material& source) {
  auto copy = std::make_unique<Material>(source);
  // The suffix is added each time, so an instance of an instance carries it twice.
  copy->SetName(source.Name() + " (Instance)");
  return copy;
}

void Material::AddShaderDefaults(const Shader& shader) {
  // Defaults are not the caller's writes.
  values_.SetCountWrites(false);
  for (const Shader::Property& p : shader.properties()) {
    const int id = Shader::PropertyToID(p.name);
    // Values already present win over defaults, which lets them survive a change of shader. The
    // test spans all three maps, so an id held as a float also blocks a colour default.
    if (values_.HasProperty(id)) continue;
    switch (p.type) {
      case ShaderPropertyType::Color:
      case ShaderPropertyType::Vector:
        values_.SetVector(id, p.name, p.defaultValue);
        break;
      case ShaderPropertyType::Float:
      case ShaderPropertyType::Range:
      case ShaderPropertyType::Int:
        // Single numbers keep their default in the first component of the vector.
        values_.SetFloat(id, p.name, p.defaultValue.x);
        break;
      case ShaderPropertyType::Texture:
        values_.SetTexture(id, p.name, p.defaultTexture);
        break;
    }
  }
  // Must be switched back on, or later writes by callers would go uncounted.
  values_.SetCountWrites(true);
}

void Material::SetShader(const Shader* shader) {
  if (shader == nullptr) throw std::invalid_argument("[Material] SetShader() - Shader is null");
  // Properties of the former shader are not removed, and keywords and an explicit render queue
  // stay as well.
  shader_ = shader;
  AddShaderDefaults(*shader);
}

int Material::renderQueue() const {
  // A negative value means no queue of its own: the shader's applies, or the geometry queue when
  // the shader reference is empty.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* s = shader_.Get();
  return s != nullptr ? s->renderQueue() : Shader::kGeometryQueue;
}

void Material::EnableKeyword(std::string_view keyword) {
  if (keyword.empty()) return;
  // The insertion reports whether the keyword was new, so enabling it twice counts as one change.
  if (keywords_.emplace(keyword).second) ++keywordChanges_;
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = keywords_.find(keyword);
  if (it == keywords_.end()) return;
  keywords_.erase(it);
  ++keywordChanges_;
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
  if (enabled) {
    EnableKeyword(keyword);
  } else {
    DisableKeyword(keyword);
  }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

void Material::SetShaderKeywords(const std::vector<std::string>& keywords) {
  // Collecting into a set first drops duplicates and order, so the comparison sees only real
  // differences. Going from A, B to B, C counts as one change, where separate calls would count
  // two.
  std::set<std::string, std::less<>> next;
  for (const auto& k : keywords) {
    if (!k.empty()) next.insert(k);
  }
  if (next != keywords_) {
    keywords_ = std::move(next);
    ++keywordChanges_;
  }
}

// Takes over values and keywords; the shader and the render queue stay this material's own.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  values_.Assign(other.values_);
  if (keywords_ != other.keywords_) {
    keywords_ = other.keywords_;
    ++keywordChanges_;
  }
}

void Material::ClearWriteCounts() {
  values_.ClearWriteCounts();
  keywordChanges_ = 0;
}

}  // namespace engine
