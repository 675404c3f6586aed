/*
 * Turns the component's properties and calls into changes on a Bullet body held in the state, and
 * hands the world what it must carry out itself: registration, mass properties, gravity and the
 * kinematic switch. The Bullet body exists from construction on, so setters work before the
 * component is enabled. While the body is kinematic, its velocities live in the state instead of
 * in Bullet and forces are dropped. The pose is read and set through the transform, not through
 * Bullet.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

// Bullet treats a mass of zero as an immovable body, so SetMass(0) stores this instead.
constexpr float kSmallestMass = 1e-7f;
// Speeds under which a body may fall asleep (after Bullet's two seconds below them).
constexpr float kLinearSleepSpeed = 0.1f;
constexpr float kAngularSleepSpeed = 0.25f;

using detail::Finite;

// Hands the test's result back, so that a setter can log and leave in one line before it changes
// anything.
bool CheckFinite(bool ok, const char* what) {
  if (!ok) Log::Error(std::string("[Rigidbody] ") + what + " - the value must be finite; ignored");
  return ok;
}

}  // namespace

// The order matters: Acquire() throws without a player, the compound must exist before the Bullet
// body that points to it, and the calls at the end need that body.
Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {
  detail::BodyState& s = *state_;
  s.world = detail::PhysicsWorld::Acquire();
  s.solid.kind = detail::Actor::Kind::Solid;
  s.solid.body = this;
  s.triggers.kind = detail::Actor::Kind::Triggers;
  s.triggers.body = this;
  s.solid.compound = std::make_unique<btCompoundShape>();
  // The null motion state means Bullet never fetches or stores the pose through one. The inertia
  // is a first value, 0.1 per axis at the default mass of 1.
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, s.solid.compound.get(),
                                                s.unitInertia * mass_);
  s.rigid = std::make_unique<btRigidBody>(info);
  s.solid.object = s.rigid.get();
  // Leads from a Bullet object back to its actor; the address holds because the state stays in one
  // heap block.
  s.rigid->setUserPointer(&s.solid);
  s.rigid->setSleepingThresholds(kLinearSleepSpeed, kAngularSleepSpeed);
  // Bullet calls its contact-added callback only for objects with this flag; the flags already set
  // are kept.
  s.rigid->setCollisionFlags(s.rigid->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  ApplyDamping();
  s.world->ApplyMassProperties(this);
}

// The world keeps raw pointers to its bodies, so one still registered has to leave before its
// state is freed.
Rigidbody::~Rigidbody() {
  if (state_ && state_->registered) state_->world->Remove(this);
}

void Rigidbody::OnEnable() { state_->world->Add(this); }

void Rigidbody::OnDisable() { state_->world->Remove(this); }

// A new parent can change which body a collider belongs to; this only sets a flag for the world's
// next Sync().
void Rigidbody::OnTransformParentChanged() { state_->world->HierarchyChanged(); }

void Rigidbody::SetMass(float mass) {
  if (!CheckFinite(std::isfinite(mass), "SetMass()")) return;
  mass_ = std::max(mass, kSmallestMass);
  state_->world->ApplyMassProperties(this);
}

void Rigidbody::SetDrag(float drag) {
  if (!CheckFinite(std::isfinite(drag), "SetDrag()")) return;
  drag_ = std::max(drag, 0.0f);
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
  if (!CheckFinite(std::isfinite(drag), "SetAngularDrag()")) return;
  angularDrag_ = std::max(drag, 0.0f);
  ApplyDamping();
}

// A drag of 1 gives a damping of about 0.632, which leaves 0.368 of the speed after one second.
// Drags are never negative, so the result stays within Bullet's range of 0 to 1.
void Rigidbody::ApplyDamping() {
  // Bullet keeps (1 - d) of the velocity per second; the engine loses e^(-drag) of it.
  state_->rigid->setDamping(1.0f - std::exp(-drag_), 1.0f - std::exp(-angularDrag_));
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  state_->world->ApplyGravityFlag(this);
  // A sleeping body would not feel the change. The forced activation would wake a kinematic body
  // too, hence the test.
  if (!isKinematic_) state_->rigid->activate(true);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  state_->world->SwitchKinematic(this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) { detectionMode_ = mode; }

glm::vec3 Rigidbody::velocity() const {
  if (isKinematic_) return state_->kinematicVelocity;
  return detail::ToGlm(state_->rigid->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  if (!CheckFinite(Finite(velocity), "SetVelocity()")) return;
  if (isKinematic_) {
    state_->kinematicVelocity = velocity;
    return;
  }
  state_->rigid->setLinearVelocity(detail::ToBt(velocity));
  // Setting zero does not wake a sleeping body, so code may stop a body repeatedly without keeping
  // it awake.
  if (velocity != glm::vec3(0.0f)) state_->rigid->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (isKinematic_) return state_->kinematicAngularVelocity;
  return detail::ToGlm(state_->rigid->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!CheckFinite(Finite(velocity), "SetAngularVelocity()")) return;
  if (isKinematic_) {
    state_->kinematicAngularVelocity = velocity;
    return;
  }
  state_->rigid->setAngularVelocity(detail::ToBt(velocity));
  if (velocity != glm::vec3(0.0f)) state_->rigid->activate(true);
}

// Bullet's own origin is the centre of mass, which can lie away from the transform's position.
glm::vec3 Rigidbody::position() const { return GetTransform()->position(); }
void Rigidbody::SetPosition(const glm::vec3& position) { GetTransform()->SetPosition(position); }
glm::quat Rigidbody::rotation() const { return GetTransform()->rotation(); }
void Rigidbody::SetRotation(const glm::quat& rotation) { GetTransform()->SetRotation(rotation); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!CheckFinite(Finite(force), "AddForce()")) return;
  if (isKinematic_) return;
  btRigidBody& r = *state_->rigid;
  switch (mode) {
    case ForceMode::Force:
      r.applyCentralForce(detail::ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides forces by the mass, so it is multiplied in first: 3 on a mass of 2 is
      // passed as 6 and accelerates by 3.
      r.applyCentralForce(detail::ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      r.applyCentralImpulse(detail::ToBt(force));
      break;
    case ForceMode::VelocityChange:
      r.setLinearVelocity(r.getLinearVelocity() + detail::ToBt(force));
      break;
  }
  // Bullet does not integrate sleeping bodies, so without this the force would have no effect on
  // one.
  r.activate(true);
}

// Velocities and pending forces are cleared so that the body does not resume with them when woken.
// The stored kinematic velocities are left alone.
void Rigidbody::Sleep() {
  btRigidBody& r = *state_->rigid;
  r.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  r.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  r.clearForces();
  r.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { state_->rigid->activate(true); }

bool Rigidbody::IsSleeping() const {
  // A body out of the world is never reported as asleep, whatever activation state Bullet still
  // holds for it.
  return state_->solid.inWorld && state_->rigid->getActivationState() == ISLAND_SLEEPING;
}

Bounds Rigidbody::bounds() const {
  bool any = false;
  Bounds out(position(), glm::vec3(0.0f));
  for (Collider* c : GetComponentsInChildren<Collider>()) {
    // The search also finds colliders that belong to another body further down, and inactive ones;
    // neither counts.
    if (!c->IsActiveAndEnabled() || c->attachedRigidbody() != this) continue;
    const Bounds b = c->bounds();
    // The first box replaces the empty one at the position instead of growing it: a lone collider
    // from 4 to 6 on a body at 0 gives 4 to 6, not 0 to 6.
    if (!any) {
      out = b;
      any = true;
    } else {
      out.Encapsulate(b);
    }
  }
  return out;
}

}  // namespace engine
