#pragma once
// The base of everything the engine owns or hands out: scene objects, components and assets.
// Liveness is tracked through a shared token so that handles (Ref<T>) read as empty once the
// target is destroyed, whatever order things are torn down in.

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Virtual so that a component can answer with its object's name.
  virtual const std::string& Name() const { return name_; }
  virtual void SetName(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return id_; }

  // False once the engine has destroyed the object (not merely asked to: Destroy is deferred).
  bool IsAlive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

 protected:
  // Called by the owner at the moment of destruction; handles read as empty from here on.
  void MarkDead() { token_->alive = false; }

 private:
  std::string name_;
  int id_;
  std::shared_ptr<LifeToken> token_;
};

namespace detail {
// A token for things that are not engine objects (plain services, interfaces implemented by plain
// classes): they are never destroyed by the engine, so their handle never expires on its own.
const std::shared_ptr<LifeToken>& ImmortalToken();

template <class T>
std::shared_ptr<LifeToken> TokenOf(T* p) {
  if (p == nullptr) return nullptr;
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<const Object*>(p)->Token();
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (auto* o = dynamic_cast<const Object*>(p)) return o->Token();
    return ImmortalToken();
  } else {
    return ImmortalToken();
  }
}
}  // namespace detail

// A weak handle: reads as empty once its target is destroyed. Keep one of these, never a raw
// pointer, across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(detail::TokenOf(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  // Identity of the target as it was set, alive or not (for "was this the same object" tests).
  T* Raw() const { return ptr_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// True when p is a live engine object, or a plain object (which the engine never destroys).
template <class T>
bool IsAlive(const T* p) {
  if (p == nullptr) return false;
  if constexpr (std::is_base_of_v<Object, T>) {
    return static_cast<const Object*>(p)->IsAlive();
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (auto* o = dynamic_cast<const Object*>(p)) return o->IsAlive();
    return true;
  } else {
    return true;
  }
}

// A data asset (definition, variable, settings). Assets are owned by the resources registry; the
// registry wakes and enables them when they are loaded and disables and destroys them on unload.
class ScriptableObject : public Object {
 public:
  using Object::Object;
  ~ScriptableObject() override;

  // Lifecycle hooks, called by the resources registry.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Runs Awake and OnEnable once; used by the registry and by tests that make assets by hand.
  void Load();
  // Runs OnDisable and OnDestroy once and marks the asset dead.
  void Unload();
  bool IsLoaded() const { return loaded_; }

 private:
  bool loaded_ = false;
  bool unloaded_ = false;
};

}  // namespace engine
