/*
 * Builds shader definitions, finds them as assets and keeps the process-wide keyword set. The
 * constructor refuses bad property lists, so a later lookup by id has at most one match. Find goes
 * through Resources, while the keyword methods share one static set that a registered frame driver
 * empties between runs.
 */
#include "platform/engine/rendering/shader.h"

#include <set>
#include <stdexcept>

#include "platform/engine/frame_drivers.h"
#include "platform/engine/resources.h"

namespace engine {

namespace {

// Built on first use, so it is ready even for callers that run during static initialization. The
// transparent comparator lets find take a string_view without building a string.
std::set<std::string, std::less<>>& GlobalKeywordSet() {
  static std::set<std::string, std::less<>> keywords;
  return keywords;
}

// A keyword enabled in one run must not leak into the next one.
const bool kGlobalKeywordsReset = FrameDrivers::Add(FrameDriver{nullptr, nullptr, &Shader::ResetGlobalKeywords});

}  // namespace

Shader::Shader(std::string name, std::vector<Property> properties, int renderQueue)
    : ScriptableObject(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue) {
  (void)kGlobalKeywordsReset;
  if (Name().empty()) throw std::invalid_argument("[Shader] Shader() - a shader needs a name");
  std::set<int> seen;
  for (const Property& p : properties_) {
    if (p.name.empty()) throw std::invalid_argument("[Shader] Shader() - '" + Name() + "' has a property without a name");
    // Ids are compared, not names, so two different names with the same hash are refused as well.
    if (!seen.insert(PropertyToID(p.name)).second) {
      throw std::invalid_argument("[Shader] Shader() - '" + Name() + "' declares '" + p.name + "' twice");
    }
  }
}

Shader* Shader::Find(std::string_view name) {
  const std::string key(name);
  if (Shader* s = Resources::Load<Shader>(key)) return s;
  for (Shader* s : Resources::FindAssets<Shader>()) {
    // An asset registered as "fx/Glow" but named "Glow" misses the registry lookup for "Glow" and
    // is found here; the earliest registered wins.
    if (s->Name() == key) return s;
  }
  return nullptr;
}

void Shader::EnableKeyword(std::string_view keyword) {
  if (keyword.empty()) return;
  GlobalKeywordSet().emplace(keyword);
}

void Shader::DisableKeyword(std::string_view keyword) {
  auto& set = GlobalKeywordSet();
  auto it = set.find(keyword);
  if (it != set.end()) set.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  const auto& set = GlobalKeywordSet();
  return set.find(keyword) != set.end();
}

std::vector<std::string> Shader::GlobalKeywords() {
  const auto& set = GlobalKeywordSet();
  return {set.begin(), set.end()};
}

void Shader::ResetGlobalKeywords() { GlobalKeywordSet().clear(); }

int Shader::FindPropertyIndex(std::string_view name) const {
  const int id = PropertyToID(name);
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    if (PropertyToID(properties_[i].name) == id) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine
