#pragma once
// An obstacle of a stage: a wall, box, barrel, parked car or standing figure. It starts in its
// editor state (_drivenBy): animated, its bodies kinematic, or under physics. A qualifying hit
// turns an animated obstacle over to physics so that it falls; every stage reset puts its
// transforms back as they were before the first frame and returns it to _drivenBy.
//
// Hits: a contact of the obstacle's own colliders, or of its parts through RelayCollisions. Hits
// by the "Ground" layer never switch the state nor reach SignalOnCollision; hits by the
// obstacle's own relayed parts are ignored altogether. Sounds play on hits at least 0.1 s apart
// and never within 0.5 s of the stage start.
//
// A figure (_isNPC) that started animated raises EventNPCKnockedDown when it goes over to physics
// during a shot.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "gameplay/levels/a_resettable_behaviour.h"
#include "platform/engine/object.h"
#include "platform/physics/layer_mask.h"
#include "platform/signals/signal.h"

namespace engine {
class Animator;
class Collision;
class GameObject;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace zindle {

enum class ObstaclePhysicsState : int {
  Undefined = 0,
  Physics = 1,
  AnimationOrKinematic = 2,
};

class Obstacle : public AResettableBehaviour {
 public:
  static constexpr float MinHitSoundInterval = 0.1f;
  // No hit sound this soon after a stage start (scaled seconds).
  static constexpr float kStageStartSoundGrace = 0.5f;
  // Squared relative speed a contact needs for a sound.
  static constexpr float kMinSoundRelativeSpeedSqr = 10.0f;

  Obstacle();

  // ---- editor data ----
  ObstaclePhysicsState _drivenBy = ObstaclePhysicsState::Undefined;
  engine::Ref<engine::Animator> _animator;
  bool _isNPC = false;
  bool _enablePhysicsOnCollisionWithAnything = true;
  bool _enablePhysicsOnCollisionWithNonKinematic = false;
  bool _enablePhysicsOnCollisionWithBall = true;
  std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
  engine::Ref<engine::Transform> _rootToReset;
  engine::LayerMask _resetLayers{~0};
  bool PlaySoundOnBallHit = true;
  std::string BallHitSoundGroup = "Ball_Hit";
  bool PlaySoundOnImpact = true;
  std::string ImpactSoundGroup = "Impact_Default";

  // Dispatched with each hit that reaches an animated obstacle (emote reactions listen).
  engine::Signal<const engine::Collision&>& SignalOnCollision() { return _signalOnCollision; }

  engine::Transform* TransformToReset() const override { return _rootToReset.Get(); }
  void Start() override;
  void SaveCurrentState() override;
  void RestoreSavedState() override;

  void ApplyPhysicsState(ObstaclePhysicsState state);
  ObstaclePhysicsState CurrentPhysicsState() const { return _currentPhysicsState; }
  bool HasRootMotion() const { return _hasRootMotion; }

  void OnCollisionEnter(const engine::Collision& collision) override;

  // The object's layer is the layer named "Ground".
  static bool IsGround(const engine::GameObject* object);
  void PlayCollisionSound(const std::string& soundGroup, const glm::vec3& position);

  // What the editor's reset fills in: the animator of this object and every body below it.
  void Reset();

  // Forgets the looked-up "Ground" layer number (the reload reset runs it).
  static void ResetClassState();

 protected:
  // Each hit that reaches an animated obstacle, before SignalOnCollision.
  virtual void OnFirstCollision(const engine::Collision& collision) { (void)collision; }

  ObstaclePhysicsState _currentPhysicsState = ObstaclePhysicsState::Undefined;
  bool _hasRootMotion = false;
  float _lastTimeHitSoundFired = 0.0f;

 private:
  static int GroundLayer();

  engine::Signal<const engine::Collision&> _signalOnCollision;
  static std::optional<int> _groundLayerMask;
};

// A hydrant: a hit sprays water and throws its parts up.
class HydrantObstacle : public Obstacle {
 public:
  // ---- editor data ----
  engine::Ref<engine::ParticleSystem> WaterParticles;
  float VerticalForceOnBreak = 0.0f;

  void RestoreSavedState() override;

 protected:
  void OnFirstCollision(const engine::Collision& collision) override;
};

}  // namespace zindle
