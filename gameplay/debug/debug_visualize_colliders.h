#pragma once
// Draws the round colliders of the loaded scenes: every frame, each collider not seen before gets
// its visual, a sphere for a sphere collider and two spheres and a cylinder for a capsule, each a
// primitive named "ColliderVis" without a collider of its own, under the collider's transform.
// Colliders of other shapes are only marked as seen.

#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/collider.h"

namespace zindle {

class DebugVisualizeColliders : public engine::Behaviour {
 public:
  static constexpr const char* kVisualName = "ColliderVis";

  void Update() override;
  bool IsVisualized(const engine::Collider* collider) const;

 private:
  void Visualize(engine::Collider* collider);

  std::unordered_map<const engine::Collider*, engine::Ref<engine::Collider>> _visualizedColliders;
};

}  // namespace zindle
