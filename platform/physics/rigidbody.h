#pragma once
// A rigid body: makes the colliders on its object and below it (up to the next body) one body
// that moves under physics, or, kinematic, one that only the game moves.
//
// The body takes part while its object is active in the hierarchy (and it is enabled: the
// engine's body has no enabled flag of its own; turning it off here acts as if its object were
// inactive). Its transform is its pose: moving the transform from code teleports the body before
// the next step; after each step a dynamic body writes its pose back to the transform. The
// centre of mass and the inertia come from the colliders (uniform density).
//
// Kinematic bodies ignore gravity and forces and touch (with callbacks) static and kinematic
// colliders as well as dynamic ones. Their velocity is what the game last gave them; it is what
// their contacts report. Making a body kinematic stops it (velocity zero); making it dynamic again
// starts it with the velocity it was last given.
//
// Sleep: a body that has hardly moved for two seconds falls asleep and is left out of the
// simulation (its contacts stay as they were) until something wakes it: a moving body touching
// it, a velocity or force, a move from code, a collider appearing, moving or going under it.

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/physics/bounds.h"

namespace engine {

namespace detail {
class PhysicsWorld;
struct BodyState;
}  // namespace detail

enum class ForceMode {
  Force,           // mass * distance / time², spread over the next step
  Acceleration,    // distance / time², spread over the next step, whatever the mass
  Impulse,         // mass * distance / time, at once
  VelocityChange,  // distance / time, at once, whatever the mass
};

enum class CollisionDetectionMode {
  Discrete,
  // The others all sweep the body between steps so that a small fast body cannot pass through
  // thin colliders.
  Continuous,
  ContinuousDynamic,
  ContinuousSpeculative,
};

class Rigidbody final : public Behaviour {
 public:
  static constexpr float kDefaultMass = 1.0f;
  static constexpr float kDefaultAngularDrag = 0.05f;

  Rigidbody();
  ~Rigidbody() override;

  // Values that are not finite numbers are logged and ignored; the mass is at least 1e-7 and
  // drags at least 0.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Velocity is lost at the rate e^(-drag) per second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // World space. Setting a non-zero velocity wakes a sleeping body.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second about each world axis.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);

  // The pose of the body's transform; setting it teleports the body.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& rotation);

  // Nothing for a kinematic body. Wakes the body.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // Asleep at once, velocity zero (see above for what wakes it).
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // The world box around the colliders attached to the body (empty at its position when there
  // are none).
  Bounds bounds() const;

 private:
  friend class detail::PhysicsWorld;
  friend class Collider;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  void ApplyDamping();

  float mass_ = kDefaultMass;
  float drag_ = 0.0f;
  float angularDrag_ = kDefaultAngularDrag;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
