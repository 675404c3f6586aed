#pragma once
// Resources: templates (prefabs) that build objects, and definition assets, both registered by
// path or name with the current player and living until it is torn down.
//
// Instantiate builds the new root held inactive, runs the template's factory, places it, and
// only then lets it wake, so Awake sees the finished wiring. Objects cannot be cloned from a live
// object: every kind of object that is made more than once has a template.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/object.h"
#include "platform/engine/scene.h"

namespace engine {

class GameObject;
class Transform;

// A registered template. Its name is the last part of its path.
class Template final : public Object {
 public:
  using Factory = std::function<void(GameObject& root)>;
  Template(std::string path, Factory factory);
  ~Template() override;

  const std::string& path() const { return path_; }
  // Runs the factory on a root made by Instantiate.
  void Build(GameObject& root) const { factory_(root); }

 private:
  std::string path_;
  Factory factory_;
};

// A request made by Resources::LoadAsync; done in the first frame after it was made.
class ResourceRequest final : public AsyncOperation {
 public:
  ScriptableObject* asset() const { return asset_; }
  template <class T>
  T* GetAsset() const {
    return dynamic_cast<T*>(asset_);
  }

 private:
  friend class Player;
  friend class Resources;
  ResourceRequest() = default;
  ScriptableObject* asset_ = nullptr;
  std::function<ScriptableObject*()> find_;
};

class Resources {
 public:
  // Throws std::invalid_argument for an empty path or factory or a path already taken,
  // std::logic_error without a current player.
  static Template* RegisterTemplate(const std::string& path, Template::Factory factory);
  static Template* GetTemplate(const std::string& path);

  // The registry takes the asset and loads it (Awake, OnEnable). An asset without a name is
  // named after the last part of the path. Throws std::invalid_argument for a null asset, an
  // empty name or a name already taken by an asset of the same class, std::logic_error without a
  // current player.
  template <class T>
  static T* RegisterAsset(const std::string& name, std::unique_ptr<T> asset) {
    static_assert(std::is_base_of_v<ScriptableObject, T>, "assets are ScriptableObjects");
    T* raw = asset.get();
    RegisterAssetObject(name, std::unique_ptr<ScriptableObject>(asset.release()));
    return raw;
  }

  // The asset registered under the name that is a T; nothing when none.
  template <class T>
  static T* Load(const std::string& name) {
    for (ScriptableObject* a : AssetsNamed(name)) {
      if (T* t = dynamic_cast<T*>(a)) return t;
    }
    return nullptr;
  }

  // Every registered asset that is a T, in registration order.
  template <class T>
  static std::vector<T*> FindAssets() {
    std::vector<T*> out;
    for (ScriptableObject* a : AllAssets()) {
      if (T* t = dynamic_cast<T*>(a)) out.push_back(t);
    }
    return out;
  }

  // The asset is looked up when the request completes. Throws std::logic_error without a
  // current player.
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& name) {
    return MakeRequest([name]() -> ScriptableObject* { return Load<T>(name); });
  }

  // Frees the assets nothing references any more. Registered assets are always referenced by the
  // registry, so here it only records the request; the operation is done in the next frame (none
  // without a current player).
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
  // How many times UnloadUnusedAssets was asked for since the last reset.
  static int UnloadUnusedAssetsCount();
  static void ResetUnloadUnusedAssetsCount();

 private:
  static void RegisterAssetObject(const std::string& name, std::unique_ptr<ScriptableObject> asset);
  static std::vector<ScriptableObject*> AssetsNamed(const std::string& name);
  static std::vector<ScriptableObject*> AllAssets();
  static std::shared_ptr<ResourceRequest> MakeRequest(std::function<ScriptableObject*()> find);
};

// Builds an object from a template (see above), under parent when given, keeping the pose the
// factory gave it as local to the parent. Throws std::invalid_argument for an unknown path or a
// null template; an exception from the factory destroys the half-built object and reaches the
// caller.
GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
// The same, then placed at that world position and rotation.
GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
