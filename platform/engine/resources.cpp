/*
 * Keeps the registries of templates and assets inside the current player and turns registered
 * templates into objects. Registration needs a current player and throws without one, while the
 * plain lookups answer null or an empty list. Asset lookups return candidates that the typed
 * helpers in the header filter by class. Instantiate resolves a path to a template, then leaves
 * building and placing to the player.
 */
#include "platform/engine/resources.h"

#include <stdexcept>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace engine {

namespace {

// "ui/Button" gives "Button", a path without a slash is returned whole, and "ui/" gives an empty
// string.
std::string LastPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Template::Template(std::string path, Factory factory)
    : Object(LastPart(path)), path_(std::move(path)), factory_(std::move(factory)) {}

Template::~Template() = default;

Template* Resources::RegisterTemplate(const std::string& path, Template::Factory factory) {
  Player& p = Player::RequireCurrent("Resources", "RegisterTemplate()");
  if (path.empty()) throw std::invalid_argument("[Resources] RegisterTemplate() - a template needs a path");
  if (!factory) throw std::invalid_argument("[Resources] RegisterTemplate() - template '" + path + "' has no factory");
  auto made = std::make_unique<Template>(path, std::move(factory));
  Template* raw = made.get();
  // The map refuses a path already taken, so the earlier template stays and the new one is freed
  // as the exception leaves.
  if (!p.templates_.emplace(path, std::move(made)).second) {
    throw std::invalid_argument("[Resources] RegisterTemplate() - template '" + path + "' is already registered");
  }
  return raw;
}

Template* Resources::GetTemplate(const std::string& path) {
  Player* p = Player::Current();
  if (p == nullptr) return nullptr;
  const auto it = p->templates_.find(path);
  return it == p->templates_.end() ? nullptr : it->second.get();
}

void Resources::RegisterAssetObject(const std::string& name, std::unique_ptr<ScriptableObject> asset) {
  Player& p = Player::RequireCurrent("Resources", "RegisterAsset()");
  if (!asset) throw std::invalid_argument("[Resources] RegisterAsset() - the asset for '" + name + "' is null");
  if (name.empty()) throw std::invalid_argument("[Resources] RegisterAsset() - an asset needs a name");
  const ScriptableObject& added = *asset;
  // typeid on a reference to a polymorphic object gives its dynamic class. The duplicate test
  // needs that exact class, so a Texture2D and a Sprite may share one name, but two Sprites may
  // not.
  const std::type_info& type = typeid(added);
  for (const auto& entry : p.assets_) {
    const ScriptableObject& registered = *entry.asset;
    if (entry.name == name && typeid(registered) == type) {
      throw std::invalid_argument("[Resources] RegisterAsset() - an asset of this class is already registered as '" +
                                  name + "'");
    }
  }
  if (asset->Name().empty()) asset->SetName(LastPart(name));
  ScriptableObject* raw = asset.get();
  // The asset is stored before it is loaded, so its own load code can already find it by name. The
  // raw pointer is taken first because the move empties the unique_ptr.
  p.assets_.push_back({name, std::move(asset)});
  try {
    raw->Load();
  } catch (const std::exception& e) {
    // A failed load is only logged: the asset stays registered and the caller still gets its
    // pointer. Exceptions not derived from std::exception pass through.
    Log::Error("[Resources] loading asset '" + name + "' failed: " + e.what());
  }
}

// Returns a separate list, in registration order, since assets of different classes can share the
// name.
std::vector<ScriptableObject*> Resources::AssetsNamed(const std::string& name) {
  std::vector<ScriptableObject*> out;
  Player* p = Player::Current();
  if (p == nullptr) return out;
  for (const auto& entry : p->assets_) {
    if (entry.name == name) out.push_back(entry.asset.get());
  }
  return out;
}

std::vector<ScriptableObject*> Resources::AllAssets() {
  std::vector<ScriptableObject*> out;
  Player* p = Player::Current();
  if (p == nullptr) return out;
  out.reserve(p->assets_.size());
  for (const auto& entry : p->assets_) out.push_back(entry.asset.get());
  return out;
}

std::shared_ptr<ResourceRequest> Resources::MakeRequest(std::function<ScriptableObject*()> find) {
  Player& p = Player::RequireCurrent("Resources", "LoadAsync()");
  // The constructor is private to friends, which make_shared is not, so the request is created
  // with new.
  std::shared_ptr<ResourceRequest> request(new ResourceRequest());
  request->find_ = std::move(find);
  // The frame number is kept with the request so that completion can wait for a later frame.
  p.requests_.push_back({request, p.frameCount_});
  return request;
}

namespace {
int g_unloadUnusedAssetsCount = 0;
}  // namespace

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  // Counted before the player check, so a call without a player still counts although it returns
  // null.
  ++g_unloadUnusedAssetsCount;
  if (Player::Current() == nullptr) return nullptr;
  // The lookup finds nothing, so the finished request carries a null asset.
  return MakeRequest([]() -> ScriptableObject* { return nullptr; });
}

int Resources::UnloadUnusedAssetsCount() { return g_unloadUnusedAssetsCount; }

void Resources::ResetUnloadUnusedAssetsCount() { g_unloadUnusedAssetsCount = 0; }

GameObject* Instantiate(const std::string& path, Transform* parent) {
  Template* t = Resources::GetTemplate(path);
  // Without a current player GetTemplate also answers null, so this overload throws
  // invalid_argument where the Template overload would throw logic_error.
  if (t == nullptr) throw std::invalid_argument("[Resources] Instantiate() - no template is registered as '" + path + "'");
  return Instantiate(t, parent);
}

GameObject* Instantiate(const Template* original, Transform* parent) {
  Player& p = Player::RequireCurrent("Resources", "Instantiate()");
  // Null position and rotation mean that the pose set by the factory is kept.
  return p.InstantiateTemplate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  Template* t = Resources::GetTemplate(path);
  if (t == nullptr) throw std::invalid_argument("[Resources] Instantiate() - no template is registered as '" + path + "'");
  return Instantiate(t, position, rotation, parent);
}

GameObject* Instantiate(const Template* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  Player& p = Player::RequireCurrent("Resources", "Instantiate()");
  return p.InstantiateTemplate(original, parent, &position, &rotation);
}

}  // namespace engine
