#pragma once
// The ball's look: the chosen skin's mesh, materials and shadow tint, the fire-trail look that
// stands over the skin on a level's last stage, and the pooled impact bursts.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "gameplay/effects/flat_shadow.h"
#include "gameplay/skins/a_skin_view.h"
#include "gameplay/skins/skin_definition.h"
#include "platform/engine/component.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/mesh.h"
#include "platform/engine/rendering/renderer.h"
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

// The ball skin view: the skins manager's active ball skin reaches it through a PlayerSkinView,
// which calls ApplySkin whenever that skin changes.
class BallView : public ASkinView<BallSkinDefinition> {
 public:
  engine::Ref<engine::MeshFilter> MeshFilter;
  // The spinning mesh; its transform is BallMeshTransform.
  engine::Ref<engine::MeshRenderer> MeshRenderer;
  // The blob shadow under the ball, tinted with the skin's bleed colour.
  engine::Ref<FlatShadow> ColorBleed;
  // The skin last applied; null before the first.
  engine::Ref<BallSkinDefinition> AppliedSkinDefinition;
  std::vector<engine::Ref<engine::Material>> _fireTrailMaterial;
  glm::vec4 _fireTrailBleedColor{1.0f, 0.5f, 0.0f, 1.0f};

  using ASkinView<BallSkinDefinition>::ApplySkin;
  void ApplySkin(BallSkinDefinition* skinDefinition) override;
  void ResetRotation();
  void SetFireTrailActive(bool active);
  bool IsFireTrailActive() const { return _isFireTrailActive; }
  engine::Transform* BallMeshTransform() const {
    engine::MeshRenderer* renderer = MeshRenderer.Get();
    return renderer == nullptr ? nullptr : renderer->GetTransform();
  }

 private:
  void ShowLook(const std::vector<engine::Ref<engine::Material>>& materials, const glm::vec4& bleedColor);

  bool _isFireTrailActive = false;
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
