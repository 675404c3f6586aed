#pragma once
// Liveness tests and component collection over the hierarchy, as the framework's components use
// them.

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace zindle::visuals {

class ObjectExtensions {
 public:
  // True for an empty reference or an engine object that has been destroyed.
  template <class T>
  static bool IsNullOrDestroyed(const T* value) {
    return !engine::IsAlive(value);
  }
  template <class T>
  static bool IsNullOrDestroyed(const engine::Ref<T>& value) {
    return value.Get() == nullptr;
  }

  // Destroys the object only when it is set and still alive.
  static void DestroySave(engine::Object* object) {
    if (object != nullptr && object->IsAlive()) engine::Destroy(object);
  }

  // The components of type T on the topmost ancestor of the object and on everything below it.
  template <class T>
  static std::vector<T*> GetComponentsInHierarchy(const engine::GameObject* object, bool includeInactive) {
    if (object == nullptr) return {};
    return object->GetTransform()->root()->GetGameObject()->GetComponentsInChildren<T>(includeInactive);
  }

  // The components of type T on the object and below it, followed by the object's own first one
  // again when it has one (so that one is listed twice, as the renderer groups expect).
  template <class T>
  static std::vector<T*> GetComponentsWithChildren(const engine::GameObject* object, bool includeInactive) {
    if (object == nullptr) return {};
    std::vector<T*> out = object->GetComponentsInChildren<T>(includeInactive);
    if (T* own = object->GetComponent<T>(); own != nullptr && engine::IsAlive(own)) out.push_back(own);
    return out;
  }
};

}  // namespace zindle::visuals
