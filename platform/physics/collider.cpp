/*
 * Connects colliders to the shared physics world and works out their world-space boxes. Enabling
 * and disabling add and remove the collider, while accepted changes to its shape, trigger flag or
 * parent are reported to the world. Each concrete shape describes itself in local, unscaled terms
 * through Describe, and bounds() applies the transform to that description.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

using detail::Finite;

// Logs the refused value and hands ok back, so a setter can return before it stores anything or
// reports a shape change.
bool CheckFinite(bool ok, const char* who, const char* what) {
  if (!ok) Log::Error(std::string("[") + who + "] " + what + " - the value must be finite; ignored");
  return ok;
}

}  // namespace

// ---- Collider ----

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {
  state_->world = detail::PhysicsWorld::Acquire();
  state_->serial = state_->world->NextSerial();
}

Collider::~Collider() {
  // A collider that is not registered at this point has nothing to take out of the world.
  if (state_ && state_->registered) state_->world->Remove(this);
}

void Collider::OnEnable() { state_->world->Add(this); }

void Collider::OnDisable() { state_->world->Remove(this); }

// A new parent can put a different rigid body above this collider, which changes the answer of
// attachedRigidbody.
void Collider::OnTransformParentChanged() { state_->world->HierarchyChanged(); }

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  state_->world->TriggerChanged(this);
}

void Collider::ShapeChanged() { state_->world->ShapeChanged(this); }

// Walks from this object to the root and takes the first registered body. An unregistered one is
// passed over, so a body further up can still be the owner.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = GetTransform(); t != nullptr; t = t->parent()) {
    for (Rigidbody* body : t->GetGameObject()->GetComponents<Rigidbody>()) {
      if (body->state_ && body->state_->registered) return body;
    }
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!state_->registered) return Bounds();
  const Transform* t = GetTransform();
  const detail::ColliderShape d = Describe();
  // A mirrored object has negative scale, and the absolute value keeps the half extents positive.
  const glm::vec3 scale = glm::abs(t->lossyScale());
  const glm::mat3 r = glm::mat3_cast(t->rotation());
  const glm::vec3 center = t->TransformPoint(d.center);
  // Half extents along the local axes, turned into world ones.
  auto around = [&r](const glm::vec3& half) {
    glm::vec3 e(0.0f);
    // Column r[axis] is the local axis in world space. Half extents (2, 1, 1) turned 90 degrees
    // about z become (1, 2, 1).
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(r[axis]) * half[axis];
    return e;
  };
  glm::vec3 extents(0.0f);
  switch (d.kind) {
    case detail::ColliderShape::Kind::Box:
      extents = around(glm::abs(d.size) * scale * 0.5f);
      break;
    case detail::ColliderShape::Kind::Sphere:
      // Rotation does not matter for a sphere, so the radius is the extent on every axis.
      extents = glm::vec3(std::abs(d.radius) * std::max({scale.x, scale.y, scale.z}));
      break;
    case detail::ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      // The remainder picks the two axes across the capsule: for direction 1 these are 2 and 0.
      const float radius = std::abs(d.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      // A height below the diameter is raised to it, which leaves a sphere and keeps the segment
      // length below from going negative.
      const float height = std::max(std::abs(d.height) * scale[axis], 2.0f * radius);
      // The box of the inner segment, widened by the radius. Upright and unscaled, radius 0.5 and
      // height 2 give 0.5 * 2 - 0.5 = 0.5 along y, so the extents are (0.5, 1, 0.5).
      extents = glm::abs(r[axis]) * (0.5f * height - radius) + glm::vec3(radius);
      break;
    }
  }
  // The Bounds constructor takes full edge lengths and halves them, hence the doubling.
  return Bounds(center, extents * 2.0f);
}

// ---- shapes ----

void BoxCollider::SetCenter(const glm::vec3& center) {
  if (!CheckFinite(Finite(center), "BoxCollider", "SetCenter()")) return;
  center_ = center;
  ShapeChanged();
}

// A negative size is stored as given; bounds() takes its absolute value.
void BoxCollider::SetSize(const glm::vec3& size) {
  if (!CheckFinite(Finite(size), "BoxCollider", "SetSize()")) return;
  size_ = size;
  ShapeChanged();
}

detail::ColliderShape BoxCollider::Describe() const {
  detail::ColliderShape d;
  d.kind = detail::ColliderShape::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

void SphereCollider::SetCenter(const glm::vec3& center) {
  if (!CheckFinite(Finite(center), "SphereCollider", "SetCenter()")) return;
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  if (!CheckFinite(std::isfinite(radius), "SphereCollider", "SetRadius()")) return;
  radius_ = radius;
  ShapeChanged();
}

detail::ColliderShape SphereCollider::Describe() const {
  detail::ColliderShape d;
  d.kind = detail::ColliderShape::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
  if (!CheckFinite(Finite(center), "CapsuleCollider", "SetCenter()")) return;
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  if (!CheckFinite(std::isfinite(radius), "CapsuleCollider", "SetRadius()")) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!CheckFinite(std::isfinite(height), "CapsuleCollider", "SetHeight()")) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // The direction serves as an axis index into the scale and the rotation columns, so it has to
  // stay within 0 to 2.
  if (direction < 0 || direction > 2) {
    Log::Error("[CapsuleCollider] SetDirection() - the direction is 0, 1 or 2, not " + std::to_string(direction) +
               "; ignored");
    return;
  }
  direction_ = direction;
  ShapeChanged();
}

detail::ColliderShape CapsuleCollider::Describe() const {
  detail::ColliderShape d;
  d.kind = detail::ColliderShape::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

}  // namespace engine
