/*
 * Builds skin assets from JSON files and registers them by name in the engine's resources, from
 * where other code can load them. Each loader works from the bottom up: meshes and materials
 * first, then the skins that refer to them by name, then the list, groups or switcher that refer
 * to the skins. An unusable file, or a mesh or material without a name, throws; a skin or group
 * without a usable name is logged and left out; a bad field is logged and the rest of its entry is
 * still read. The small Read functions share that last rule and take a SkinSource to say where the
 * trouble was.
 */
#include "gameplay/skins/skin_content.h"

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/resources.h"
#include "platform/serialization/json.h"

namespace zindle {

namespace {

using engine::json::Json;

constexpr int kMaxGroundTiling = 10000;

// Where a value came from, for the log.
struct SkinSource {
  std::string file;
  std::string entry;
  // Only writes the log line, in the form file: entry.key reason. Keeping the old value is up to
  // the caller, which must not have written its output yet.
  void Refuse(const std::string& key, const std::string& why) const {
    engine::Log::Warning("[SkinContent] " + file + ": " + entry + "." + key + " " + why + "; the built-in value is kept");
  }
};

// Every failure leaves as a runtime_error naming the path, whether the read threw, gave no text,
// or the text did not parse. The result is an object, so callers can look up keys without checking
// again.
Json ReadSkinFile(const std::string& path) {
  std::optional<std::string> text;
  try {
    text = engine::json::ReadFile(path);
  } catch (const std::exception& e) {
    throw std::runtime_error("[SkinContent] cannot read " + path + ": " + e.what());
  }
  if (!text) throw std::runtime_error("[SkinContent] cannot read " + path);
  Json doc;
  try {
    doc = engine::json::Parse(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error("[SkinContent] " + path + ": " + e.what());
  }
  if (!doc.is_object()) throw std::runtime_error("[SkinContent] " + path + ": not a JSON object");
  return doc;
}

// The array under the key; none when missing, an error for anything else.
const Json* ArrayIn(const Json& doc, const char* key, const std::string& path) {
  auto it = doc.find(key);
  if (it == doc.end()) return nullptr;
  if (!it->is_array()) throw std::runtime_error("[SkinContent] " + path + ": \"" + key + "\" is not an array");
  // Points into doc, so it is valid only while the caller keeps that document alive and unchanged.
  return &*it;
}

// True means out was written. On false it still holds what the caller put there, which is how
// defaults such as the shader name survive a missing key. An empty text counts as read, so callers
// that need a name test for that themselves.
bool ReadString(const Json& o, const char* key, std::string& out, const SkinSource& src) {
  auto it = o.find(key);
  if (it == o.end()) return false;
  if (!it->is_string()) {
    src.Refuse(key, "is not a text");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

void ReadBool(const Json& o, const char* key, bool& out, const SkinSource& src) {
  auto it = o.find(key);
  if (it == o.end()) return;
  if (!it->is_boolean()) return src.Refuse(key, "is not true or false");
  out = it->get<bool>();
}

std::optional<double> FiniteNumber(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

template <glm::length_t L>
void ReadVector(const Json& o, const char* key, glm::vec<L, float>& out, const SkinSource& src) {
  auto it = o.find(key);
  if (it == o.end()) return;
  static constexpr const char* kNames[] = {"x", "y", "z", "w"};
  // Works on a copy, so one bad component refuses the whole vector and leaves out untouched.
  // Components that are missing keep their present value: {"y": 0.5} read over (1, 1, 1, 1) gives
  // (1, 0.5, 1, 1).
  glm::vec<L, float> value = out;
  bool ok = it->is_object();
  for (glm::length_t i = 0; ok && i < L; ++i) {
    auto c = it->find(kNames[i]);
    if (c == it->end()) continue;
    std::optional<double> d = FiniteNumber(*c);
    ok = d.has_value();
    if (ok) value[i] = static_cast<float>(*d);
  }
  if (!ok) return src.Refuse(key, "is not a vector of finite numbers");
  out = value;
}

template <class E, std::size_t N>
void ReadEnum(const Json& o, const char* key, E& out, const std::pair<const char*, E> (&names)[N], const SkinSource& src) {
  std::string text;
  if (!ReadString(o, key, text, src)) return;
  // The match is exact, including case: "Gift" is found, "gift" is refused and the value stays.
  for (const auto& [name, value] : names) {
    if (text == name) {
      out = value;
      return;
    }
  }
  src.Refuse(key, "names no value ('" + text + "')");
}

template <class T>
engine::Ref<T> ReadAsset(const Json& o, const char* key, const SkinSource& src) {
  std::string name;
  // A missing, non-text or empty name gives a null reference; an empty one does so without a log
  // line.
  if (!ReadString(o, key, name, src) || name.empty()) return nullptr;
  T* asset = engine::Resources::Load<T>(name);
  if (asset == nullptr) src.Refuse(key, "names no asset '" + name + "'");
  return asset;
}

// Must run before any skin of the file is read, because ReadAsset finds meshes and materials by
// their registered names.
void RegisterMeshesAndMaterials(const Json& doc, const std::string& path) {
  if (const Json* meshes = ArrayIn(doc, "meshes", path)) {
    for (const Json& m : *meshes) {
      if (!m.is_string() || m.get<std::string>().empty()) throw std::runtime_error("[SkinContent] " + path + ": a mesh without a name");
      const std::string name = m.get<std::string>();
      // A mesh already registered is kept, so several files may list the same name. Otherwise an
      // empty mesh is registered to give the skins something to refer to.
      if (engine::Resources::Load<engine::Mesh>(name) == nullptr)
        engine::Resources::RegisterAsset(name, std::make_unique<engine::Mesh>());
    }
  }
  if (const Json* materials = ArrayIn(doc, "materials", path)) {
    for (const Json& m : *materials) {
      SkinSource src{path, "materials"};
      std::string name;
      if (!m.is_object() || !ReadString(m, "name", name, src) || name.empty())
        throw std::runtime_error("[SkinContent] " + path + ": a material without a name");
      // From here on messages name the material instead of the whole section.
      src.entry = name;
      std::string shaderName = "Shaders/Skin";
      ReadString(m, "shader", shaderName, src);
      engine::Shader* shader = engine::Resources::Load<engine::Shader>(shaderName);
      // The first material to use a shader name registers it; later ones find and share that
      // shader.
      if (shader == nullptr) shader = engine::Resources::RegisterAsset(shaderName, std::make_unique<engine::Shader>(shaderName));
      auto material = std::make_unique<engine::Material>(shader);
      std::string texture;
      if (ReadString(m, "mainTexture", texture, src)) material->SetMainTexture(texture);
      // White unless the file says otherwise; a colour that gives only some components keeps 1 for
      // the others.
      glm::vec4 color(1.0f);
      ReadVector(m, "color", color, src);
      material->SetColor(color);
      engine::Resources::RegisterAsset(name, std::move(material));
    }
  }
}

void ReadSkinBase(const Json& o, SkinDefinition& skin, const SkinSource& src) {
  static constexpr std::pair<const char*, SkinUnlockType> kUnlockTypes[] = {
      {"Purchase", SkinUnlockType::Purchase},
      {"UnlockedByDefault", SkinUnlockType::UnlockedByDefault},
      {"Gift", SkinUnlockType::Gift},
      {"Challenge", SkinUnlockType::Challenge}};
  static constexpr std::pair<const char*, SkinQuality> kQualities[] = {
      {"Undefined", SkinQuality::Undefined}, {"Q1Star", SkinQuality::Q1Star}, {"Q2Star", SkinQuality::Q2Star},
      {"Q3Star", SkinQuality::Q3Star},       {"Q4Star", SkinQuality::Q4Star}, {"Q5Star", SkinQuality::Q5Star}};
  std::string term;
  if (ReadString(o, "DisplayName", term, src)) skin.DisplayName = LocalizableString::FromTerm(term);
  ReadEnum(o, "UnlockType", skin.UnlockType, kUnlockTypes, src);
  if (auto it = o.find("UnlockPrice"); it != o.end()) {
    // Stays empty for a non-object, a missing value or a non-finite number, so the one test below
    // covers them all. A refused price is refused whole: with a value of -5 the currency is not
    // read either. A price of 0 is accepted.
    std::optional<double> value;
    if (it->is_object() && it->contains("value")) value = FiniteNumber(it->at("value"));
    if (!value || *value < 0.0) {
      src.Refuse("UnlockPrice", "is not an object with a finite value of at least 0");
    } else {
      skin.UnlockPrice.Value = *value;
      // Extends the entry so that a bad currency is logged as name.UnlockPrice.currency.
      SkinSource priceSrc{src.file, src.entry + ".UnlockPrice"};
      ReadString(*it, "currency", skin.UnlockPrice.Currency, priceSrc);
    }
  }
  ReadEnum(o, "Quality", skin.Quality, kQualities, src);
  ReadBool(o, "IsSecret", skin.IsSecret, src);
  ReadBool(o, "OverrideThumbnailRotation", skin.OverrideThumbnailRotation, src);
  ReadVector(o, "ThumbnailRotationOverride", skin.ThumbnailRotationOverride, src);
}

void ReadSkinFields(const Json& o, BallSkinDefinition& skin, const SkinSource& src) {
  skin.Mesh = ReadAsset<engine::Mesh>(o, "Mesh", src);
  ReadVector(o, "BleedColor", skin.BleedColor, src);
  if (auto it = o.find("Materials"); it != o.end()) {
    // The materials are read last, so returning here skips no other field of the skin.
    if (!it->is_array()) return src.Refuse("Materials", "is not an array");
    for (const Json& m : *it) {
      // ReadAsset looks a name up under a key, so each bare array element is wrapped in a small
      // object first. An element that gives no material is skipped and the later ones move up:
      // with the second of three unknown, the third lands at index 1.
      const Json wrapped = Json{{"Materials", m}};
      if (engine::Material* material = ReadAsset<engine::Material>(wrapped, "Materials", src).Get())
        skin.Materials.emplace_back(material);
    }
  }
}

void ReadSkinFields(const Json& o, CharacterSkinDefinition& skin, const SkinSource& src) {
  skin.HeadMesh = ReadAsset<engine::Mesh>(o, "HeadMesh", src);
  skin.BodyMesh = ReadAsset<engine::Mesh>(o, "BodyMesh", src);
  skin.Material = ReadAsset<engine::Material>(o, "Material", src);
}

// Shared by the ball and character lists; the list's SkinType picks the matching ReadSkinFields
// overload. Entries keep their file order, which becomes the list order.
template <class TList>
TList* LoadSkinList(const std::string& path) {
  using TSkin = typename TList::SkinType;
  const Json doc = ReadSkinFile(path);
  RegisterMeshesAndMaterials(doc, path);
  const Json* skins = ArrayIn(doc, "skins", path);
  if (skins == nullptr) throw std::runtime_error("[SkinContent] " + path + ": no \"skins\"");
  auto list = std::make_unique<TList>();
  std::set<std::string> names;
  for (std::size_t i = 0; i < skins->size(); ++i) {
    const Json& o = (*skins)[i];
    SkinSource src{path, "skins[" + std::to_string(i) + "]"};
    std::string name;
    // The insert stands last in the chain, so only usable names enter the set. It fails for a
    // repeated name, and the first entry wins: of A, B, A the entries 0 and 1 are kept.
    if (!o.is_object() || !ReadString(o, "name", name, src) || name.empty() || !names.insert(name).second) {
      engine::Log::Warning("[SkinContent] " + path + ": " + src.entry + " has no name of its own; it is left out");
      continue;
    }
    src.entry = name;
    auto skin = std::make_unique<TSkin>();
    ReadSkinBase(o, *skin, src);
    ReadSkinFields(o, *skin, src);
    // The resources take ownership of the skin; the list holds only a reference to it.
    list->Items.emplace_back(engine::Resources::RegisterAsset(name, std::move(skin)));
  }
  std::string defaultName;
  SkinSource src{path, "list"};
  ReadString(doc, "default", defaultName, src);
  TSkin* fallback = nullptr;
  // An unknown default falls back to the first skin kept. An empty list has no first skin, so the
  // fallback and its warning are skipped.
  if (!list->TryGetItemByName(defaultName, fallback) && !list->Items.empty()) {
    fallback = list->Items.front().Get();
    engine::Log::Warning("[SkinContent] " + path + ": the default '" + defaultName + "' is not among the skins; '" +
                         fallback->Name() + "' is the default");
  }
  list->Default = fallback;
  // The class's own asset name is used unless the file gives another.
  std::string listName = TList::kAssetName;
  ReadString(doc, "name", listName, src);
  return engine::Resources::RegisterAsset(listName, std::move(list));
}

}  // namespace

BallSkinDefinitions* LoadBallSkins(const std::string& path) { return LoadSkinList<BallSkinDefinitions>(path); }

CharacterSkinDefinitions* LoadCharacterSkins(const std::string& path) {
  return LoadSkinList<CharacterSkinDefinitions>(path);
}

// The order of the steps matters: groups look up skins by name, and the switcher looks up its
// materials and default skin, so each must be registered before it is asked for. Skins and groups
// may be absent, but the switcher object is required.
WorldSkinSwitcher* LoadWorldSkins(const std::string& path) {
  const Json doc = ReadSkinFile(path);
  RegisterMeshesAndMaterials(doc, path);
  if (const Json* skins = ArrayIn(doc, "skins", path)) {
    for (std::size_t i = 0; i < skins->size(); ++i) {
      const Json& o = (*skins)[i];
      SkinSource src{path, "skins[" + std::to_string(i) + "]"};
      std::string name;
      // Names are checked against the registered world skins rather than a set for this file, so a
      // skin registered earlier by another file also keeps its name and the new entry is left out.
      if (!o.is_object() || !ReadString(o, "name", name, src) || name.empty() ||
          engine::Resources::Load<WorldSkin>(name) != nullptr) {
        engine::Log::Warning("[SkinContent] " + path + ": " + src.entry + " has no name of its own; it is left out");
        continue;
      }
      src.entry = name;
      auto skin = std::make_unique<WorldSkin>();
      ReadString(o, "GroundTexture", skin->GroundTexture, src);
      ReadString(o, "ObstaclesTexture", skin->ObstaclesTexture, src);
      ReadString(o, "FieldLinesTexture", skin->FieldLinesTexture, src);
      if (auto it = o.find("GroundTiling"); it != o.end()) {
        // The integer test comes first, so 4.0 is refused although it is whole. The range is
        // tested as long long before the value is taken as int: 10000 passes, while 10001 and
        // 5000000000 are refused and not cut down to fit.
        if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > kMaxGroundTiling) {
          src.Refuse("GroundTiling", "is not a whole number from 1 to " + std::to_string(kMaxGroundTiling));
        } else {
          skin->GroundTiling = it->get<int>();
        }
      }
      engine::Resources::RegisterAsset(name, std::move(skin));
    }
  }
  if (const Json* groups = ArrayIn(doc, "groups", path)) {
    for (std::size_t i = 0; i < groups->size(); ++i) {
      const Json& o = (*groups)[i];
      SkinSource src{path, "groups[" + std::to_string(i) + "]"};
      std::string name;
      if (!o.is_object() || !ReadString(o, "name", name, src) || name.empty() ||
          engine::Resources::Load<WorldSkinGroup>(name) != nullptr) {
        engine::Log::Warning("[SkinContent] " + path + ": " + src.entry + " has no name of its own; it is left out");
        continue;
      }
      src.entry = name;
      auto group = std::make_unique<WorldSkinGroup>();
      // A group whose skins are missing or not an array is logged but still registered, with no
      // skins in it. Names that find no world skin are skipped.
      if (auto it = o.find("skins"); it != o.end() && it->is_array()) {
        for (const Json& s : *it) {
          const Json wrapped = Json{{"skins", s}};
          if (WorldSkin* skin = ReadAsset<WorldSkin>(wrapped, "skins", src).Get()) group->Skins.emplace_back(skin);
        }
      } else {
        src.Refuse("skins", "is not an array");
      }
      engine::Resources::RegisterAsset(name, std::move(group));
    }
  }
  auto it = doc.find("switcher");
  if (it == doc.end() || !it->is_object()) throw std::runtime_error("[SkinContent] " + path + ": no \"switcher\" object");
  SkinSource src{path, "switcher"};
  auto switcher = std::make_unique<WorldSkinSwitcher>();
  switcher->ObstaclesMaterial = ReadAsset<engine::Material>(*it, "ObstaclesMaterial", src);
  switcher->GroundMaterial = ReadAsset<engine::Material>(*it, "GroundMaterial", src);
  switcher->FieldLinesMaterial = ReadAsset<engine::Material>(*it, "FieldLinesMaterial", src);
  switcher->DefaultSkin = ReadAsset<WorldSkin>(*it, "DefaultSkin", src);
  // RuntimeWorldSkinSwitcher loads the switcher by name, so its _worldSkinSwitcherAssetRef has to
  // match this one or the name given in the file.
  std::string name = "WorldSkinSwitcher";
  ReadString(*it, "name", name, src);
  return engine::Resources::RegisterAsset(name, std::move(switcher));
}

}  // namespace zindle
