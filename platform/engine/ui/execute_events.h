#pragma once
// Delivery of an event to the handlers on an object.
//
//   Execute           every handler of the kind on the object, in component order; true when there
//                     was one
//   ExecuteHierarchy  the object, or else the nearest ancestor with a handler of the kind: the
//                     event bubbles up to the first object that can take it, which is returned
//   GetEventHandler   that object, without calling anything
// A handler that throws is logged; the others still get the event.

#include <exception>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class Handler>
  static bool CanHandle(const GameObject* target) {
    if (target == nullptr || !target->IsAlive()) return false;
    for (Handler* h : target->GetComponents<Handler>()) {
      if (ShouldSendTo(h)) return true;
    }
    return false;
  }

  template <class Handler, class Call>
  static bool Execute(GameObject* target, Call&& call) {
    if (target == nullptr || !target->IsAlive()) return false;
    std::vector<Ref<Handler>> handlers;
    for (Handler* h : target->GetComponents<Handler>()) {
      if (ShouldSendTo(h)) handlers.emplace_back(h);
    }
    const std::string name = target->Name();
    for (const Ref<Handler>& ref : handlers) {
      Handler* h = ref.Get();
      // An earlier handler may have destroyed or switched off a later one.
      if (h == nullptr || !ShouldSendTo(h)) continue;
      try {
        call(*h);
      } catch (const std::exception& e) {
        ReportFailure(name, e.what());
      }
    }
    return !handlers.empty();
  }

  template <class Handler, class Call>
  static GameObject* ExecuteHierarchy(GameObject* root, Call&& call) {
    for (const Ref<GameObject>& ref : Chain(root)) {
      GameObject* go = ref.Get();
      if (go != nullptr && Execute<Handler>(go, call)) return go;
    }
    return nullptr;
  }

  template <class Handler>
  static GameObject* GetEventHandler(GameObject* root) {
    for (const Ref<GameObject>& ref : Chain(root)) {
      if (CanHandle<Handler>(ref.Get())) return ref.Get();
    }
    return nullptr;
  }

 private:
  template <class Handler>
  static bool ShouldSendTo(Handler* handler) {
    return IsLive(dynamic_cast<const Component*>(handler));
  }
  static bool IsLive(const Component* component);
  // The object and its ancestors, nearest first.
  static std::vector<Ref<GameObject>> Chain(GameObject* root);
  static void ReportFailure(const std::string& target, const std::string& what);
};

}  // namespace engine
