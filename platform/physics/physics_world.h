#pragma once
// The world behind the physics components, over Bullet: one per player, made with the first
// collider or body and stepped from the player's physics hook. Internal to the module; the game
// goes through the components and engine::Physics.
//
// Each collider is built into an actor, one Bullet collision object with a compound shape whose
// children are the colliders (child i stands for children[i]):
//   Static    one per static collider, at the collider's transform
//   Solid     a rigid body's non-trigger colliders, the body itself (origin at its centre of mass)
//   Triggers  a rigid body's trigger colliders, an object without contact response that follows
//             the body (a compound cannot mix the two)
// An actor of one collider that sits at the object's origin uses the collider's shape itself, not
// a compound of one child (child 0 all the same).
// Changes reach Bullet in Sync(), before every step and query: colliders are assigned to the
// actors they belong to, actors whose colliders, sizes, scales or layers changed are rebuilt, and
// objects moved from code are teleported. Nothing is changed while Bullet steps. Scales are read
// back from world matrices and drift by rounding as objects turn: only a real change rebuilds.
// A pair whose contacts nothing solves keeps them untested while neither side moves, and a shape
// deep inside a trigger box is in it without a test.

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/object.h"
#include "platform/physics/physics.h"

namespace engine {

class Player;

namespace detail {

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Pairs closer than this count as touching (the rest of Bullet's manifold is its look-ahead).
inline constexpr float kContactOffset = 0.01f;

// What the world reads of the settings.
unsigned CollisionMatrixVersion();
unsigned CollisionMaskOf(int layer);
bool HitsTriggers(QueryTriggerInteraction interaction);

struct Actor;

// The user data of one child shape: the collider it stands for.
struct ChildInfo {
  Collider* collider = nullptr;  // null once the collider left the actor (until it is rebuilt)
  Actor* actor = nullptr;
  int serial = 0;
  int layer = 0;
  bool trigger = false;
  // The material as built; a collider still in place is read as it is now.
  float friction = PhysicMaterial::kDefaultFriction;
  float bounciness = PhysicMaterial::kDefaultBounciness;
};

struct Actor {
  enum class Kind { Static, Solid, Triggers };
  Kind kind = Kind::Static;
  Rigidbody* body = nullptr;  // Solid and Triggers
  btCollisionObject* object = nullptr;
  std::unique_ptr<btCollisionObject> ownedObject;  // Static and Triggers; Solid's is the body's
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<ChildInfo>> children;
  std::vector<Collider*> members;  // what it should hold, in creation order
  bool dirty = true;
  bool inWorld = false;
  unsigned layerBits = 0;
  unsigned collideBits = 0;
  // Linear velocity at the start of the current step.
  glm::vec3 stepVelocity{0.0f};

  ChildInfo* Child(int index) const {
    if (index < 0) index = 0;
    return static_cast<std::size_t>(index) < children.size() ? children[static_cast<std::size_t>(index)].get() : nullptr;
  }
};

struct ColliderState {
  std::shared_ptr<PhysicsWorld> world;
  int serial = 0;
  bool registered = false;
  Actor* actor = nullptr;           // the actor it belongs to (built into it or about to be)
  std::unique_ptr<Actor> ownActor;  // its actor while it is static
  int childIndex = -1;              // in actor->children once built
  // What it was built from, to see changes: the world pose and scale of a static collider, the
  // chain of local poses up to the body for an attached one.
  bool built = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  glm::mat4 chain{1.0f};
  int layer = 0;  // its object's layer when built
  // The static collider's transform's world version when last looked at.
  std::uint64_t version = 0;
};

struct BodyState {
  std::shared_ptr<PhysicsWorld> world;
  bool registered = false;
  Actor solid;
  Actor triggers;
  // After the actors: the body goes before the shape it uses.
  std::unique_ptr<btRigidBody> rigid;
  btTransform principal = btTransform::getIdentity();      // centre of mass frame in the body's frame
  btTransform fromPrincipal = btTransform::getIdentity();  // principal.inverse(), for the write-back
  btVector3 unitInertia{0.1f, 0.1f, 0.1f};                 // principal inertia per unit of mass
  float sweepRadius = 0.0f;                                // smallest half extent of the solid shape
  glm::vec3 kinematicVelocity{0.0f};
  glm::vec3 kinematicAngularVelocity{0.0f};
  // The transform's pose as last seen by the world.
  bool posed = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};  // the lossy scale its shapes were built at
  btTransform written = btTransform::getIdentity();  // the Bullet pose last written to the transform
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Player* owner);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current player's world, made (and hooked into its fixed step) when it has none. Throws
  // std::logic_error without a player.
  static std::shared_ptr<PhysicsWorld> Acquire();
  // The current player's world, or null.
  static PhysicsWorld* Find();

