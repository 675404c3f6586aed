#pragma once
// The physics: settings, the layer collision matrix and the queries, over the world of the
// current player. Everything of the module comes with this header.
//
// Stepping. The world is made with the first collider or body and steps once per fixed step of
// the player (0.02 s of game time; none at time scale 0), after the behaviours' FixedUpdate and
// the fixed-step drivers: bodies whose transforms were moved from code are teleported, the world
// steps, dynamic bodies write their poses back, then the callbacks of the step are delivered.
//
// Callbacks. After each step the pairs of colliders in contact (closer than
// defaultContactOffset()) are compared with those of the step before, in the order of the
// colliders' creation. Begun and ended pairs give OnTriggerEnter/OnTriggerExit when either side is
// a trigger, else OnCollisionEnter/OnCollisionExit; triggers' callbacks come first. Each side hears
// of the other: the behaviours on the collider's own object and, when the body it belongs to is on
// another object, those on the body's object too. As in the engine, behaviours get them while
// disabled too. Static colliders never pair with each other; layers whose collision is ignored
// never pair. A handler may destroy, disable or switch anything: the world is never changed
// inside the physics engine's own callbacks, and a collider gone before its turn is skipped.
//
// Queries see the world as it is now: colliders added, moved or resized since the last step are
// brought in first.

#include <limits>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/bounds.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/rigidbody.h"

namespace engine {

enum class QueryTriggerInteraction {
  UseGlobal,  // as Physics::queriesHitTriggers() says
  Ignore,
  Collide,
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  // Rays longer than this are cut to it.
  static constexpr float kMaximumRayLength = 10000.0f;

  // Settings (process-wide, as the project's physics settings are).
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static float defaultContactOffset();

  // The layer collision matrix. Layers outside 0..31 throw std::out_of_range.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest collider on a layer of the mask that the ray enters within maxDistance. A ray
  // that starts inside a collider does not hit it. False for a zero direction or a distance that
  // is not above 0.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  // The colliders that overlap the oriented box, each once, in the order of their creation.
  static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                           int layerMask = AllLayers,
                                           QueryTriggerInteraction queryTriggerInteraction =
                                               QueryTriggerInteraction::UseGlobal);
  // The same into results: at most results.size() of them (the first ones in that order); answers
  // how many were written.
  static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                int layerMask = AllLayers,
                                QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  // Back to the defaults: gravity (0, -9.81, 0), queries hit triggers, every layer pair collides,
  // the built-in layer names.
  static void ResetSettings();

  // How many times the current player's world has built a collision object's shapes (a collider
  // or body joined, or its shape, scale or layer changed); 0 without a world. For tests and
  // benchmarks.
  static long long RebuildCount();
};

}  // namespace engine
