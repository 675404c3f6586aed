/*
 * Holds the process-wide physics settings and passes queries on to the world of the current
 * player, if there is one. The settings sit in one static object, so they can be changed before a
 * world exists. A living world is told of a new gravity at once, but learns of matrix changes only
 * by comparing a version counter at its next sync. Without a world, ray casts answer false and
 * overlaps are empty.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_world.h"

namespace engine {

namespace {

struct Settings {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  // Row n: the layers layer n collides with.
  std::array<unsigned, LayerMask::kLayerCount> matrix = Full();
  static std::array<unsigned, LayerMask::kLayerCount> Full() {
    std::array<unsigned, LayerMask::kLayerCount> m{};
    // With 32 bits set in each row, layer pairs collide until IgnoreLayerCollision() clears a bit.
    m.fill(~0u);
    return m;
  }
};

Settings& Current() {
  static Settings settings;
  return settings;
}

// Only ever goes up, so that a world sees every change, resets included.
unsigned& MatrixVersion() {
  static unsigned version = 1;
  return version;
}

void CheckLayer(int layer, const char* what) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) {
    throw std::out_of_range(std::string("[Physics] ") + what + " - layer numbers must be between 0 and 31, not " +
                            std::to_string(layer));
  }
}

}  // namespace

namespace detail {

unsigned CollisionMatrixVersion() { return MatrixVersion(); }

unsigned CollisionMaskOf(int layer) {
  // A layer out of range collides with nothing here; unlike the public matrix functions, this one
  // does not throw.
  if (layer < 0 || layer >= LayerMask::kLayerCount) return 0u;
  return Current().matrix[static_cast<std::size_t>(layer)];
}

bool HitsTriggers(QueryTriggerInteraction interaction) {
  switch (interaction) {
    case QueryTriggerInteraction::Ignore:
      return false;
    case QueryTriggerInteraction::Collide:
      return true;
    case QueryTriggerInteraction::UseGlobal:
      // UseGlobal leaves the switch and reads the setting at the time of the query, so a change
      // holds from the next query on.
      break;
  }
  return Current().queriesHitTriggers;
}

}  // namespace detail

// ---- settings ----

glm::vec3 Physics::gravity() { return Current().gravity; }

void Physics::SetGravity(const glm::vec3& gravity) {
  // Checked before anything is stored, so a NaN or an infinity leaves both the setting and the
  // running simulation as they were.
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
    Log::Error("[Physics] SetGravity() - gravity must be finite; ignored");
    return;
  }
  Current().gravity = gravity;
  // Find() makes no world. One made later reads the stored value in its constructor.
  if (detail::PhysicsWorld* world = detail::PhysicsWorld::Find()) world->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() { return Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Current().queriesHitTriggers = hit; }

float Physics::defaultContactOffset() { return detail::kContactOffset; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  CheckLayer(layer1, "IgnoreLayerCollision()");
  CheckLayer(layer2, "IgnoreLayerCollision()");
  // Both rows are written to keep the matrix symmetric, because the pair filter looks at one
  // direction only. For layers 3 and 8, row 3 changes bit 8 and row 8 changes bit 3. With layer1
  // equal to layer2, both references name the same row and the same bit.
  auto& m = Current().matrix;
  const unsigned bit1 = 1u << static_cast<unsigned>(layer1);
  const unsigned bit2 = 1u << static_cast<unsigned>(layer2);
  auto& row1 = m[static_cast<std::size_t>(layer1)];
  auto& row2 = m[static_cast<std::size_t>(layer2)];
  const unsigned before1 = row1;
  const unsigned before2 = row2;
  if (ignore) {
    row1 &= ~bit2;
    row2 &= ~bit1;
  } else {
    row1 |= bit2;
    row2 |= bit1;
  }
  // A call that changes nothing leaves the version alone, since a new version makes the world
  // rebuild its collision objects at the next sync.
  if (row1 != before1 || row2 != before2) ++MatrixVersion();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  CheckLayer(layer1, "GetIgnoreLayerCollision()");
  CheckLayer(layer2, "GetIgnoreLayerCollision()");
  // The shift binds tighter than the &, so this takes bit layer2 of row layer1; a clear bit means
  // the pair is ignored.
  return (Current().matrix[static_cast<std::size_t>(layer1)] >> static_cast<unsigned>(layer2) & 1u) == 0u;
}

void Physics::ResetSettings() {
  Current() = Settings{};
  // Raised even when the matrix already had its defaults, at the price of one rebuild of the
  // world's objects.
  ++MatrixVersion();
  LayerMask::ResetLayerNames();
  if (detail::PhysicsWorld* world = detail::PhysicsWorld::Find()) world->SetGravity(Current().gravity);
}

long long Physics::RebuildCount() {
  const detail::PhysicsWorld* world = detail::PhysicsWorld::Find();
  return world != nullptr ? world->RebuildCount() : 0;
}

// ---- queries ----

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction) {
  detail::PhysicsWorld* world = detail::PhysicsWorld::Find();
  return world != nullptr && world->Raycast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, nullptr);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
  // Cleared first, so that a miss or an absent world leaves no earlier hit behind.
  hitInfo = RaycastHit();
  detail::PhysicsWorld* world = detail::PhysicsWorld::Find();
  return world != nullptr && world->Raycast(origin, direction, maxDistance, layerMask, queryTriggerInteraction, &hitInfo);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, int layerMask,
                                           QueryTriggerInteraction queryTriggerInteraction) {
  detail::PhysicsWorld* world = detail::PhysicsWorld::Find();
  if (world == nullptr) return {};
  return world->OverlapBox(center, halfExtents, orientation, layerMask, queryTriggerInteraction);
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                const glm::quat& orientation, int layerMask,
                                QueryTriggerInteraction queryTriggerInteraction) {
  if (results.empty()) return 0;
  const std::vector<Collider*> all = OverlapBox(center, halfExtents, orientation, layerMask, queryTriggerInteraction);
  // With five colliders found and room for three, the first three are written and 3 is returned.
  // Elements past the returned count keep what they held.
  const std::size_t n = std::min(all.size(), results.size());
  for (std::size_t i = 0; i < n; ++i) results[i] = all[i];
  return static_cast<int>(n);
}

// ---- what callbacks receive ----

GameObject* Collision::gameObject() const { return collider_ != nullptr ? collider_->GetGameObject() : nullptr; }

Transform* Collision::transform() const { return collider_ != nullptr ? collider_->GetTransform() : nullptr; }

ContactPoint Collision::GetContact(int index) const {
  if (index < 0 || index >= contactCount()) {
    throw std::out_of_range("[Collision] GetContact() - index " + std::to_string(index) + " is out of range (" +
                            std::to_string(contactCount()) + " contacts)");
  }
  return contacts_[static_cast<std::size_t>(index)];
}

}  // namespace engine