  int NextSerial() { return ++serial_; }

  // Component lifecycle.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // A trigger flag changed: its pairs end and it is built anew.
  void TriggerChanged(Collider* collider);
  void ShapeChanged(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void HierarchyChanged() { structureDirty_ = true; }

  // Body properties that reach Bullet at once.
  void SwitchKinematic(Rigidbody* body);
  void ApplyMassProperties(Rigidbody* body);
  void ApplyGravityFlag(Rigidbody* body);
  void SetGravity(const glm::vec3& gravity);

  void Sync();
  void Step(float dt);

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction interaction, RaycastHit* hit);
  std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                    int layerMask, QueryTriggerInteraction interaction);

  btDiscreteDynamicsWorld& Dynamics() { return dynamics_; }
  long long RebuildCount() const { return rebuilds_; }
  // Builds every actor as a compound, as the world did before its shapes could stand alone; for
  // comparing the two. Takes effect as actors are rebuilt.
  void KeepCompounds(bool keep) { keepCompounds_ = keep; }

 private:
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
  };
 public:
  // What a pair whose contacts nothing solves was last brought up to date at: while neither side
  // moves or changes shape, its contacts stay what they were, and the pair is not tested again.
  struct StillPair {
    std::uint64_t step = 0;
    const btCollisionShape* shape0 = nullptr;
    const btCollisionShape* shape1 = nullptr;
    btTransform pose0;
    btTransform pose1;
  };
  struct ObjectPairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& k) const {
      const auto a = reinterpret_cast<std::uintptr_t>(k.first);
      const auto b = reinterpret_cast<std::uintptr_t>(k.second);
      return std::hash<std::uintptr_t>()(a * 31u + (b >> 4));
    }
  };
  struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    std::uint64_t step = 0;  // counts the steps
    std::size_t tested = 0;  // still pairs tested or passed over this step
    std::unordered_map<std::pair<const void*, const void*>, StillPair, ObjectPairHash> still;
  };

 private:
  struct Contact {
    glm::vec3 point;
    glm::vec3 normal;  // from b towards a
    float separation;
  };
  using PairKey = std::pair<int, int>;
  struct PairNow {
    PairKey key;
    int order = 0;  // as met, so that sorting keeps the contacts' order
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    bool known = false;  // touching at the last step too: its contacts are not wanted
    std::vector<Contact> contacts;
  };
  struct PairRecord {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
  };
  struct Event {
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a;
    Ref<Collider> b;
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
    std::vector<Contact> contacts;
  };

  void Reassign();
  void Attach(Collider* collider, Actor* actor);
  void Detach(Collider* collider);
  void CheckCollider(Collider* collider);
  void CheckBody(Rigidbody* body);
  void Rebuild(Actor& actor);
  // Puts an actor's own object (Static, Triggers) at the pose of its transform or body.
  static void Place(Actor& actor, const btTransform& frame);
  void AddToWorld(Actor& actor);
  void RemoveFromWorld(Actor& actor);
  // Wakes the dynamic bodies near an object that appears, goes or moves under them.
  void WakeAround(const btCollisionObject* object);
  void Teleport(Rigidbody* body, const glm::vec3& position, const glm::quat& rotation);
  void MarkAllDirty();
  void Sweep(Rigidbody* body, const btVector3& from);
  void WriteBack();
  // The touching pairs of colliders, by key.
  void CollectPairs(std::vector<PairNow>& out);
  // The begun and ended pairs against the last step's; the current ones become the last.
  std::vector<Event> Compare(std::vector<PairNow>& now);
  void Dispatch(std::vector<Event>& events);
  void Deliver(const Event& event, bool sideA);
  void ErasePairsOf(int serial);
  bool Touching(const PairKey& key) const;

  Player* owner_;
  btDefaultCollisionConfiguration configuration_;
  Dispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_;
  Filter filter_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  // The touching pairs of the last step, in key order.
  using PairEntry = std::pair<PairKey, PairRecord>;
  std::vector<PairEntry> pairs_;
  // Kept between steps for their room.
  std::vector<PairNow> pairsNow_;
  std::vector<PairEntry> nextPairs_;
  std::vector<std::pair<int, Rigidbody*>> moved_;
  std::vector<std::pair<Rigidbody*, btVector3>> sweeps_;
  int serial_ = 0;
  long long rebuilds_ = 0;
  unsigned matrixVersion_ = 0;
  bool structureDirty_ = true;
  bool keepCompounds_ = false;
  bool syncing_ = false;
  bool stepping_ = false;
};

// Between the engine's vectors and Bullet's.
inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace detail
}  // namespace engine
