#pragma once
// What the physics hands to behaviours and callers: a collision (the other side of a contact
// pair, as seen from the behaviour's collider) and the hit of a ray cast.

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace detail {
class PhysicsWorld;
}

class ContactPoint {
 public:
  ContactPoint() = default;
  glm::vec3 point() const { return point_; }
  // Points from the other collider towards this one.
  glm::vec3 normal() const { return normal_; }
  // Distance between the surfaces; negative while they overlap.
  float separation() const { return separation_; }
  Collider* thisCollider() const { return thisCollider_; }
  Collider* otherCollider() const { return otherCollider_; }

 private:
  friend class detail::PhysicsWorld;
  glm::vec3 point_{0.0f};
  glm::vec3 normal_{0.0f};
  float separation_ = 0.0f;
  Collider* thisCollider_ = nullptr;
  Collider* otherCollider_ = nullptr;
};

// Valid for the duration of the callback that receives it.
class Collision {
 public:
  // The collider that was touched (the other one), its own object and transform, and the body it
  // is attached to (null for a static collider).
  Collider* collider() const { return collider_; }
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const { return rigidbody_; }
  // The other side's velocity minus this side's, both as they were before the step that found the
  // contact (a kinematic body counts with the velocity it was given).
  glm::vec3 relativeVelocity() const { return relativeVelocity_; }
  // None on exit.
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  // Throws std::out_of_range for a bad index.
  ContactPoint GetContact(int index) const;

 private:
  friend class detail::PhysicsWorld;
  Collision() = default;
  Collider* collider_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  glm::vec3 relativeVelocity_{0.0f};
  std::vector<ContactPoint> contacts_;
};

class RaycastHit {
 public:
  RaycastHit() = default;
  glm::vec3 point() const { return point_; }
  glm::vec3 normal() const { return normal_; }
  float distance() const { return distance_; }
  Collider* collider() const { return collider_; }
  // The transform of the body the collider is attached to, else the collider's own.
  Transform* transform() const { return transform_; }
  Rigidbody* rigidbody() const { return rigidbody_; }

 private:
  friend class detail::PhysicsWorld;
  glm::vec3 point_{0.0f};
  glm::vec3 normal_{0.0f};
  float distance_ = 0.0f;
  Collider* collider_ = nullptr;
  Transform* transform_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
};

}  // namespace engine
