#pragma once
// GameObject: a named thing in a scene with a layer, a tag, an active flag, a Transform and the
// components attached to it. The engine owns every object (through its scenes); callers hold raw
// pointers within a frame and Ref<T> across frames.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

namespace detail {
// The live components of one kind that the frame looks for often (canvases, raycasters), kept as
// they are made and destroyed, so finding them need not walk every object.
class KnownComponents {
 public:
  void Add(Component* c) { known_.push_back(c); }
  void Remove(Component* c);
  // What FindObjectsOfType answers for the kind: the components of the current player's objects
  // in loaded scenes (of active objects unless includeInactive), in the order of their objects'
  // making and then of the components on each.
  std::vector<Component*> InFindOrder(bool includeInactive) const;

 private:
  std::vector<Component*> known_;
};
// Objects of the loaded scenes (the persistent one among them), in creation order.
std::vector<GameObject*> AllObjectsInLoadedScenes();
// Changes whenever an object or a component comes or goes or a transform changes parent: what a
// lookup through the hierarchy found holds while it stays the same.
std::uint64_t HierarchyVersion();
void NoteHierarchyChange();

// dynamic_cast<T*> of a component, remembered by the component's virtual table. Objects that share
// a table (one class, or one class part-way through its construction or destruction inside
// another) hold T at the same distance from their Component part, so only the first lookup per
// table pays for the walk over the bases and the comparison of their type names.
template <class T>
T* CachedCast(Component* c) {
  if (c == nullptr) return nullptr;
  struct Entry {
    const void* table;
    std::ptrdiff_t offset;
  };
  static constexpr std::ptrdiff_t kNotOne = PTRDIFF_MIN;
  static constexpr unsigned kSlotBits = 7;
  static constexpr unsigned kProbes = 4;
  // Per thread, so lookups from workers never share an entry.
  thread_local Entry cache[1u << kSlotBits] = {};
  const void* table = nullptr;
  std::memcpy(&table, static_cast<const void*>(c), sizeof table);
  const std::uint64_t key =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(table)) * UINT64_C(0x9E3779B97F4A7C15);
  const unsigned home = static_cast<unsigned>(key >> (64 - kSlotBits));
  char* bytes = reinterpret_cast<char*>(c);
  Entry* free = nullptr;
  for (unsigned i = 0; i < kProbes; ++i) {
    Entry& e = cache[(home + i) & ((1u << kSlotBits) - 1)];
    if (e.table == table) return e.offset == kNotOne ? nullptr : reinterpret_cast<T*>(bytes + e.offset);
    if (e.table == nullptr && free == nullptr) free = &e;
  }
  T* found = dynamic_cast<T*>(c);
  // With every probed slot taken, the first one gives way.
  Entry& e = free != nullptr ? *free : cache[home];
  e.table = table;
  e.offset = found != nullptr ? reinterpret_cast<char*>(found) - bytes : kNotOne;
  return found;
}
}  // namespace detail

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // A new, active, empty object in the active scene (in the scene being built while a scene or
  // template factory runs). Throws std::logic_error without a current player.
  static GameObject* Create(std::string name = "GameObject");
  // The same, made directly under parent (local pose at the origin), so that inside a factory it
  // is held with the object it belongs to. A null parent makes a root object.
  static GameObject* Create(std::string name, Transform* parent);

  // Makes the component on this object. On an object active in the hierarchy, the behaviour
  // wakes (and is enabled) inside this call. Answers nothing when the component's own Awake
  // destroyed it at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  // T may be a class or an interface (found with dynamic_cast). Components are searched in the
  // order they were added; the Transform comes first.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // f(T*) for what GetComponents<T> answers, without making the list; f must not add or destroy
  // components of this object.
  template <class T, class F>
  void ForEachComponent(F&& f) const {
    for (const auto& c : components_) {
      if (T* t = Cast<T>(c.get())) f(t);
    }
  }
  // This object first, then its children depth first. Objects inactive in the hierarchy are left
  // out unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

  Transform* GetTransform() const { return transform_; }
  // The scene of its root object.
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // What activeInHierarchy answers for an object whose parent is known to be active: a walk down
  // a tree needs no walk up from each object.
  bool activeUnderActiveParent() const { return activeSelf_ && !held_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  // Layers are 0 to 31; anything else throws std::out_of_range.
  void SetLayer(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }

  // Destroy was asked for this object or an ancestor; it goes at the end of the frame.
  bool IsDestroyRequested() const { return DestroyPendingInHierarchy(); }

  // Every component, in order (the Transform first).
  std::vector<Component*> GetAllComponents() const;
  int ComponentCount() const { return static_cast<int>(components_.size()); }

 private:
  friend class Player;
  friend class Transform;
  friend class Component;
  friend class SceneManager;
  friend std::vector<GameObject*> detail::AllObjectsInLoadedScenes();
  friend class detail::KnownComponents;
  explicit GameObject(std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  // Destroy was asked for this object or an ancestor.
  bool DestroyPendingInHierarchy() const;
  bool DyingInHierarchy() const;
  void CollectSubtree(std::vector<GameObject*>& out) const;

  template <class T>
  static T* Cast(Component* c) {
    static_assert(std::is_polymorphic_v<T>, "a component is looked up by a class or an interface with virtual members");
    return detail::CachedCast<T>(c);
  }
  template <class T>
  void CollectInChildren(bool includeInactive, bool firstOnly, std::vector<T*>& out) const;

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;  // for root objects; children read their root's
  bool activeSelf_ = true;
  // Held inactive while a template factory builds it.
  bool held_ = false;
  bool destroyRequested_ = false;
  bool dying_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  std::size_t slot_ = 0;  // position in the player's list of objects
};

// Destroys the object (a GameObject with its children and components, or a single component) at
// the end of the current frame. Until then it stays alive but gets no more frame calls. Nothing
// for an empty or already destroyed object. A Transform cannot be destroyed on its own (logged).
void Destroy(Object* object);
// Destroys it now. Meant for tests and teardown; from inside a hook the caller must not touch the
// destroyed object afterwards.
void DestroyImmediate(Object* object);
// Moves a root object (or a component's root object) into the scene that survives scene loads.
void DontDestroyOnLoad(Object* object);

namespace detail {
// The hierarchy as the lookups walk it (defined with Transform, which this header cannot see).
const std::vector<Transform*>& ChildrenOf(const Transform* t);
Transform* ParentOf(const Transform* t);
GameObject* ObjectOf(const Transform* t);

// Set by AddComponent around the construction of a component.
GameObject*& ConstructingOwner();
struct ConstructionScope {
  explicit ConstructionScope(GameObject* owner) : previous(ConstructingOwner()) { ConstructingOwner() = owner; }
  ~ConstructionScope() { ConstructingOwner() = previous; }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
  GameObject* previous;
};
}  // namespace detail

// The first component of type T on an object of the loaded scenes (creation order). Objects
// inactive in the hierarchy are left out unless includeInactive.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must be a Component");
  static_assert(!std::is_same_v<T, Transform>, "AddComponent<T>: every object already has a Transform");
  std::unique_ptr<T> made;
  {
    detail::ConstructionScope scope(this);
    made = std::make_unique<T>(std::forward<Args>(args)...);
  }
  T* raw = made.get();
  auto token = raw->Token();
  AttachComponent(std::move(made));
  return token->alive ? raw : nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (T* t = Cast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (T* t = Cast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(bool includeInactive, bool firstOnly, std::vector<T*>& out) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (T* t = Cast<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : detail::ChildrenOf(transform_)) {
    detail::ObjectOf(child)->CollectInChildren<T>(includeInactive, firstOnly, out);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren<T>(includeInactive, true, out);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren<T>(includeInactive, false, out);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = transform_; t != nullptr; t = detail::ParentOf(t)) {
    const GameObject* go = detail::ObjectOf(t);
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<T*> out;
  for (const Transform* t = transform_; t != nullptr; t = detail::ParentOf(t)) {
    const GameObject* go = detail::ObjectOf(t);
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (T* found : go->GetComponents<T>()) out.push_back(found);
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
  return gameObject_->GetComponentsInParent<T>(includeInactive);
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  for (GameObject* go : detail::AllObjectsInLoadedScenes()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (GameObject* go : detail::AllObjectsInLoadedScenes()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine

#include "platform/engine/transform.h"
