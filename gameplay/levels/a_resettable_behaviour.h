#pragma once
// Stage components that every stage reset puts back where they stood before the first frame: a
// snapshot of one transform (TransformToReset) and, on request, of the component's own transform
// tree filtered by layers. Obstacles and the goal derive from it.
//
// Snapshots are taken once, in Start, and never retaken; every EventResetStage (whichever stage it
// names) restores them.

#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "gameplay/events/event_reset_stage.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace zindle {

// A transform's local pose, without scale.
struct TransformSnapshot {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  static TransformSnapshot FromTransform(const engine::Transform& transform);
  void ApplyTo(engine::Transform& transform) const;
};

class AResettableBehaviour : public AEventListenerBehaviour<EventResetStage> {
 public:
  void OnEventTriggered(EventResetStage& evt) override;

  // The transform whose snapshot is stored; null means nothing to store or restore.
  virtual engine::Transform* TransformToReset() const = 0;

  void Start() override;
  virtual void SaveCurrentState();
  virtual void RestoreSavedState();

  // Snapshots this component's transform and, depth first, every descendant, skipping a
  // transform whose object's layer is outside the mask together with everything below it.
  void SaveChildTransforms(int layerMask);
  // Applies every stored child snapshot (transforms destroyed since are skipped).
  void RestoreChildTransforms();

  bool HasSavedState() const { return _savedState.has_value(); }
  const std::optional<TransformSnapshot>& SavedState() const { return _savedState; }
  // How many child snapshots are stored (0 before any).
  int ChildSnapshotCount() const { return _childSnapshots ? static_cast<int>(_childSnapshots->size()) : 0; }

 protected:
  std::optional<TransformSnapshot> _savedState;
  // In walk order; a transform appears at most once.
  std::optional<std::vector<std::pair<engine::Ref<engine::Transform>, TransformSnapshot>>> _childSnapshots;

 private:
  void CollectChildSnapshots(engine::Transform* transform, int layerMask);
};

}  // namespace zindle
