#pragma once
// Colliders: the shapes the physics sees. A collider belongs to the nearest rigid body on its own
// object or above it (several colliders make one compound body); without one it is static.
//
// A collider is a Behaviour for its enabled flag: it takes part while enabled and its object is
// active in the hierarchy. Its pairs end when it stops taking part (disabled, deactivated or
// destroyed) without exit callbacks, and start again (with enter callbacks) when it comes back.
// Sizes are in the collider's local space: the transform's lossy scale applies (a sphere takes
// the largest axis, a capsule the largest of its two cross axes for the radius).

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/physics/bounds.h"
#include "platform/physics/physic_material.h"

namespace engine {

class Rigidbody;

namespace detail {
class PhysicsWorld;
struct ColliderState;

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};
}  // namespace detail

class Collider : public Behaviour {
 public:
  ~Collider() override;

  // A trigger reports entries and exits (OnTriggerEnter/Exit) and stops nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The nearest enabled rigid body on this object or an ancestor (active ones only), or null.
  Rigidbody* attachedRigidbody() const;

  // The world box around the shape; empty (zero at the origin) while the collider does not take
  // part.
  Bounds bounds() const;

  // Null means the default surface.
  PhysicMaterial* sharedMaterial() const { return material_.Get(); }
  void SetSharedMaterial(PhysicMaterial* material) { material_ = material; }

 protected:
  Collider();
  // Sizes changed: the shape is rebuilt before the next step or query.
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorld;
  virtual detail::ColliderShape Describe() const = 0;

  void OnEnable() final;
  void OnDisable() final;
  void OnTransformParentChanged() final;

  bool isTrigger_ = false;
  Ref<PhysicMaterial> material_;
  std::unique_ptr<detail::ColliderState> state_;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  // Full edge lengths; negative values count as their size.
  const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);

 private:
  detail::ColliderShape Describe() const override;
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  detail::ColliderShape Describe() const override;
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() = default;
  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included; never less than the diameter in effect.
  float height() const { return height_; }
  void SetHeight(float height);
  // The axis: 0 x, 1 y, 2 z. Anything else is logged and ignored.
  int direction() const { return direction_; }
  void SetDirection(int direction);

 private:
  detail::ColliderShape Describe() const override;
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
