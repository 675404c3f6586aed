/*
 * Hands the stage to each stage behaviour found in its bounding volume. An overlap query fills one
 * static buffer shared by all stages, the loop reads only the entries the query reported, and the
 * buffer is emptied at the end. The domain reload handler empties it too, through a callback
 * registered during static initialisation. A stage without a bounding volume leaves its behaviours
 * untouched.
 */
#include "gameplay/levels/stage.h"

#include <span>

#include <glm/common.hpp>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/levels/stage_behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/physics/physics.h"

namespace zindle {

std::array<engine::Collider*, Stage::kColliderBufferSize> Stage::_colliderBuffer{};

namespace {
const bool kStageReset = DomainReloadHandler::RegisterClearOnReload("Stage::_colliderBuffer", [] { Stage::ResetClassState(); });
}  // namespace

void Stage::ResetClassState() { _colliderBuffer.fill(nullptr); }

engine::Transform* Stage::GoalTransform() const {
  engine::Component* goal = _goal.Get();
  return goal != nullptr ? goal->GetTransform() : nullptr;
}

void Stage::SetupStageBehaviours() {
  (void)kStageReset;
  engine::BoxCollider* volume = _boundingVolume.Get();
  if (volume == nullptr) return;
  engine::Transform* box = volume->GetTransform();
  const glm::vec3 center = box->TransformPoint(volume->center());
  // Abs keeps the extents positive under mirrored scale: size (4, 2, 6) with scale (1, -1, 2)
  // gives (2, 1, 6).
  const glm::vec3 halfExtents = glm::abs(volume->size() * 0.5f * box->lossyScale());
  const int found = engine::Physics::OverlapBoxNonAlloc(center, halfExtents, std::span<engine::Collider*>(_colliderBuffer),
                                                        box->rotation(), engine::Physics::AllLayers,
                                                        engine::QueryTriggerInteraction::Collide);
  engine::GameObject* own = GetGameObject();
  for (int i = 0; i < found; ++i) {
    engine::Collider* collider = _colliderBuffer[static_cast<std::size_t>(i)];
    if (collider == nullptr || collider->GetGameObject() == own) continue;
    IStageBehaviour* behaviour = collider->GetComponent<IStageBehaviour>();
    if (behaviour == nullptr) {
      if (auto* relay = collider->GetComponent<RelayCollisions>()) {
        if (engine::Behaviour* target = relay->Target()) behaviour = target->GetComponent<IStageBehaviour>();
      }
    }
    // A behaviour reached through several colliders or relays is told once for each of them, so
    // SetParentStage has to accept repeats.
    if (behaviour != nullptr) behaviour->SetParentStage(this);
  }
  // The buffer outlives this call; leave no pointers to colliders that may die before the next.
  ResetClassState();
}

}  // namespace zindle
