#pragma once
// Keeps its object at the target's world position, after the other components' frame work.

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace zindle {

class SyncObjectPosition : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> TargetTransform;

  // Copies the target's world position at once.
  void SyncNow();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> _transform;
};

}  // namespace zindle
