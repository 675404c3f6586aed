/*
 * Makes sphere and capsule colliders visible by placing primitives under their transforms. Each
 * Update first forgets destroyed colliders, then hands those not yet in the map to Visualize and
 * records them, so the visuals are built once per collider. Radius, height and centre are read at
 * that moment; later changes to them do not show, while movement of the transform does.
 */
#include "gameplay/debug/debug_visualize_colliders.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitives.h"

namespace zindle {

namespace {

void AddColliderVisual(engine::PrimitiveType type, engine::Transform* parent, const glm::vec3& scale,
                       const glm::vec3& position, const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
  engine::GameObject* visual = engine::CreatePrimitive(type);
  visual->SetName(DebugVisualizeColliders::kVisualName);
  // Removed at once, so the visual takes no part in the physics it is meant to show.
  if (engine::Collider* own = visual->GetComponent<engine::Collider>()) engine::DestroyImmediate(own);
  engine::Transform* t = visual->GetTransform();
  // Parented before the local values are set, so these count in the collider's own space, where
  // its radius and centre are given.
  t->SetParent(parent, false);
  t->SetLocalScale(scale);
  t->SetLocalPosition(position);
  t->SetLocalRotation(rotation);
}

glm::vec3 CapsuleAxis(int direction) {
  switch (direction) {
    case 0: return glm::vec3(1.0f, 0.0f, 0.0f);
    case 1: return glm::vec3(0.0f, 1.0f, 0.0f);
    case 2: return glm::vec3(0.0f, 0.0f, 1.0f);
    default: return glm::vec3(0.0f);
  }
}

// The rotation that turns the cylinder's own up onto the capsule's axis.
glm::quat UpTo(int direction) {
  const float quarter = glm::half_pi<float>();
  switch (direction) {
    // Minus a quarter turn about z takes (0, 1, 0) to (1, 0, 0); for direction 2, plus a quarter
    // turn about x takes it to (0, 0, 1).
    case 0: return glm::angleAxis(-quarter, glm::vec3(0.0f, 0.0f, 1.0f));
    case 2: return glm::angleAxis(quarter, glm::vec3(1.0f, 0.0f, 0.0f));
    default: return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
}

}  // namespace

bool DebugVisualizeColliders::IsVisualized(const engine::Collider* collider) const {
  const auto it = _visualizedColliders.find(collider);
  // The address alone is not enough: the stored Ref must still resolve to this collider, as an
  // address can be used again.
  return it != _visualizedColliders.end() && it->second.Get() == collider;
}

void DebugVisualizeColliders::Update() {
  // A destroyed collider's slot is let go, so a new collider at the same address is seen.
  std::erase_if(_visualizedColliders, [](const auto& entry) { return entry.second.Get() == nullptr; });
  for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
    if (IsVisualized(collider)) continue;
    // The visuals made here carry no collider, so they are never visualised in turn.
    Visualize(collider);
    _visualizedColliders[collider] = collider;
  }
}

void DebugVisualizeColliders::Visualize(engine::Collider* collider) {
  engine::Transform* parent = collider->GetTransform();
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
    AddColliderVisual(engine::PrimitiveType::Sphere, parent, glm::vec3(2.0f * sphere->radius()), sphere->center());
    return;
  }
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
    const float r = capsule->radius();
    const glm::vec3 axis = CapsuleAxis(capsule->direction());
    // The height includes both round ends: height 2 and radius 0.5 leave h = 1, with the sphere
    // centres 0.5 to either side of c. A height below the diameter gives 0, and both spheres share
    // the centre.
    const float h = std::max(0.0f, capsule->height() - 2.0f * r);
    const glm::vec3 c = capsule->center();
    AddColliderVisual(engine::PrimitiveType::Sphere, parent, glm::vec3(2.0f * r), c + axis * (h * 0.5f));
    AddColliderVisual(engine::PrimitiveType::Sphere, parent, glm::vec3(2.0f * r), c - axis * (h * 0.5f));
    const glm::quat upToAxis = UpTo(capsule->direction());
    // The cylinder primitive is two units tall at scale 1, so half of h makes it reach from one
    // sphere centre to the other.
    AddColliderVisual(engine::PrimitiveType::Cylinder, parent, glm::vec3(2.0f * r, h * 0.5f, 2.0f * r), c, upToAxis);
  }
}

}  // namespace zindle
