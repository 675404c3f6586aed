#include "core/util/sync_object_position.h"

namespace zindle {

void SyncObjectPosition::Awake() { _transform = GetTransform(); }

void SyncObjectPosition::SyncNow() {
  engine::Transform* target = TargetTransform.Get();
  engine::Transform* own = _transform.Get();
  if (target != nullptr && own != nullptr) own->SetPosition(target->position());
}

void SyncObjectPosition::LateUpdate() {
  // The target's change flag is left for its other readers.
  engine::Transform* target = TargetTransform.Get();
  if (target != nullptr && target->hasChanged()) SyncNow();
}

}  // namespace zindle
