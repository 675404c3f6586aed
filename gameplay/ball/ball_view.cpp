/*
 * Dresses the ball and throws up particle bursts where it hits things. ApplySkin and
 * SetFireTrailActive share the applied skin and the fire trail flag, and both draw through
 * ShowLook, so either may be called first. ImpactParticleSpawner filters collisions, takes a burst
 * from a pool and leaves DespawnBurst to return it once it has played.
 */
#include "gameplay/ball/ball_view.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/game/a_game.h"
#include "core/pools/game_object_pools.h"
#include "core/pools/pooled_objects.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

namespace zindle {

void BallView::ApplySkin(BallSkinDefinition* skin) {
  if (skin == nullptr) return;
  if (engine::MeshFilter* filter = MeshFilter.Get()) filter->SetSharedMesh(skin->Mesh.Get());
  // While the fire trail burns the new skin is only remembered; SetFireTrailActive(false) shows
  // its materials later.
  if (_isFireTrailActive) {
    ShowLook(_fireTrailMaterial, _fireTrailBleedColor);
  } else {
    ShowLook(skin->Materials, skin->BleedColor);
  }
  // Set before ResetRotation, which reads the rotation from the applied skin.
  AppliedSkinDefinition = skin;
  ResetRotation();
}

void BallView::ResetRotation() {
  BallSkinDefinition* skin = AppliedSkinDefinition.Get();
  engine::Transform* mesh = BallMeshTransform();
  if (skin == nullptr || mesh == nullptr) return;
  mesh->SetRotation(engine::Euler(skin->ThumbnailRotationOverride));
}

void BallView::SetFireTrailActive(bool active) {
  // Kept even when no skin is applied yet, so a later ApplySkin picks the right look.
  _isFireTrailActive = active;
  if (active) {
    ShowLook(_fireTrailMaterial, _fireTrailBleedColor);
  } else if (BallSkinDefinition* skin = AppliedSkinDefinition.Get()) {
    ShowLook(skin->Materials, skin->BleedColor);
  }
}

void BallView::ShowLook(const std::vector<engine::Ref<engine::Material>>& materials, const glm::vec4& bleedColor) {
  if (engine::MeshRenderer* renderer = MeshRenderer.Get()) {
    std::vector<engine::Material*> shared;
    shared.reserve(materials.size());
    for (const auto& m : materials) shared.push_back(m.Get());
    renderer->SetSharedMaterials(shared);
  }
  if (FlatShadow* shadow = ColorBleed.Get()) shadow->Color = bleedColor;
}

std::shared_ptr<PooledObjects> ImpactParticleSpawner::Pool() {
  if (_poolBackingField) return _poolBackingField;
  GameObjectPools* pools = ZindleGame::SpawnPools();
  if (pools == nullptr) return nullptr;
  // A pool already registered under PoolID is used before a new one is made. A null result is not
  // kept, so the next collision tries again.
  _poolBackingField = pools->GetPool(PoolID);
  if (!_poolBackingField && _prefab != nullptr) {
    _poolBackingField = pools->CreatePool(PoolID, _prefab, _preloadCount, true, nullptr);
  }
  return _poolBackingField;
}

namespace {

// The quaternion turning unit vector a onto unit vector b along the shortest arc.
glm::quat FromToRotation(const glm::vec3& a, const glm::vec3& b) {
  const float lb = glm::length(b);
  if (lb < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 nb = b / lb;
  const float d = glm::dot(a, nb);
  if (d < -0.999999f) {
    // Opposite: half a turn about any axis square to a.
    glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), a);
    // The first cross product vanishes when a lies along the x axis, so another axis is used.
    if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 axis = glm::cross(a, nb);
  // Normalizing (1 + dot, cross) gives the half-angle form without trigonometry. Up onto +x has
  // dot 0 and cross (0, 0, -1), a turn of -90 degrees about z.
  return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

// Runs on the game root: a burst outlives a ball that is switched off meanwhile.
engine::Routine DespawnBurst(engine::Ref<engine::GameObject> burst, std::weak_ptr<PooledObjects> pool) {
  float duration = ImpactParticleSpawner::kDefaultBurstDuration;
  std::vector<engine::Ref<engine::ParticleSystem>> systems;
  if (burst) {
    auto found = burst->GetComponentsInChildren<engine::ParticleSystem>();
    if (!found.empty()) {
      // The default applies only to a burst without particle systems; otherwise the longest of
      // them decides.
      duration = 0.0f;
      for (engine::ParticleSystem* ps : found) {
        duration = std::max(duration, ps->main.duration);
        if (ps->isPlaying()) ps->Stop();
        ps->Play();
        systems.emplace_back(ps);
      }
    }
  }
  float t = 0.0f;
  while (t < duration) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
  }
  for (auto& ps : systems) {
    if (ps) ps->Stop();
  }
  // The pool is held weakly and the burst may be destroyed during the wait, so both are checked
  // again.
  if (auto p = pool.lock(); p && burst) p->Recycle(burst.Get());
}

}  // namespace

void ImpactParticleSpawner::ReactToCollision(const engine::Collision& collision) {
  engine::GameObject* hit = collision.gameObject();
  // The mask has one bit per layer: layer 8 passes if bit 256 is set.
  if (hit == nullptr || (LayerMask.value() & (1 << hit->layer())) == 0) return;
  const glm::vec3 rv = collision.relativeVelocity();
  // Compares squares to save the root: a minimum of 2 rejects squared speeds below 4.
  if (glm::dot(rv, rv) < _minCollisionVelocityToSpawnParticle * _minCollisionVelocityToSpawnParticle) return;
  if (collision.contactCount() == 0) return;
  std::shared_ptr<PooledObjects> pool = Pool();
  if (!pool) return;
  const engine::ContactPoint contact = collision.GetContact(0);
  // Turns the burst's up axis to point away along the surface normal.
  const glm::quat rotation = FromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), contact.normal());
  engine::GameObject* burst = pool->TakeOut(nullptr, contact.point(), rotation);
  if (burst == nullptr) return;
  AGame* root = AGame::Instance();
  if (root == nullptr || !root->IsActiveAndEnabled()) {
    // No root to wait on: give it back at once rather than leak it out of the pool.
    pool->Recycle(burst);
    return;
  }
  root->StartCoroutine(DespawnBurst(engine::Ref<engine::GameObject>(burst), pool));
}

}  // namespace zindle
