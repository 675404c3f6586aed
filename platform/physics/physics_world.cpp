/*
 * Runs a Bullet simulation behind the engine's colliders and bodies and turns its contacts into
 * enter and exit callbacks. Component changes mostly set dirty flags; Sync() then sorts colliders
 * into actors (one for each static collider, a solid and a trigger one for each body), rebuilds
 * stale ones and teleports moved bodies. Step() syncs, advances Bullet, sweeps continuous bodies,
 * writes poses back, compares contact pairs with the previous step's and delivers the differences.
 * Queries sync first as well. User pointers lead from Bullet's objects to actors and from child
 * shapes to their colliders, and pairing, contacts and queries all depend on them.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/transform.h"

namespace engine::detail {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Bullet rounds box corners by the margin; thin boxes get a thinner one.
constexpr float kBoxMargin = 0.04f;
// Floor for half extents and radii, so that a zero size or a zero scale still gives Bullet a shape
// with some volume.
constexpr float kSmallestSize = 1e-4f;
// The swept sphere of a continuous body is a little smaller than the body, so that resting
// contacts stop no sweep.
constexpr float kSweptSphereFactor = 0.9f;
// Scales read back within this fraction of the built ones are the same scale.
constexpr float kScaleTolerance = 1e-4f;

// The static holds a weak pointer, so it does not keep the world alive. Once the owners have let
// go, lock() gives null and the next Acquire() makes a new world.
std::weak_ptr<PhysicsWorld>& CurrentWorld() {
  static std::weak_ptr<PhysicsWorld> world;
  return world;
}

// Bullet's material and child-pair callbacks are process-wide; they are ours while a world lives.
int liveWorlds = 0;
// What the three hooks held before the first world took them; the last world to go puts these
// back.
ContactAddedCallback previousContactAdded = nullptr;
btShapePairCallback previousChildPair = nullptr;
btShapePairCallback previousChildChildPair = nullptr;

// Rebuild() gives this pointer to child shapes only. A compound or the box of an overlap query
// yields null, which callers must read as "no single collider known".
ChildInfo* InfoOf(const btCollisionShape* shape) {
  return shape != nullptr ? static_cast<ChildInfo*>(shape->getUserPointer()) : nullptr;
}

Actor* ActorOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<Actor*>(object->getUserPointer()) : nullptr;
}

struct Surface {
  float friction = PhysicMaterial::kDefaultFriction;
  float bounciness = PhysicMaterial::kDefaultBounciness;
};

// Read when a contact is made, not copied before every step: most colliders touch nothing.
Surface SurfaceOf(const ChildInfo* info) {
  if (info == nullptr) return {};
  // The collider has left but its shape still stands until the next rebuild; the values copied at
  // build time take its place.
  if (info->collider == nullptr) return {info->friction, info->bounciness};
  const PhysicMaterial* m = info->collider->sharedMaterial();
  if (m == nullptr) return {};
  return {m->dynamicFriction(), m->bounciness()};
}

// The surfaces of two colliders meet with the average of their friction and bounciness.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int) {
  // Bullet calls this for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which Rebuild() sets. The
  // wrappers hold the child shape that touches, so each collider of a body counts with its own
  // material. A collider without one against a friction of 0.2 gives 0.5 * (0.6 + 0.2) = 0.4.
  const Surface a = SurfaceOf(InfoOf(wrap0->getCollisionShape()));
  const Surface b = SurfaceOf(InfoOf(wrap1->getCollisionShape()));
  point.m_combinedFriction = 0.5f * (a.friction + b.friction);
  point.m_combinedRestitution = 0.5f * (a.bounciness + b.bounciness);
  return true;
}

// Colliders of one body may sit on different layers; the matrix applies to each pair of them.
bool ChildrenCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  const ChildInfo* a = InfoOf(shape0);
  const ChildInfo* b = InfoOf(shape1);
  // A shape without child info, such as the box of a query, is let through. A child whose collider
  // has been detached is refused, so a shape waiting for its rebuild makes no contact.
  if (a == nullptr || b == nullptr) return true;
  if (a->collider == nullptr || b->collider == nullptr) return false;
  return (CollisionMaskOf(a->layer) >> static_cast<unsigned>(b->layer) & 1u) != 0u;
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the free() below. On failure the raw name
  // is used and the pointer is null, which free() accepts.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return out;
}

glm::mat4 LocalMatrix(const Transform* t) {
  // Translation, then rotation, then scale: a point is scaled first, turned next and moved last.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t->localPosition());
  m = m * glm::mat4_cast(t->localRotation());
  return glm::scale(m, t->localScale());
}

// The local poses from t up to (not including) top: exact for an unchanged hierarchy, however the
// top has moved.
glm::mat4 ChainTo(const Transform* t, const Transform* top) {
  // Each parent multiplies from the left: with t under A and A under top, the result is A's matrix
  // times t's. It is the identity when t is top itself. No value of top enters, which is why
  // CheckCollider() can compare the result exactly while the body moves.
  glm::mat4 m(1.0f);
  for (const Transform* x = t; x != nullptr && x != top; x = x->parent()) m = LocalMatrix(x) * m;
  return m;
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  for (int i = 0; i < 3; ++i) {
    // The tolerance is relative and applies to each axis: 100 and 100.009 count as the same, 100
    // and 100.02 do not. Written as a negated <=, so that a NaN counts as different.
    if (!(std::abs(a[i] - b[i]) <= kScaleTolerance * std::max(std::abs(a[i]), std::abs(b[i])))) return false;
  }
  return true;
}

// The number of ancestors, 0 for a root; WriteBack() orders bodies by it.
int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* x = t->parent(); x != nullptr; x = x->parent()) ++depth;
  return depth;
}

using detail::Finite;

// The volume is the shape's weight among its siblings when Rebuild() shares out the body's mass.
struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  float volume = 0.0f;
};

// Expects a scale without negative parts; Rebuild() passes absolute values. Sizes, radii and
// heights are made positive here, so mirrored transforms and negative settings give the same shape
// as their positive counterparts.
BuiltShape MakeShape(const ColliderShape& d, const glm::vec3& scale) {
  BuiltShape out;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = glm::max(glm::abs(d.size) * scale * 0.5f, glm::vec3(kSmallestSize));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // A half extent of 0.05 gives a margin of min(0.04, 0.2 * 0.05) = 0.01. Bullet takes the
      // margin out of the box's inside, so the outer size stays the same.
      box->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      out.volume = 8.0f * half.x * half.y * half.z;
      out.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 under a
      // scale of (1, 3, 2) becomes 1.5.
      const float r = std::max(std::abs(d.radius) * std::max({scale.x, scale.y, scale.z}), kSmallestSize);
      out.shape = std::make_unique<btSphereShape>(r);
      out.volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      // The two axes across the capsule decide its radius. For direction 1 (y) the remainders give
      // axes 2 and 0, so z and x.
      const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float r = std::max(std::abs(d.radius) * cross, kSmallestSize);
      // The height includes both caps, while Bullet wants the distance between the cap centres.
      // Radius 0.5 and height 2 leave a straight part of 1. A height of 0.8 is raised to 1, the
      // straight part is 0 and the capsule is a sphere.
      const float height = std::max(std::abs(d.height) * scale[axis], 2.0f * r);
      const float straight = height - 2.0f * r;
      if (axis == 0) {
        out.shape = std::make_unique<btCapsuleShapeX>(r, straight);
      } else if (axis == 1) {
        out.shape = std::make_unique<btCapsuleShape>(r, straight);
      } else {
        out.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      }
      // A cylinder along the straight part plus two half spheres.
      out.volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
  }
  return out;
}

// The only child of a compound that sits exactly at the compound's origin, or the compound. Such a
// child stands for the compound as it is: the same pose, shape and margin, and the pairing rule
// of the near callback below.
btCollisionShape* StandAlone(btCompoundShape& compound) {
  if (compound.getNumChildShapes() != 1) return &compound;
  const btTransform& t = compound.getChildTransform(0);
  const btMatrix3x3& b = t.getBasis();
  // Compared exactly: a child that is off by even a rounding error stays in its compound, because
  // standing alone would lose its offset.
  const bool identity = t.getOrigin() == btVector3(0.0f, 0.0f, 0.0f) && b[0] == btVector3(1.0f, 0.0f, 0.0f) &&
                        b[1] == btVector3(0.0f, 1.0f, 0.0f) && b[2] == btVector3(0.0f, 0.0f, 1.0f);
  return identity ? compound.getChildShape(0) : &compound;
}

// True when `other`, one shape, lies in the trigger box `trigger` deeper than the contact offset
// and the pair touched at the last step: it touches now, whatever the contact test would add.
bool DeepInTrigger(const btCollisionObject* trigger, const btCollisionObject* other, btCollisionAlgorithm* algorithm) {
  // Finds the world frame of the trigger's box, through the child transform when the box sits in a
  // compound. A trigger of several children is left to the full test.
  btTransform frame = trigger->getWorldTransform();
  const btCollisionShape* shape = trigger->getCollisionShape();
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() != 1) return false;
    shape = compound->getChildShape(0);
    frame = frame * compound->getChildTransform(0);
  }
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const auto* box = static_cast<const btBoxShape*>(shape);
  const ChildInfo* info = InfoOf(box);
  if (info == nullptr || !info->trigger) return false;
  const btCollisionShape* otherShape = other->getCollisionShape();
  // Children of a compound form separate collider pairs, and one answer for the whole object could
  // not tell which of them touch.
  if (otherShape->isCompound() && static_cast<const btCompoundShape*>(otherShape)->getNumChildShapes() != 1) {
    return false;
  }
  const btBroadphaseProxy* proxy = other->getBroadphaseHandle();
  if (proxy == nullptr) return false;
  // The box is shrunk by twice the contact offset on each side, so what lies inside is clear of
  // the surface. A box too thin for that leaves no room, and the normal test runs.
  const btVector3 half = box->getHalfExtentsWithMargin() - btVector3(2.0f, 2.0f, 2.0f) * kContactOffset;
  if (half.x() <= 0.0f || half.y() <= 0.0f || half.z() <= 0.0f) return false;
  // Its broadphase box holds it with room to spare; all eight corners inside hold it all.
  const btVector3& lo = proxy->m_aabbMin;
  const btVector3& hi = proxy->m_aabbMax;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number choose the sides: corner 5 (binary 101) takes high x, low y
    // and high z.
    const btVector3 at((corner & 1) != 0 ? hi.x() : lo.x(), (corner & 2) != 0 ? hi.y() : lo.y(),
                       (corner & 4) != 0 ? hi.z() : lo.z());
    const btVector3 local = frame.invXform(at);
    if (std::abs(local.x()) > half.x() || std::abs(local.y()) > half.y() || std::abs(local.z()) > half.z()) {
      return false;
    }
  }
  // One array for each thread, emptied but not freed, so that repeated calls need no new memory.
  static thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  // Lying inside is not enough. Skipping the test leaves the manifolds as they are, and
  // CollectPairs() reads those, so a point within the contact offset must already be there.
  algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) {
    const btPersistentManifold* m = manifolds[i];
    for (int j = 0; j < m->getNumContacts(); ++j) {
      if (m->getContactPoint(j).getDistance() <= kContactOffset) return true;
    }
  }
  return false;
}

// A compound pairs a child with another shape only while their world boxes overlap, and drops the
// child pair's contacts once they part. Two stand-alone shapes go by the same rule, or they would
// meet a little earlier than the compounds they stand for. Their contacts are brought up to date
// by Bullet's own rule for their shapes (after new ones are sought, where a compound does it
// before): the same motion to within a few millimetres, and about a quarter fewer points to solve.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // Called by Bullet for each overlapping broadphase pair in a step. It first skips trigger and
  // other non-responding pairs whose answer cannot have changed, then drops stand-alone pairs
  // whose boxes have parted, and leaves the rest to Bullet's default. Returning early keeps the
  // pair's existing contacts, unless its algorithm is freed first.
  const auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!dispatcher.needsCollision(o0, o1)) return;
  const btCollisionShape* s0 = o0->getCollisionShape();
  const btCollisionShape* s1 = o1->getCollisionShape();
  // A pair met for the first time, or whose contacts the solver uses, is always tested.
  if (pair.m_algorithm != nullptr && !dispatcher.needsResponse(o0, o1)) {
    // The constructor installs this callback on the world's own dispatcher, which is what makes
    // the cast valid.
    auto& d = static_cast<PhysicsWorld::Dispatcher&>(dispatcher);
    PhysicsWorld::StillPair& last = d.still[{o0, o1}];
    ++d.tested;
    // Still means met in the step just before, with the same two shapes and the same two poses.
    // The shape pointers catch a rebuilt object, and the step number catches a pair that was apart
    // in between.
    const bool still = last.step + 1 == d.step && last.shape0 == s0 && last.shape1 == s1 &&
                       last.pose0 == o0->getWorldTransform() && last.pose1 == o1->getWorldTransform();
    // Stamped before the early return. Otherwise a resting pair skipped in step 5 would still say
    // 4 in step 6, look like a newcomer, and be tested every other step.
    last.step = d.step;
    if (still) return;
    // The poses are recorded before the deep test, so a pair answered by it counts as still next
    // time if nothing moves.
    last.shape0 = s0;
    last.shape1 = s1;
    last.pose0 = o0->getWorldTransform();
    last.pose1 = o1->getWorldTransform();
    if (DeepInTrigger(o0, o1, pair.m_algorithm) || DeepInTrigger(o1, o0, pair.m_algorithm)) return;
  }
  if (!s0->isCompound() && !s1->isCompound() && InfoOf(s0) != nullptr && InfoOf(s1) != nullptr) {
    btVector3 lo0;
    btVector3 hi0;
    btVector3 lo1;
    btVector3 hi1;
    // Taken from the shapes at their present poses, because the broadphase's own boxes are larger.
    s0->getAabb(o0->getWorldTransform(), lo0, hi0);
    s1->getAabb(o1->getWorldTransform(), lo1, hi1);
    if (!TestAabbAgainstAabb2(lo0, hi0, lo1, hi1)) {
      if (pair.m_algorithm != nullptr) {
        // Destroying the algorithm gives its contact manifold back, which ends the pair's
        // contacts. With the pointer null, the next meeting counts as a first one and is tested in
        // full.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
      }
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// ---- the world of the current player ----

PhysicsWorld::PhysicsWorld(Player* owner)
    : owner_(owner), dispatcher_(&configuration_), dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
  // Settings are read here, so what was set before the world existed holds from the first step.
  // Taking the present matrix version spares a needless rebuild at the first sync.
  broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  dispatcher_.setNearCallback(&NearCallback);
  // Asleep and static objects keep their boxes; whatever moves one from code updates it there.
  dynamics_.setForceUpdateAllAabbs(false);
  dynamics_.setGravity(ToBt(Physics::gravity()));
  matrixVersion_ = CollisionMatrixVersion();
  // Only the first living world saves and replaces the hooks. A second one would save this
  // module's own callbacks as the previous ones, and they would stay installed after the last
  // world had gone.
  if (liveWorlds++ == 0) {
    previousContactAdded = gContactAddedCallback;
    previousChildPair = gCompoundChildShapePairCallback;
    previousChildChildPair = gCompoundCompoundChildShapePairCallback;
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildrenCollide;
    gCompoundCompoundChildShapePairCallback = &ChildrenCollide;
  }
}

PhysicsWorld::~PhysicsWorld() {
  // The components leave before their world; anything still in Bullet's world goes now.
  for (int i = dynamics_.getNumCollisionObjects() - 1; i >= 0; --i) {
    // Taken from the end, so that removal does not move objects the loop has yet to reach.
    dynamics_.removeCollisionObject(dynamics_.getCollisionObjectArray()[i]);
  }
  if (--liveWorlds == 0) {
    gContactAddedCallback = previousContactAdded;
    gCompoundChildShapePairCallback = previousChildPair;
    gCompoundCompoundChildShapePairCallback = previousChildChildPair;
  }
}

// Gives components of one player the same world. When another player is current, a new world takes
// the static's place, while the old one lives on with its owners. Throws std::logic_error when no
// player is current.
std::shared_ptr<PhysicsWorld> PhysicsWorld::Acquire() {
  Player* player = Player::Current();
  if (player == nullptr) throw std::logic_error("[Physics] there is no engine player to simulate in");
  std::shared_ptr<PhysicsWorld> world = CurrentWorld().lock();
  if (world && world->owner_ == player) return world;
  world = std::make_shared<PhysicsWorld>(player);
  CurrentWorld() = world;
  // The player's hook keeps the world as long as the player lives; the components keep it too.
  player->SetPhysicsHook([world](float dt) { world->Step(dt); });
  return world;
}

// Makes no world, and treats one that belongs to another player as none. The raw pointer carries
// no ownership: it is good while the player's hook or a component holds the world.
PhysicsWorld* PhysicsWorld::Find() {
  std::shared_ptr<PhysicsWorld> world = CurrentWorld().lock();
  if (!world || world->owner_ != Player::Current() || Player::Current() == nullptr) return nullptr;
  return world.get();
}

// ---- component lifecycle ----

void PhysicsWorld::Add(Collider* collider) {
  // Only notes the collider. Its actor and shape are made at the next sync, so adding many
  // colliders in a row costs one pass. A second Add() does nothing.
  ColliderState& s = *collider->state_;
  if (s.registered) return;
  s.registered = true;
  colliders_.push_back(collider);
  structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
  ColliderState& s = *collider->state_;
  if (!s.registered) return;
  s.registered = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
  // Takes the shape out of use at once: a static collider's object leaves Bullet's world here,
  // while a body's child loses its collider and the body is rebuilt at the next sync.
  Detach(collider);
  // A collider that stops taking part ends its pairs without exit callbacks.
  ErasePairsOf(s.serial);
}

void PhysicsWorld::TriggerChanged(Collider* collider) {
  ColliderState& s = *collider->state_;
  if (!s.registered) return;
  // A pair begun as a collision must not end as a trigger, or the reverse. Forgetting the pairs
  // gives no exit callback; those still in contact begin again at the next step as their new kind.
  ErasePairsOf(s.serial);
  structureDirty_ = true;
  // A static collider keeps its own actor through Reassign(), so this flag is what gets its
  // contact response switched.
  if (s.actor != nullptr) s.actor->dirty = true;
}

void PhysicsWorld::ShapeChanged(Collider* collider) {
  ColliderState& s = *collider->state_;
  // Pairs are kept, so a collider that changes size while touching gets no second enter. Without
  // an actor there is nothing to mark, as one made later starts unbuilt.
  if (s.actor != nullptr) s.actor->dirty = true;
}

void PhysicsWorld::Add(Rigidbody* body) {
  BodyState& s = *body->state_;
  if (s.registered) return;
  s.registered = true;
  bodies_.push_back(body);
  s.solid.dirty = true;
  // Both parts are built at the next sync even when the body has no colliders yet, and posed =
  // false forces the first teleport.
  s.triggers.dirty = true;
  s.posed = false;
  // Colliders that were static, or belonged to a body further up, may now belong to this one.
  structureDirty_ = true;
}

// The colliders stay registered and their pairs stay on record, so contact that continues under
// another actor does not begin again.
void PhysicsWorld::Remove(Rigidbody* body) {
  BodyState& s = *body->state_;
  if (!s.registered) return;
  s.registered = false;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
  RemoveFromWorld(s.solid);
  RemoveFromWorld(s.triggers);
  // Its colliders go to whatever holds them now (static, or a body further up) at the next sync.
  for (Actor* a : {&s.solid, &s.triggers}) {
    for (Collider* c : a->members) {
      ColliderState& cs = *c->state_;
      cs.actor = nullptr;
      cs.childIndex = -1;
      cs.built = false;
    }
    a->members.clear();
    // The shapes remain until the next rebuild. Without a collider, their child infos are passed
    // over by contacts and queries.
    for (auto& info : a->children) info->collider = nullptr;
    a->dirty = true;
  }
  s.posed = false;
  structureDirty_ = true;
}

void PhysicsWorld::Attach(Collider* collider, Actor* actor) {
  ColliderState& s = *collider->state_;
  // Members are kept sorted by serial, so a body's child shapes come in the order of their
  // colliders' creation, whatever the order they were attached in.
  auto at = std::lower_bound(actor->members.begin(), actor->members.end(), s.serial,
                             [](const Collider* c, int serial) { return c->state_->serial < serial; });
  actor->members.insert(at, collider);
  actor->dirty = true;
  s.actor = actor;
  // An index refers to one actor's children, so it means nothing until Rebuild() assigns a new
  // one.
  s.childIndex = -1;
  s.built = false;
}

void PhysicsWorld::Detach(Collider* collider) {
  ColliderState& s = *collider->state_;
  Actor* a = s.actor;
  if (a == nullptr) return;
  // A static collider's actor exists for it alone and is destroyed here, so its object has to
  // leave Bullet's world first. A body's actor outlives the collider and is only marked for a
  // rebuild.
  if (a == s.ownActor.get()) {
    RemoveFromWorld(*a);
    s.ownActor.reset();
  } else {
    a->members.erase(std::remove(a->members.begin(), a->members.end(), collider), a->members.end());
    // The index may be -1 or date from an earlier build, so it is range-checked and the child must
    // still name this collider before it is cleared.
    if (s.childIndex >= 0 && static_cast<std::size_t>(s.childIndex) < a->children.size()) {
      ChildInfo* info = a->children[static_cast<std::size_t>(s.childIndex)].get();
      if (info->collider == collider) info->collider = nullptr;
    }
    a->dirty = true;
  }
  s.actor = nullptr;
  s.childIndex = -1;
  s.built = false;
}

// Erasing keeps the remaining entries in key order, which the searches and merges over pairs_
// depend on.
void PhysicsWorld::ErasePairsOf(int serial) {
  std::erase_if(pairs_,
                [serial](const PairEntry& e) { return e.first.first == serial || e.first.second == serial; });
}

// Binary search over the sorted set. CollectPairs() calls it before Compare() swaps in the new
// set, so the answer is about the previous step.
bool PhysicsWorld::Touching(const PairKey& key) const {
  auto at = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                             [](const PairEntry& e, const PairKey& k) { return e.first < k; });
  return at != pairs_.end() && at->first == key;
}

// ---- body properties ----

void PhysicsWorld::ApplyMassProperties(Rigidbody* body) {
  // Needs isKinematic_, mass_ and unitInertia to be up to date. Rebuild() therefore sets the
  // inertia first and calls this last.
  BodyState& s = *body->state_;
  btRigidBody& r = *s.rigid;
  if (body->isKinematic_) {
    // A mass of 0 counts as infinite in Bullet: contacts and gravity do not move the body.
    r.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    // Kinematic, not static (which a mass of 0 made it): Bullet puts only non-static bodies to sleep.
    r.setCollisionFlags((r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                        ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    // Inertia grows in step with mass: a unit inertia of 0.1 and a mass of 4 give 0.4.
    r.setMassProps(body->mass_, s.unitInertia * body->mass_);
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  r.updateInertiaTensor();
  // Bullet keeps gravity as a force, so it is set again once the mass has changed.
  ApplyGravityFlag(body);
}

void PhysicsWorld::ApplyGravityFlag(Rigidbody* body) {
  btRigidBody& r = *body->state_->rigid;
  if (body->useGravity_) {
    // The flag decides whether Bullet hands the world's gravity to the body when it is added.
    // Clearing or setting it does not alter the gravity the body already has, so that is set here
    // as well.
    r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(dynamics_.getGravity());
  } else {
    r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
}

// Called when isKinematic_ already holds the new value. Velocities given to a kinematic body are
// kept in BodyState, those of a dynamic one in Bullet, and this moves them from one place to the
// other.
void PhysicsWorld::SwitchKinematic(Rigidbody* body) {
  BodyState& s = *body->state_;
  btRigidBody& r = *s.rigid;
  // Bullet wants a body out of the world while its kind changes.
  const bool inWorld = s.solid.inWorld;
  RemoveFromWorld(s.solid);
  const btVector3 zero(0.0f, 0.0f, 0.0f);
  if (body->isKinematic_) {
    // A body that becomes kinematic starts at rest; the velocity it had as a dynamic one is
    // dropped.
    s.kinematicVelocity = glm::vec3(0.0f);
    s.kinematicAngularVelocity = glm::vec3(0.0f);
    r.setLinearVelocity(zero);
    r.setAngularVelocity(zero);
  }
  ApplyMassProperties(body);
  if (!body->isKinematic_) {
    // A body released from kinematic goes on with the velocity it was last given. The stored copy
    // is then cleared, so that it cannot come back at a later switch.
    r.setLinearVelocity(ToBt(s.kinematicVelocity));
    r.setAngularVelocity(ToBt(s.kinematicAngularVelocity));
    s.kinematicVelocity = glm::vec3(0.0f);
    s.kinematicAngularVelocity = glm::vec3(0.0f);
  }
  r.clearForces();
  // Bullet also works from these interpolation values. Copying the present ones leaves no motion
  // from the former kind.
  r.setInterpolationWorldTransform(r.getWorldTransform());
  r.setInterpolationLinearVelocity(r.getLinearVelocity());
  r.setInterpolationAngularVelocity(r.getAngularVelocity());
  // Put back only if it was there before, so switching an unregistered body does not bring it into
  // the simulation.
  if (inWorld) AddToWorld(s.solid);
  r.activate(true);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  dynamics_.setGravity(ToBt(gravity));
  // Bullet passes it on to awake bodies only.
  for (Rigidbody* b : bodies_) ApplyGravityFlag(b);
}

// ---- bringing Bullet up to date ----

void PhysicsWorld::MarkAllDirty() {
  // Static colliders are reached through their own actors, the rest through the two actors of
  // their body.
  for (Collider* c : colliders_) {
    if (c->state_->ownActor) c->state_->ownActor->dirty = true;
  }
  for (Rigidbody* b : bodies_) {
    b->state_->solid.dirty = true;
    b->state_->triggers.dirty = true;
  }
}

// Gives each collider the actor it belongs to now: its body's solid or trigger part, or a static
// actor of its own. Colliders already in the right place are skipped, so one change does not
// rebuild the others.
void PhysicsWorld::Reassign() {
  structureDirty_ = false;
  for (Collider* c : colliders_) {
    ColliderState& s = *c->state_;
    Rigidbody* body = c->attachedRigidbody();
    Actor* want = nullptr;
    if (body != nullptr) {
      want = c->isTrigger_ ? &body->state_->triggers : &body->state_->solid;
    } else if (s.ownActor && s.actor == s.ownActor.get()) {
      // Already static, so its built object is kept as it is.
      want = s.actor;
    }
    if (want != nullptr && s.actor == want) continue;
    // Detach() also destroys a static actor the collider may own, so the new one must be made
    // after it and not before.
    Detach(c);
    if (body == nullptr) {
      s.ownActor = std::make_unique<Actor>();
      s.ownActor->kind = Actor::Kind::Static;
      want = s.ownActor.get();
    }
    Attach(c, want);
  }
}

// Finds changes that come without a notice, such as a new layer, pose or scale. It marks the actor
// dirty for Rebuild(), except for a static collider that only moved: that one is placed anew on
// the spot and keeps its shape.
void PhysicsWorld::CheckCollider(Collider* collider) {
  ColliderState& s = *collider->state_;
  Actor* a = s.actor;
  if (a == nullptr) return;
  // A layer change needs new pairs.
  if (s.built && s.layer != collider->GetGameObject()->layer()) a->dirty = true;
  // Checked after the layer and before the transform, because a rebuild reads the pose and scale
  // afresh anyway.
  if (a->dirty) return;
  if (!s.built) {
    a->dirty = true;
    return;
  }
  const Transform* t = collider->GetTransform();
  if (a->kind == Actor::Kind::Static) {
    // Most static colliders never move: nothing to look at while the pose is the one seen last.
    const std::uint64_t version = t->worldVersion();
    if (version == s.version) return;
    // Stored before the comparison: a new version may turn out to mean the same pose, and then
    // need not be looked into again.
    s.version = version;
    if (!SameScale(t->lossyScale(), s.scale)) {
      a->dirty = true;
      return;
    }
    const glm::vec3 p = t->position();
    const glm::quat q = t->rotation();
    if (p != s.position || q != s.rotation) {
      // Bodies are woken at both ends of the move: those that rested at the old place have lost
      // their support, and those at the new place may be pushed.
      if (a->inWorld) WakeAround(a->object);
      Place(*a, ToBt(p, q));
      if (a->inWorld) {
        // Bullet refreshes the boxes of active objects only, so a static one needs this to be
        // found at its new place.
        dynamics_.updateSingleAabb(a->object);
        WakeAround(a->object);
      }
      s.position = p;
      s.rotation = q;
    }
  } else if (ChainTo(t, a->body->GetTransform()) != s.chain) {
    // The collider has shifted within its body, as when a child object is moved by hand, so the
    // compound's layout is out of date. A body moving as a whole leaves the chain equal.
    a->dirty = true;
  }
}

void PhysicsWorld::CheckBody(Rigidbody* body) {
  BodyState& s = *body->state_;
  // A new pose alone needs no rebuild, as Sync() teleports the body. Scale is part of the shapes
  // themselves, so a change of it rebuilds both actors.
  if (!s.posed || !SameScale(body->GetTransform()->lossyScale(), s.scale)) {
    s.solid.dirty = true;
    s.triggers.dirty = true;
  }
}

void PhysicsWorld::Rebuild(Actor& actor) {
  // Out of the world before its shape changes, since Bullet's pairs and contacts refer to the old
  // shape. This also wakes what rested on a static or solid actor.
  RemoveFromWorld(actor);
  actor.dirty = false;
  ++rebuilds_;
  // The frame is the transform the shapes are laid out around. A static actor has exactly one
  // member from Reassign() on, so front() exists; a body's actor may be empty and uses the body's
  // transform.
  const Transform* frame = actor.kind == Actor::Kind::Static ? actor.members.front()->GetTransform()
                                                              : actor.body->GetTransform();
  const glm::vec3 framePosition = frame->position();
  const glm::quat frameRotation = frame->rotation();
  const glm::quat toFrame = glm::inverse(frameRotation);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(actor.members.size()));
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<ChildInfo>> children;
  std::vector<btScalar> volumes;
  unsigned layerBits = 0;
  unsigned collideBits = 0;
  for (Collider* c : actor.members) {
    const Transform* t = c->GetTransform();
    const ColliderShape d = c->Describe();
    BuiltShape built = MakeShape(d, glm::abs(t->lossyScale()));
    // A collider on the frame's own transform turns with it exactly.
    const btQuaternion turn = t == frame ? btQuaternion::getIdentity() : ToBt(glm::normalize(toFrame * t->rotation()));
    // The centre goes out to the world with its scale and comes back through a frame that has only
    // position and rotation, as Bullet's do. With the frame at (10, 0, 0), unrotated and scaled by
    // 2, a centre of (1, 0, 0) lies at (12, 0, 0) in the world and at (2, 0, 0) here.
    const btTransform local(turn, ToBt(toFrame * (t->TransformPoint(d.center) - framePosition)));
    auto info = std::make_unique<ChildInfo>();
    info->collider = c;
    info->actor = &actor;
    info->serial = c->state_->serial;
    info->layer = c->GetGameObject()->layer();
    info->trigger = c->isTrigger_;
    const PhysicMaterial* m = c->sharedMaterial();
    info->friction = m != nullptr ? m->dynamicFriction() : PhysicMaterial::kDefaultFriction;
    info->bounciness = m != nullptr ? m->bounciness() : PhysicMaterial::kDefaultBounciness;
    // Unions over the children: colliders on layers 3 and 8 give 8 | 256 = 264. They let the
    // broadphase filter turn away whole actors; ChildrenCollide() then settles the single pairs
    // within compounds.
    layerBits |= 1u << static_cast<unsigned>(info->layer);
    collideBits |= CollisionMaskOf(info->layer);
    // The info lives on the heap, so this pointer still holds after its owner moves into the
    // vector.
    built.shape->setUserPointer(info.get());
    compound->addChildShape(local, built.shape.get());

    ColliderState& cs = *c->state_;
    // The same number as the child's place in the compound, by which Bullet's contacts and hits
    // name it.
    cs.childIndex = static_cast<int>(children.size());
    cs.built = true;
    cs.layer = info->layer;
    // What the shape was built from; CheckCollider() compares the transform with these values.
    cs.position = t->position();
    cs.rotation = t->rotation();
    cs.scale = t->lossyScale();
    cs.version = t->worldVersion();
    cs.chain = actor.body != nullptr ? ChainTo(t, actor.body->GetTransform()) : glm::mat4(1.0f);

    volumes.push_back(built.volume);
    shapes.push_back(std::move(built.shape));
    children.push_back(std::move(info));
  }

  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  btCollisionShape* used = compound.get();
  if (actor.kind == Actor::Kind::Solid) {
    Rigidbody* body = actor.body;
    BodyState& s = *body->state_;
    if (!children.empty()) {
      btScalar total = 0.0f;
      for (btScalar v : volumes) total += v;
      std::vector<btScalar> masses(volumes.size());
      for (std::size_t i = 0; i < volumes.size(); ++i) {
        // The shares add up to 1: volumes of 1 and 3 give 0.25 and 0.75. The inertia computed from
        // them is that of a body of mass 1, which ApplyMassProperties() multiplies by the real
        // mass.
        masses[i] = total > 0.0f ? volumes[i] / total : 1.0f / static_cast<btScalar>(volumes.size());
      }
      btTransform principal;
      btVector3 inertia;
      compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
      // Bullet takes a body's origin as its centre of mass and its inertia as three values along
      // the axes. The children are therefore moved into the principal frame, and Bullet's pose
      // differs from the transform's by that frame.
      const btTransform toPrincipal = principal.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // The last argument puts off the compound's bounding box, which is computed once after the
        // loop.
        compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
      }
      compound->recalculateLocalAabb();
      // Teleport() multiplies by principal on the way into Bullet and WriteBack() by its inverse
      // on the way out, so the two must be stored together.
      s.principal = principal;
      s.fromPrincipal = s.principal.inverse();
      s.unitInertia = inertia.absolute();
      // Bullet reads an inertia of 0 as infinite, and the body would not turn about that axis.
      s.unitInertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
      btVector3 lo;
      btVector3 hi;
      compound->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      // Half the thinnest side of the box around the shapes: a body of 2 by 1 by 0.2 gives 0.1.
      // Sweep() uses it both for its sphere and as the distance below which it does nothing.
      s.sweepRadius = std::min({half.x(), half.y(), half.z()});
      if (!keepCompounds_) used = StandAlone(*compound);
    } else {
      // A body without solid colliders is still simulated and can fall, so it gets a small made-up
      // inertia. A sweep radius of 0 keeps it out of the sweeps.
      s.principal.setIdentity();
      s.fromPrincipal = s.principal.inverse();
      s.unitInertia = btVector3(0.1f, 0.1f, 0.1f);
      s.sweepRadius = 0.0f;
    }
    s.rigid->setCollisionShape(used);
    s.rigid->setCollisionFlags(s.rigid->getCollisionFlags() | flags);
    // After the shape and the unit inertia are set, because this works from the latter.
    ApplyMassProperties(body);
  } else {
    // The object is kept from one rebuild to the next; only the shape it points to is replaced.
    if (!actor.ownedObject) actor.ownedObject = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *actor.ownedObject;
    actor.object = &o;
    o.setUserPointer(&actor);
    if (!keepCompounds_) used = StandAlone(*compound);
    o.setCollisionShape(used);
    if (actor.kind == Actor::Kind::Static) {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // A static actor holds one collider, so the first child speaks for the whole object.
      if (!children.empty() && children.front()->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      o.setCollisionFlags(flags);
      // Asleep like Bullet's own static bodies: pairs with sleeping bodies keep their contacts.
      o.forceActivationState(ISLAND_SLEEPING);
    } else {
      // A body's triggers form an object of their own that is carried along and pushes nothing. It
      // does not fall asleep, because Bullet skips pairs in which neither side is active.
      o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o.forceActivationState(DISABLE_DEACTIVATION);
    }
    // Static and trigger objects use the transform's frame directly. The principal frame applies
    // to the solid part, which Sync() places through Teleport().
    Place(actor, ToBt(framePosition, frameRotation));
  }
  // The old shapes go only now that nothing uses them.
  actor.compound = std::move(compound);
  // After the compound, which points at these shapes; the infos follow, as the shapes point at
  // them.
  actor.shapes = std::move(shapes);
  actor.children = std::move(children);
  actor.layerBits = layerBits;
  actor.collideBits = collideBits;
  if (actor.kind == Actor::Kind::Static) {
    // A component that has left stays out of the world even if its actor is built again.
    ColliderState& cs = *actor.members.front()->state_;
    if (cs.registered) AddToWorld(actor);
  } else if (actor.body->state_->registered) {
    AddToWorld(actor);
  }
}

void PhysicsWorld::Place(Actor& actor, const btTransform& frame) {
  // Both poses are set to the same value, so that Bullet sees a jump and no motion.
  actor.object->setWorldTransform(frame);
  actor.object->setInterpolationWorldTransform(frame);
}

void PhysicsWorld::AddToWorld(Actor& actor) {
  if (actor.inWorld) return;
  if (actor.kind == Actor::Kind::Solid) {
    // Group 1 and mask -1 pass Bullet's own group test, which ray casts apply as well. Which
    // actors pair is decided by Filter.
    dynamics_.addRigidBody(actor.body->state_->rigid.get(), 1, -1);
  } else {
    // A body without triggers keeps an empty trigger actor, which has nothing to add.
    if (actor.children.empty() || actor.object == nullptr) return;
    dynamics_.addCollisionObject(actor.object, 1, -1);
  }
  actor.inWorld = true;
  // The stepping does not refresh boxes of sleeping and static objects, so the first one is
  // computed here.
  dynamics_.updateSingleAabb(actor.object);
  if (actor.kind == Actor::Kind::Static) WakeAround(actor.object);
}

void PhysicsWorld::RemoveFromWorld(Actor& actor) {
  if (!actor.inWorld) return;
  // What rested on it must not hang in the air asleep.
  if (actor.kind != Actor::Kind::Triggers) WakeAround(actor.object);
  if (actor.kind == Actor::Kind::Solid) {
    dynamics_.removeRigidBody(actor.body->state_->rigid.get());
  } else {
    dynamics_.removeCollisionObject(actor.object);
  }
  actor.inWorld = false;
}

// Wakes the bodies near an object, reading its shape and pose as they are at the call. Callers
// that move or remove the object must therefore call this before they do.
void PhysicsWorld::WakeAround(const btCollisionObject* object) {
  struct Wake : btBroadphaseAabbCallback {
    explicit Wake(const btCollisionObject* self) : self(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      btRigidBody* body = btRigidBody::upcast(o);
      // Static bodies have no sleep to end. Kinematic ones are named separately because they can
      // sleep and must meet their neighbours again.
      if (body != nullptr && body != self && (!body->isStaticObject() || body->isKinematicObject())) {
        body->activate(true);
      }
      return true;
    }
    const btCollisionObject* self;
  } wake(object);
  btVector3 lo;
  btVector3 hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  // Bodies resting on the object may be a contact offset away without overlapping it, so the box
  // is grown by that much.
  const btVector3 reach(kContactOffset, kContactOffset, kContactOffset);
  broadphase_.aabbTest(lo - reach, hi + reach, wake);
}

void PhysicsWorld::Teleport(Rigidbody* body, const glm::vec3& position, const glm::quat& rotation) {
  BodyState& s = *body->state_;
  btRigidBody& r = *s.rigid;
  const btTransform frame = ToBt(position, rotation);
  // The transform's frame times the principal frame puts Bullet's origin at the centre of mass.
  r.setWorldTransform(frame * s.principal);
  // No motion between the old pose and the new one: a teleport carries no velocity.
  r.setInterpolationWorldTransform(r.getWorldTransform());
  // A kinematic body moved from code is awake, so that it pairs with static and sleeping ones;
  // left where it is, it falls asleep like any other and wakes nothing.
  r.activate(true);
  // A pose set from outside the step does not move the broadphase box by itself, and queries made
  // before the next step search by that box.
  if (s.solid.inWorld) dynamics_.updateSingleAabb(&r);
  if (s.triggers.object != nullptr) {
    Place(s.triggers, frame);
    if (s.triggers.inWorld) dynamics_.updateSingleAabb(s.triggers.object);
  }
  s.posed = true;
  // Two memories of the pose: position and rotation let Sync() notice a transform moved from code,
  // and written lets WriteBack() notice a body moved by Bullet.
  s.position = position;
  s.rotation = rotation;
  s.written = r.getWorldTransform();
}

// Brings Bullet in line with the components. The order counts: the matrix check may mark
// everything, colliders need an actor before they can be checked, and the checks decide what is
// rebuilt. Calls made during a sync or a step return at once.
void PhysicsWorld::Sync() {
  if (syncing_ || stepping_) return;
  syncing_ = true;
  // Clears the flag on leaving, also when an exception passes through; otherwise later syncs would
  // do nothing.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{syncing_};

  const unsigned version = CollisionMatrixVersion();
  if (version != matrixVersion_) {
    // Pairs already made keep going under the old matrix unless their objects are added anew.
    matrixVersion_ = version;
    MarkAllDirty();
  }
  if (structureDirty_) Reassign();
  for (Collider* c : colliders_) CheckCollider(c);
  for (Collider* c : colliders_) {
    Actor* own = c->state_->ownActor.get();
    // Only static actors are built in this loop. Colliders of bodies have set their body's flags
    // in CheckCollider(), and those are handled below.
    if (own != nullptr && own == c->state_->actor && own->dirty) Rebuild(*own);
  }
  // A body's shapes depend on its own colliders and scale only: the static ones built above
  // change nothing here.
  for (Rigidbody* b : bodies_) {
    CheckBody(b);
    BodyState& s = *b->state_;
    bool rebuilt = false;
    if (s.solid.dirty) {
      Rebuild(s.solid);
      rebuilt = true;
    }
    if (s.triggers.dirty) {
      Rebuild(s.triggers);
      rebuilt = true;
    }
    // Compared with the scale built at, not the last one seen, so that a slow growth adds up.
    if (rebuilt) s.scale = b->GetTransform()->lossyScale();
    const Transform* t = b->GetTransform();
    const glm::vec3 p = t->position();
    const glm::quat q = t->rotation();
    // A rebuilt body is placed again even at an unchanged pose, because its principal frame may
    // have changed and Bullet's pose depends on it.
    if (rebuilt || !s.posed || p != s.position || q != s.rotation) Teleport(b, p, q);
  }
}

// ---- stepping ----

void PhysicsWorld::Step(float dt) {
  if (stepping_) return;
  // Before the velocities are read, so that bodies added since the last step are built and in the
  // world.
  Sync();
  for (Rigidbody* b : bodies_) {
    BodyState& s = *b->state_;
    // Read before Bullet runs, because the solver changes velocities on impact: a ball that lands
    // at -5 reports that and not its rebound. Both actors get the value, as a collider knows only
    // the actor it is in.
    const glm::vec3 v = b->isKinematic_ ? s.kinematicVelocity : ToGlm(s.rigid->getLinearVelocity());
    s.solid.stepVelocity = v;
    s.triggers.stepVelocity = v;
  }
  // Bullet sweeps only convex bodies, and ours are compounds: the continuous ones are swept here.
  sweeps_.clear();
  for (Rigidbody* b : bodies_) {
    const BodyState& s = *b->state_;
    if (b->isKinematic_ || b->detectionMode_ == CollisionDetectionMode::Discrete || !s.solid.inWorld ||
        s.sweepRadius <= 0.0f) {
      continue;
    }
    // The centre of mass before the step, where the sweep begins.
    sweeps_.emplace_back(b, s.rigid->getWorldTransform().getOrigin());
  }
  // While this is set, Sync() returns at once, so the world does not change under Bullet.
  stepping_ = true;
  // A new number for each step; NearCallback() tells from it whether a pair was also met in the
  // step before.
  ++dispatcher_.step;
  dispatcher_.tested = 0;
  // With 0 as the number of substeps, Bullet makes one step of exactly dt and saves no leftover
  // time.
  dynamics_.stepSimulation(dt, 0, dt);
  stepping_ = false;
  // Pairs that went are forgotten once they outnumber the ones still met.
  if (dispatcher_.still.size() > 2 * dispatcher_.tested + 64) {
    // After 100 tested pairs the cleaning starts above 2 * 100 + 64 = 264 entries. Pairs met in
    // this step carry its number, and the others go.
    std::erase_if(dispatcher_.still, [step = dispatcher_.step](const auto& e) { return e.second.step != step; });
  }
  // Before the poses are written back, so that the transforms get the place where a sweep stopped.
  for (const auto& [b, from] : sweeps_) Sweep(b, from);
  WriteBack();
  CollectPairs(pairsNow_);
  // Compare() has put the new pair set in place before a handler runs, so colliders removed by
  // handlers are erased from the set the next step starts with.
  std::vector<Event> events = Compare(pairsNow_);
  Dispatch(events);
}

// Walks two lists sorted by key side by side. A key only in the old list has ended, a key only in
// the new one has begun, and a key in both gives no event. With {1,2} and {1,5} before and {1,5}
// and {2,3} now, {1,2} ends and {2,3} begins.
std::vector<PhysicsWorld::Event> PhysicsWorld::Compare(std::vector<PairNow>& now) {
  std::vector<Event> events;
  std::vector<Event> collisionEvents;
  auto velocityOf = [](const Collider* c) {
    const Actor* a = c->state_->actor;
    return a != nullptr ? a->stepVelocity : glm::vec3(0.0f);
  };
  auto ended = [&](const PairRecord& r) {
    Collider* a = r.a.Get();
    Collider* b = r.b.Get();
    // A collider that no longer exists has no exit to report, and the other side hears none
    // either.
    if (a == nullptr || b == nullptr) return;
    Event e;
    e.enter = false;
    e.trigger = r.trigger;
    e.a = a;
    e.b = b;
    e.velocityA = velocityOf(a);
    e.velocityB = velocityOf(b);
    (r.trigger ? events : collisionEvents).push_back(std::move(e));
  };
  auto begun = [&](PairNow& p) {
    Event e;
    e.enter = true;
    e.trigger = p.trigger;
    e.a = p.a;
    e.b = p.b;
    e.velocityA = velocityOf(p.a);
    e.velocityB = velocityOf(p.b);
    // Moved out of the collected pair, which is not needed after this.
    e.contacts = std::move(p.contacts);
    (p.trigger ? events : collisionEvents).push_back(std::move(e));
  };
  std::vector<PairEntry>& next = nextPairs_;
  // A member that trades storage with pairs_ in the swap below, so both keep their capacity from
  // step to step.
  next.clear();
  next.reserve(std::max(pairs_.size(), now.size()));
  auto it = pairs_.begin();
  auto jt = now.begin();
  while (it != pairs_.end() || jt != now.end()) {
    // A list that has run out counts as having a key beyond any other, so the rest of the other
    // list is taken in order.
    if (jt == now.end() || (it != pairs_.end() && it->first < jt->key)) {
      ended(it->second);
      ++it;
    } else if (it == pairs_.end() || jt->key < it->first) {
      // The record holds references and not raw pointers, because the colliders may be destroyed
      // before the pair ends.
      next.emplace_back(jt->key, PairRecord{Ref<Collider>(jt->a), Ref<Collider>(jt->b), jt->trigger});
      begun(*jt);
      ++jt;
    } else {
      // The same two colliders (serials are never reused): the record goes on as it is.
      next.emplace_back(jt->key, std::move(it->second));
      ++it;
      ++jt;
    }
  }
  // Handlers that remove colliders edit the new set.
  pairs_.swap(next);
  // Triggers' callbacks first.
  for (auto& e : collisionEvents) events.push_back(std::move(e));
  return events;
}

namespace {

// What a continuous body's sweep can stop at: solid colliders of other actors on layers it
// collides with, met while moving towards them.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const Rigidbody* self, unsigned collideBits)
      : ClosestConvexResultCallback(from, to), self(self), collideBits(collideBits) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // A coarse test on whole actors, with the union of their layers. The child that is hit is
    // checked again in addSingleResult().
    if (a == nullptr || a->body == self || a->kind == Actor::Kind::Triggers) return false;
    return (a->layerBits & collideBits) != 0u;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const Actor* a = ActorOf(r.m_hitCollisionObject);
    // For a compound Bullet gives the child's number here. A shape that stands alone comes without
    // this info and is child 0 of its actor.
    const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : 0;
    const ChildInfo* info = a != nullptr ? a->Child(index) : nullptr;
    // Returning without calling the base class leaves the closest hit as it was, so the sweep goes
    // on past this child.
    if (info == nullptr || info->collider == nullptr || info->trigger) return 1.0f;
    if ((collideBits >> static_cast<unsigned>(info->layer) & 1u) == 0u) return 1.0f;
    const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The normal points out of the surface that was hit. If it does not oppose the motion, the
    // body is leaving or sliding along, and stopping there would hold it to a surface it started
    // on.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  const Rigidbody* self;
  unsigned collideBits;
};

}  // namespace

void PhysicsWorld::Sweep(Rigidbody* body, const btVector3& from) {
  BodyState& s = *body->state_;
  btRigidBody& r = *s.rigid;
  btTransform now = r.getWorldTransform();
  const btVector3 to = now.getOrigin();
  // A body that moved no further than its sweep radius is left to the ordinary contacts. With a
  // radius of 0.1, a motion of 0.1 or less returns here.
  if ((to - from).length2() <= s.sweepRadius * s.sweepRadius) return;
  // Stopped where it first meets something; the contact and its response come with the next step.
  btSphereShape sphere(kSweptSphereFactor * s.sweepRadius);
  SweepCallback callback(from, to, body, s.solid.collideBits);
  // Both ends have no rotation, since a sphere sweeps the same path however it is turned.
  dynamics_.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                            btTransform(btQuaternion::getIdentity(), to), callback);
  if (!callback.hasHit()) return;
  // A fraction of 0.25 on a path of 4 units stops the body 1 unit from its start. The rotation and
  // the velocities stay as the step left them.
  now.setOrigin(from.lerp(to, callback.m_closestHitFraction));
  r.setWorldTransform(now);
  r.setInterpolationWorldTransform(now);
  dynamics_.updateSingleAabb(&r);
}

void PhysicsWorld::WriteBack() {
  std::vector<std::pair<int, Rigidbody*>>& moved = moved_;
  moved.clear();
  for (Rigidbody* b : bodies_) {
    BodyState& s = *b->state_;
    if (b->isKinematic_ || !s.solid.inWorld) continue;
    // Bullet left the body where it was last written, as with one asleep, so its transform is not
    // touched.
    if (s.rigid->getWorldTransform() == s.written) continue;
    moved.emplace_back(Depth(b->GetTransform()), b);
  }
  // Parents first, so that a parent's move does not carry a child away from its own pose.
  auto shallower = [](const auto& x, const auto& y) { return x.first < y.first; };
  // Bodies are often at one depth and then need no sorting. The stable sort keeps bodies of equal
  // depth in their existing order.
  if (!std::is_sorted(moved.begin(), moved.end(), shallower)) {
    std::stable_sort(moved.begin(), moved.end(), shallower);
  }
  for (auto& [depth, b] : moved) {
    BodyState& s = *b->state_;
    // Undoes the principal frame, which turns the pose of the centre of mass back into the pose of
    // the transform.
    const btTransform pose = s.rigid->getWorldTransform() * s.fromPrincipal;
    b->GetTransform()->SetPositionAndRotation(ToGlm(pose.getOrigin()), glm::normalize(ToGlm(pose.getRotation())));
    s.written = s.rigid->getWorldTransform();
  }
  // Reading a world pose back through a hierarchy can differ from what was set by rounding. If the
  // set value were remembered, Sync() would take the difference for a move from code and teleport
  // the body.
  for (auto& [depth, b] : moved) {
    BodyState& s = *b->state_;
    const Transform* t = b->GetTransform();
    // What the transform reads back is what the next sync compares with.
    s.position = t->position();
    s.rotation = t->rotation();
    // The trigger part is not simulated; it follows the solid part here.
    if (s.triggers.object != nullptr) Place(s.triggers, ToBt(s.position, s.rotation));
  }
}

// Turns Bullet's contact manifolds into one entry for each pair of touching colliders, sorted by
// key as Compare() needs them. Points are filtered by distance and by whether both children still
// have colliders; then pieces of the same pair from different manifolds are merged.
void PhysicsWorld::CollectPairs(std::vector<PairNow>& out) {
  out.clear();
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Actor* actor0 = ActorOf(m->getBody0());
    const Actor* actor1 = ActorOf(m->getBody1());
    if (actor0 == nullptr || actor1 == nullptr) continue;
    // A manifold's points nearly always belong to one pair of colliders; between two actors of one
    // collider each, always (a point of another index names no collider).
    const bool onePair = actor0->children.size() == 1 && actor1->children.size() == 1;
    // Index of the entry being filled; equal to out.size() while this manifold has none.
    std::size_t last = out.size();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // Bullet keeps points for a while after the surfaces part, so a point in a manifold does not
      // yet mean contact.
      if (p.getDistance() > kContactOffset) continue;
      const ChildInfo* i0 = actor0->Child(p.m_index0);
      const ChildInfo* i1 = actor1->Child(p.m_index1);
      if (i0 == nullptr || i1 == nullptr || i0->collider == nullptr || i1->collider == nullptr) continue;
      if (i0->serial == i1->serial) continue;
      // The lower serial goes first, so a pair has one key whichever way round Bullet holds it:
      // serials 7 and 3 give {3, 7}.
      const bool zeroFirst = i0->serial < i1->serial;
      const ChildInfo* a = zeroFirst ? i0 : i1;
      const ChildInfo* b = zeroFirst ? i1 : i0;
      const PairKey key{a->serial, b->serial};
      if (last == out.size() || out[last].key != key) {
        last = out.size();
        PairNow& pair = out.emplace_back();
        pair.key = key;
        // The position at creation breaks ties in the sort below, which does not keep equal keys
        // in order by itself.
        pair.order = static_cast<int>(last);
        pair.a = a->collider;
        pair.b = b->collider;
        pair.trigger = a->trigger || b->trigger;
        // Only a pair that begins hands its contacts on.
        pair.known = Touching(key);
      }
      PairNow& pair = out[last];
      if (pair.known) {
        // The pair is already known to go on, and between single colliders further points could
        // bring no other pair. With several children a later point may, so the loop continues.
        if (onePair) break;
        continue;
      }
      // Bullet's normal points from body 1 towards body 0.
      glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
      // The stored normal points towards a. When a is Bullet's body 1, the direction has to be
      // turned round.
      if (!zeroFirst) normal = -normal;
      // Halfway between the two surface points, so neither side is favoured while they overlap or
      // stand apart.
      const btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      pair.contacts.push_back({ToGlm(mid), normal, p.getDistance()});
    }
  }
  // One entry per pair, in key order, its contacts in the order met.
  auto earlier = [](const PairNow& x, const PairNow& y) {
    return x.key < y.key || (x.key == y.key && x.order < y.order);
  };
  if (!std::is_sorted(out.begin(), out.end(), earlier)) std::sort(out.begin(), out.end(), earlier);
  std::size_t kept = 0;
  // Equal keys are neighbours after the sort. Contacts of a repeat are appended to the first
  // entry, and later entries move down to close the gaps.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (kept > 0 && out[kept - 1].key == out[i].key) {
      auto& into = out[kept - 1].contacts;
      into.insert(into.end(), out[i].contacts.begin(), out[i].contacts.end());
    } else {
      // An entry already in its place is not moved onto itself.
      if (kept != i) out[kept] = std::move(out[i]);
      ++kept;
    }
  }
  out.resize(kept);
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
  for (const Event& e : events) {
    // The collider created first hears first. Each call checks both sides anew, since the first
    // handler may have removed either.
    Deliver(e, true);
    Deliver(e, false);
  }
}

void PhysicsWorld::Deliver(const Event& event, bool sideA) {
  const Ref<Collider>& selfRef = sideA ? event.a : event.b;
  const Ref<Collider>& otherRef = sideA ? event.b : event.a;
  // True while both colliders exist and take part in the simulation; a disabled one is
  // unregistered and ends the delivery.
  auto live = [&] {
    const Collider* s = selfRef.Get();
    const Collider* o = otherRef.Get();
    return s != nullptr && o != nullptr && s->state_->registered && o->state_->registered;
  };
  if (!live()) return;
  Collider* self = selfRef.Get();
  Collider* other = otherRef.Get();

  // The receivers are listed before the first call, because handlers may add or destroy
  // behaviours. One destroyed meanwhile gives null from its reference and is passed over.
  std::vector<Ref<Behaviour>> targets;
  auto add = [&targets](const GameObject* go) {
    for (Behaviour* b : go->GetComponents<Behaviour>()) {
      if (b->HasAwoken()) targets.emplace_back(b);
    }
  };
  add(self->GetGameObject());
  // Colliders on the body's own object would otherwise have their behaviours called twice.
  if (Rigidbody* body = self->attachedRigidbody(); body != nullptr && body->GetGameObject() != self->GetGameObject()) {
    add(body->GetGameObject());
  }

  Collision collision;
  // Trigger hooks receive only the other collider, so the collision stays empty for them.
  if (!event.trigger) {
    collision.collider_ = other;
    collision.rigidbody_ = other->attachedRigidbody();
    // The other side minus this one: with A at 3 and B at -1 along an axis, A is told -4 and B is
    // told 4.
    collision.relativeVelocity_ = sideA ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
    collision.contacts_.reserve(event.contacts.size());
    for (const Contact& c : event.contacts) {
      ContactPoint point;
      point.point_ = c.point;
      // The event's normal points towards A, so B gets it reversed and each side sees it pointing
      // at itself.
      point.normal_ = sideA ? c.normal : -c.normal;
      point.separation_ = c.separation;
      point.thisCollider_ = self;
      point.otherCollider_ = other;
      collision.contacts_.push_back(point);
    }
  }
  const char* hook = event.trigger ? (event.enter ? "OnTriggerEnter" : "OnTriggerExit")
                                   : (event.enter ? "OnCollisionEnter" : "OnCollisionExit");
  for (const auto& ref : targets) {
    // An earlier handler may have destroyed or disabled either side.
    if (!live()) return;
    Behaviour* b = ref.Get();
    if (b == nullptr) continue;
    // Read before the call, because the handler may destroy its own behaviour and the log messages
    // below need the type.
    const std::type_info& type = typeid(*b);
    // Must exist before the handler runs; the catch blocks ask it whether b may still be used for
    // its name.
    const HookCall watch(b);
    try {
      if (event.trigger) {
        if (event.enter) {
          b->OnTriggerEnter(other);
        } else {
          b->OnTriggerExit(other);
        }
      } else if (event.enter) {
        b->OnCollisionEnter(collision);
      } else {
        b->OnCollisionExit(collision);
      }
    } catch (const std::exception& ex) {
      // Exceptions stop here, so a handler that throws does not keep other behaviours or later
      // events from being delivered.
      const std::string who = !watch.destroyed() ? "'" + b->Name() + "'" : "a destroyed object";
      Log::Error("[Physics] " + std::string(hook) + " of " + TypeName(type) + " on " + who + " threw: " + ex.what());
    } catch (...) {
      const std::string who = !watch.destroyed() ? "'" + b->Name() + "'" : "a destroyed object";
      Log::Error("[Physics] " + std::string(hook) + " of " + TypeName(type) + " on " + who +
                 " threw an exception that is not a std::exception");
    }
  }
}

// ---- queries ----

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
      : from(from), to(to), mask(static_cast<unsigned>(mask)), triggers(triggers) {}

  // A compound puts the ray to its children's own boxes before their shapes; a shape that stands
  // alone gets the same test, where the broadphase's box is a contact threshold larger.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) return true;
    btVector3 lo;
    btVector3 hi;
    shape->getAabb(object->getWorldTransform(), lo, hi);
    // The test takes this as the farthest fraction to look at, so 1 covers the whole ray.
    btScalar param = 1.0f;
    btVector3 normal;
    return btRayAabb(from, to, lo, hi, param, normal);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Actor* actor = ActorOf(r.m_collisionObject);
    // Returning the present closest fraction rejects a hit without shortening the ray, so
    // colliders behind it can still be found. The tests below do the same.
    if (actor == nullptr) return m_closestHitFraction;
    const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : 0;
    ChildInfo* info = actor->Child(index);
    if (info == nullptr || info->collider == nullptr) return m_closestHitFraction;
    if ((mask >> static_cast<unsigned>(info->layer) & 1u) == 0u) return m_closestHitFraction;
    if (info->trigger && !triggers) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // Bullet passes over what lies beyond this fraction, so the last hit accepted is the nearest.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    best = info;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  btVector3 from;
  btVector3 to;
  unsigned mask;
  bool triggers;
  ChildInfo* best = nullptr;
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* query, int mask, bool triggers)
      : query(query), mask(static_cast<unsigned>(mask)), triggers(triggers) {}

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Bullet also reports points where the surfaces are still a little apart. Only touching or
    // overlapping counts, so a distance of 0 is in.
    if (cp.getDistance() > 0.0f) return 0.0f;
    // Bullet may hand over the two objects in either order.
    const bool queryFirst = wrap0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = queryFirst ? wrap1 : wrap0;
    ChildInfo* info = InfoOf(other->getCollisionShape());
    // The wrapper usually holds the child shape with its own info. If it holds the compound, the
    // child's index leads there through the actor.
    if (info == nullptr) {
      const Actor* actor = ActorOf(other->getCollisionObject());
      info = actor != nullptr ? actor->Child(queryFirst ? index1 : index0) : nullptr;
    }
    if (info == nullptr || info->collider == nullptr) return 0.0f;
    if ((mask >> static_cast<unsigned>(info->layer) & 1u) == 0u) return 0.0f;
    if (info->trigger && !triggers) return 0.0f;
    // Keyed by serial: several contact points on one collider leave one entry, and the map yields
    // the colliders in the order of their creation.
    found.emplace(info->serial, info->collider);
    return 0.0f;
  }

  const btCollisionObject* query;
  unsigned mask;
  bool triggers;
  std::map<int, Collider*> found;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction interaction, RaycastHit* hit) {
  // The distance is tested as a negated comparison so that a NaN is turned away too. Infinity
  // passes and is cut to the maximum length below.
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0.0f)) return false;
  const float length2 = glm::dot(direction, direction);
  // The square of a tiny direction can come out as 0 and that of a huge one as infinity; neither
  // can be normalized by the division below.
  if (!(length2 > 0.0f) || !std::isfinite(length2)) return false;
  Sync();
  const glm::vec3 d = direction / std::sqrt(length2);
  const float length = std::min(maxDistance, Physics::kMaximumRayLength);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + d * length);
  RayCallback callback(from, to, layerMask, HitsTriggers(interaction));
  dynamics_.rayTest(from, to, callback);
  if (callback.best == nullptr) return false;
  if (hit != nullptr) {
    Collider* collider = callback.best->collider;
    // Null for a static collider, whose own transform is then reported.
    Rigidbody* body = callback.best->actor->body;
    // Bullet gives the hit as a fraction of the ray: 0.25 on a ray of 40 units is a distance of
    // 10.
    hit->distance_ = callback.m_closestHitFraction * length;
    hit->point_ = origin + d * hit->distance_;
    // Normalizing a zero vector would divide by zero, so it is passed on as it is.
    const btVector3 n = callback.normal.length2() > 0.0f ? callback.normal.normalized() : callback.normal;
    hit->normal_ = ToGlm(n);
    hit->collider_ = collider;
    hit->rigidbody_ = body;
    hit->transform_ = body != nullptr ? body->GetTransform() : collider->GetTransform();
  }
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, int layerMask,
                                                QueryTriggerInteraction interaction) {
  std::vector<Collider*> out;
  const glm::vec4 q(orientation.x, orientation.y, orientation.z, orientation.w);
  // A quaternion of length 0 cannot be normalized. For it, as for values that are not finite, the
  // answer is an empty list.
  if (!Finite(center) || !Finite(halfExtents) || !std::isfinite(glm::dot(q, q)) || !(glm::dot(q, q) > 0.0f)) {
    return out;
  }
  Sync();
  // Negative extents count as positive, and a flat box gets a little thickness, so it can still
  // overlap something.
  const glm::vec3 half = glm::max(glm::abs(halfExtents), glm::vec3(kSmallestSize));
  btBoxShape box(ToBt(half));
  // A half extent of 0.5 gets 0.005; one of 0.004 gets 0.002, half of the thinnest side.
  box.setMargin(std::min(0.005f, 0.5f * std::min({half.x, half.y, half.z})));
  // As a compound's child the box meets each shape through its contact algorithm (box against box
  // in closed form), not through the general closest-points search a bare query gets.
  btCompoundShape holder(false, 1);
  holder.addChildShape(btTransform::getIdentity(), &box);
  // Lives for this call only and does not join the world. It has no user pointer, so ActorOf()
  // gives null for it.
  btCollisionObject query;
  query.setCollisionShape(&holder);
  query.setWorldTransform(ToBt(center, glm::normalize(orientation)));
  OverlapCallback callback(&query, layerMask, HitsTriggers(interaction));
  dynamics_.contactTest(&query, callback);
  out.reserve(callback.found.size());
  for (const auto& [serial, collider] : callback.found) out.push_back(collider);
  return out;
}

// ---- pairing ----

bool PhysicsWorld::Filter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const Actor* b = ActorOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  // Objects that carry no actor go by Bullet's usual rule of groups and masks.
  if (a == nullptr || b == nullptr) {
    return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
  }
  if (a->kind == Actor::Kind::Static && b->kind == Actor::Kind::Static) return false;
  // A body's solid part and its trigger part never pair.
  if (a->body != nullptr && a->body == b->body) return false;
  if (a->children.empty() || b->children.empty()) return false;
  // One direction is enough because the matrix is symmetric. If a's layers collide with layer 8
  // and b has a collider there, bit 8 is set on both sides and the pair is let through.
  return (a->collideBits & b->layerBits) != 0u;
}

}  // namespace engine::detail
