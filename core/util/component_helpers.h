#pragma once
// Component look-ups along the scene hierarchy and among siblings. T may be a class or an
// interface. The searches up the hierarchy test every object whether active or not; the search
// down takes the engine's active-only walk. A null starting point finds nothing (and adds
// nothing).

#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zindle {

class GameObjectExtensions {
 public:
  // The first T on this object or, failing that, on the nearest ancestor that has one.
  template <class T>
  static T* GetComponentInParents(const engine::Transform* self) {
    for (const engine::Transform* t = self; t != nullptr; t = t->parent()) {
      if (T* found = t->GetGameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // The same, from the component's own object.
  template <class T>
  static T* GetComponentInParents(const engine::Component* self) {
    return self != nullptr ? GetComponentInParents<T>(self->GetTransform()) : nullptr;
  }
  // The same search starting at the parent of the component's object: a root finds nothing even
  // when it has a T itself.
  template <class T>
  static T* GetComponentInParentsExclusive(const engine::Component* component) {
    return component != nullptr ? GetComponentInParents<T>(component->GetTransform()->parent()) : nullptr;
  }
  // Every T on the object and its active descendants (the engine's active-only walk, which skips
  // an object inactive in the hierarchy with everything under it). components is replaced; true
  // when it holds at least one.
  template <class T>
  static bool TryGetComponentsInChildren(const engine::GameObject* parent, std::vector<T*>& components) {
    components = parent != nullptr ? parent->GetComponentsInChildren<T>(false) : std::vector<T*>{};
    return !components.empty();
  }
};

class BehaviourExtensions {
 public:
  // The T on the component's object, added to it when missing.
  template <class T>
  static T* GetOrAddComponent(engine::Component* child) {
    static_assert(std::is_base_of_v<engine::Component, T>, "GetOrAddComponent<T>: T must be a Component");
    if (child == nullptr) return nullptr;
    if (T* found = child->GetComponent<T>()) return found;
    return child->GetGameObject()->AddComponent<T>();
  }
  // A T exists on the component's object.
  template <class T>
  static bool HasComponent(const engine::Component* sibling) {
    return sibling != nullptr && sibling->GetComponent<T>() != nullptr;
  }
  // Every T on the component's object (not its children). components is replaced; true when it
  // holds at least one.
  template <class T>
  static bool TryGetComponents(const engine::Component* sibling, std::vector<T*>& components) {
    components = sibling != nullptr ? sibling->GetComponents<T>() : std::vector<T*>{};
    return !components.empty();
  }
};

}  // namespace zindle
