#pragma once
// The ball of every stage: kicks along a frozen copy of the aimed curve, turns into a physics body
// at the curve's end or at the first contact, may be steered by bounce markers, scores in the
// current stage's goal trigger, and decides the miss and the shot result.

#include <limits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/variables/variables.h"
#include "gameplay/ball/ball_view.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_final_stage_reached.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/levels/stage.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "gameplay/shot/shot_curve.h"
#include "gameplay/shot/shot_curve_variable.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/routine.h"
#include "platform/physics/rigidbody.h"

namespace zindle {

class BounceChainHelper;

class BallController : public AEventListenerBehaviour<EventResetStage, EventLevelRestarted> {
 public:
  // The miss watch gives up this long after the shot's finish time even while the ball still
  // heads for the goal (a ball resting against the goal's side would keep it open for ever).
  static constexpr float kMissCheckGrace = 5.0f;
  static constexpr float kMissWait = 1.33f;

  engine::Ref<BoolVariable> IsShotInProgress;
  engine::Ref<FloatVariable> ShotTimeout;
  engine::Ref<ShotCurveVariable> CurrentShotCurve;
  engine::Ref<engine::Rigidbody> _rigidbody;
  std::vector<engine::Ref<engine::GameObject>> _fireTrail;
  // Cleared on every reset, so nothing of the last shot is left drawn behind the ball.
  std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
  std::vector<engine::Ref<engine::ParticleSystem>> _particleSystems;
  engine::Ref<BallView> _ballView;
  float ShotDelay = 1.0f;
  float ShotSpeed = 21.0f;
  float FireTrailMassMultiplier = 20.0f;
  bool AllowBounceHelpers = true;
  ImpactParticleSpawner _impactParticles;
  engine::Ref<IntVariable> _currentStageIndex;
  engine::Ref<StageVariable> _currentStage;

  // Starts a shot; its miss and result report the stage and indices of the last aim result.
  void Shoot();
  void ResetState();
  void SetFireTrailActive(bool active);
  Stage* CurrentStage() const;

  // State, for tools and tests.
  bool ShotSucceeded() const { return _shotSucceeded; }
  bool MissDetected() const { return _missDetected; }
  float CurrentTweenParam() const { return _currentTweenParam; }
  const glm::vec3& LastVelocity() const { return _lastVelocity; }
  bool IsOnCurve() const { return _flight == Flight::OnCurve; }
  bool IsTimeoutRunning() const { return _shotTimeoutCoroutine.IsRunning(); }
  float CachedSpeedPreCollision() const { return _cachedSpeedPreCollision; }

  float GetDistanceToGoal() const;
  bool IsGoingTowardsGoal() const;
  bool IsLikelyToReachGoal(float remaining) const;
  static float GetDistanceBallCanStillTravel(float speed, float drag, float t);
  static glm::vec3 GetRandomTargetRotation();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

  using AEventListenerBehaviour<EventResetStage, EventLevelRestarted>::OnEventTriggered;
  void OnEventTriggered(EventResetStage& evt) override;
  void OnEventTriggered(EventLevelRestarted& evt) override;

  void OnAimResult(EventAimResult& evt);
  void OnFinalStageReached(EventFinalStageReached& evt);
  void OnGoalScoredWhileFireTrail(EventGoalScored& evt);

 private:
  enum class Flight { Idle, Delay, OnCurve };

  void ActivatePhysics();
  void StopFlight();
  void UpdateVelocity(float dt);
  void RunTimeoutCoroutine(float shotTimeout, float shotDelay);
  engine::Routine TimeoutCoroutine(float shotTimeout, float shotDelay);
  void OnMiss();
  void OnShotResult();
  bool TryGetBounceHelper(const engine::Collision& collision, std::vector<BounceChainHelper*>& helpers) const;

  // The flight along the curve runs in the physics step: the delay, then the parameter from 0 to 1.
  Flight _flight = Flight::Idle;
  float _flightTimer = 0.0f;
  float _flightDuration = 0.0f;
  ShotCurve _shotCurve;
  glm::vec3 _spinTarget{0.0f};
  glm::quat _spinStart{1.0f, 0.0f, 0.0f, 0.0f};

  float _currentTweenParam = 0.0f;
  glm::vec3 _lastVelocity{0.0f};
  glm::vec3 _lastPos{0.0f};
  bool _shotSucceeded = false;
  engine::Coroutine _shotTimeoutCoroutine;
  float _defaultMass = 1.0f;
  bool _missDetected = false;
  float _cachedSpeedPreCollision = 0.0f;
  int _velocityLastCachedForFrame = -1;
  glm::vec3 _impactPosition{0.0f};
  glm::vec3 _debugExpectedVelocity{0.0f};
  float _debugAngle = 0.0f;
  glm::vec2 _debugIntendedDirectionNormalized{0.0f};
  glm::vec3 _debugAdjustedVelocity{0.0f};
  bool _fireTrailGoalHandlerRegistered = false;
  // Carried by the aim result that kicked the shot, so a level or stage change during the flight
  // cannot move the miss and the result to another stage.
  engine::Ref<Stage> _shotStage;
  int _shotLevelIndex = 0;
  int _shotStageIndex = 0;
};

}  // namespace zindle
