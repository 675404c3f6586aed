/*
 * Supplies the liveness test and the ancestor list that the header's templates use to filter
 * handlers and bubble events.
 */
#include "platform/engine/ui/execute_events.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"

namespace engine {

bool ExecuteEvents::IsLive(const Component* component) {
  if (component == nullptr || !component->IsAlive()) return false;
  // A component that is not a Behaviour has no enabled state, so being alive is enough.
  if (const auto* b = dynamic_cast<const Behaviour*>(component)) return b->IsActiveAndEnabled();
  return true;
}

std::vector<Ref<GameObject>> ExecuteEvents::Chain(GameObject* root) {
  std::vector<Ref<GameObject>> chain;
  if (root == nullptr || !root->IsAlive()) return chain;
  // The whole chain is collected before a handler runs, so a handler that reparents objects does
  // not change the bubbling path.
  for (const Transform* t = root->GetTransform(); t != nullptr; t = t->parent()) chain.emplace_back(t->GetGameObject());
  return chain;
}

void ExecuteEvents::ReportFailure(const std::string& target, const std::string& what) {
  Log::Error("[ExecuteEvents] a handler on '" + target + "' failed: " + what);
}

}  // namespace engine
