#pragma once
// The ball's look: the chosen skin's mesh, materials and shadow tint, the fire-trail look that
// stands over the skin on a level's last stage, and the pooled impact bursts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/physics/collision.h"
#include "platform/physics/layer_mask.h"

namespace engine {
class Template;
class GameObject;
}  // namespace engine

namespace zindle {

class PooledObjects;

// What the ball view reads of a ball skin; the skin definition hands this over.
struct BallSkinLook {
  std::string Mesh;
  std::vector<std::string> Materials;
  glm::vec4 BleedColor{1.0f};
  glm::vec3 ThumbnailRotationOverride{0.0f};
};

class BallView : public engine::Behaviour {
 public:
  // The spinning mesh; its transform is BallMeshTransform.
  engine::Ref<engine::Transform> MeshRenderer;
  std::optional<BallSkinLook> AppliedSkinDefinition;
  std::vector<std::string> _fireTrailMaterial;
  glm::vec4 _fireTrailBleedColor{1.0f, 0.5f, 0.0f, 1.0f};

  void ApplySkin(const BallSkinLook& skin);
  void ResetRotation();
  void SetFireTrailActive(bool active);
  bool IsFireTrailActive() const { return _isFireTrailActive; }
  engine::Transform* BallMeshTransform() const { return MeshRenderer.Get(); }

  // What is shown now.
  const std::string& CurrentMesh() const { return _mesh; }
  const std::vector<std::string>& SharedMaterials() const { return _materials; }
  const glm::vec4& ShadowColor() const { return _shadowColor; }

 private:
  bool _isFireTrailActive = false;
  std::string _mesh;
  std::vector<std::string> _materials;
  glm::vec4 _shadowColor{1.0f};
};

// Owned by the ball: a pooled burst at the first contact point of every hard enough contact.
class ImpactParticleSpawner {
 public:
  static constexpr const char* PoolID = "ImpactParticles";
  static constexpr float kDefaultBurstDuration = 2.0f;

  const engine::Template* _prefab = nullptr;
  int _preloadCount = 10;
  float _minCollisionVelocityToSpawnParticle = 0.0f;
  engine::LayerMask LayerMask = engine::LayerMask(-1);

  std::shared_ptr<PooledObjects> Pool();
  void ReactToCollision(const engine::Collision& collision);

 private:
  std::shared_ptr<PooledObjects> _poolBackingField;
};

}  // namespace zindle
