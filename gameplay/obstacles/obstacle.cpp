/*
 * Switches obstacles between animation and physics, and answers hits with state changes, signals
 * and sounds. Start saves the initial pose and then applies _drivenBy; a hit may move the obstacle
 * to physics, and RestoreSavedState brings pose and state back. ApplyPhysicsState is the single
 * place that changes the state, the bodies and the animator together. Hydrants hook into the same
 * path through OnFirstCollision. The stage clock and shot flag come from the level manager, and
 * without one no hit sounds play.
 */
#include "gameplay/obstacles/obstacle.h"

#include <glm/geometric.hpp>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/events/event_npc_knocked_down.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/obstacles/ball_link.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/particle_system.h"
#include "platform/engine/time.h"
#include "platform/physics/physics.h"

namespace zindle {

std::optional<int> Obstacle::_groundLayerMask;

namespace {
const bool kObstacleReset =
    DomainReloadHandler::RegisterClearOnReload("Obstacle::_groundLayerMask", [] { Obstacle::ResetClassState(); });

bool ShotInProgress() {
  LevelManager* manager = LevelManager::Instance();
  if (manager == nullptr) return false;
  BoolVariable* shot = manager->IsShotInProgress();
  return shot != nullptr && shot->Value();
}

// Scaled seconds since the current stage was set up; negative before any stage.
float SecondsSinceStageStart() {
  LevelManager* manager = LevelManager::Instance();
  if (manager == nullptr) return -1.0f;
  return engine::Time::time() - manager->StageStartTime();
}

bool CarriesBall(const engine::Collision& collision) { return detail::IsBallBody(collision.rigidbody()); }
}  // namespace

Obstacle::Obstacle() { (void)kObstacleReset; }

void Obstacle::ResetClassState() { _groundLayerMask.reset(); }

// Looked up by name on first use and kept until ResetClassState; the value is a layer index,
// compared directly with an object's layer.
int Obstacle::GroundLayer() {
  if (!_groundLayerMask) _groundLayerMask = engine::LayerMask::NameToLayer("Ground");
  return *_groundLayerMask;
}

bool Obstacle::IsGround(const engine::GameObject* object) {
  return object != nullptr && object->layer() == GroundLayer();
}

void Obstacle::Start() {
  // Saving comes first because ApplyPhysicsState may turn root motion off, and SaveCurrentState
  // has to read the animator's initial setting.
  SaveCurrentState();
  ApplyPhysicsState(_drivenBy);
}

void Obstacle::SaveCurrentState() {
  AResettableBehaviour::SaveCurrentState();
  SaveChildTransforms(_resetLayers.value());
  if (engine::Animator* animator = _animator.Get()) _hasRootMotion = animator->applyRootMotion();
}

void Obstacle::RestoreSavedState() {
  AResettableBehaviour::RestoreSavedState();
  RestoreChildTransforms();
  // A body that fell keeps its speed through a teleport; the restored obstacle must stand still.
  for (auto& ref : _rigidbodies) {
    engine::Rigidbody* body = ref.Get();
    if (body == nullptr) continue;
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
  ApplyPhysicsState(_drivenBy);
}

void Obstacle::ApplyPhysicsState(ObstaclePhysicsState state) {
  _currentPhysicsState = state;
  // Undefined counts as not animated: the bodies become non-kinematic and the animator is
  // disabled, just as for Physics.
  const bool animated = state == ObstaclePhysicsState::AnimationOrKinematic;
  for (auto& ref : _rigidbodies) {
    if (engine::Rigidbody* body = ref.Get()) body->SetIsKinematic(animated);
  }
  if (engine::Animator* animator = _animator.Get()) {
    animator->SetEnabled(animated);
    if (_hasRootMotion) animator->SetApplyRootMotion(animated);
  }
  // Start and RestoreSavedState pass _drivenBy, which for such a figure is AnimationOrKinematic,
  // so neither raises the event.
  if (state == ObstaclePhysicsState::Physics && _isNPC && _drivenBy == ObstaclePhysicsState::AnimationOrKinematic &&
      ShotInProgress()) {
    if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
      bus->Trigger(EventNPCKnockedDown{});
    }
  }
}

void Obstacle::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject();
  const bool ground = IsGround(other);
  const bool ball = !ground && CarriesBall(collision);

  if (other != nullptr) {
    // Without this exit, two bricks of one wall touching each other could knock the wall over.
    if (auto* relay = other->GetComponent<RelayCollisions>(); relay != nullptr && relay->Target() == this) return;
  }

  if (!ground && _currentPhysicsState == ObstaclePhysicsState::AnimationOrKinematic) {
    engine::Rigidbody* otherBody = collision.rigidbody();
    // An object tagged "Car" counts as non-kinematic even if its body is kinematic or absent.
    const bool nonKinematic = (otherBody != nullptr && !otherBody->isKinematic()) ||
                              (other != nullptr && other->CompareTag("Car"));
    if (_enablePhysicsOnCollisionWithAnything || (_enablePhysicsOnCollisionWithBall && ball) ||
        (_enablePhysicsOnCollisionWithNonKinematic && nonKinematic)) {
      ApplyPhysicsState(ObstaclePhysicsState::Physics);
    }
    // Runs after the possible switch, so an override finds the bodies already under physics. If no
    // flag allowed the switch, the obstacle stays animated and the next hit comes through here
    // again.
    OnFirstCollision(collision);
    _signalOnCollision.Emit(collision);
  }

  // Ground hits get this far too and can play the impact sound. Without a level manager the
  // elapsed time is -1, which also ends here.
  if (SecondsSinceStageStart() <= kStageStartSoundGrace) return;
  const glm::vec3 relative = collision.relativeVelocity();
  // Compares squares to avoid a root: a relative velocity of (3, 0, 0) gives 9 and stays silent,
  // (3, 2, 0) gives 13 and sounds.
  if (glm::dot(relative, relative) < kMinSoundRelativeSpeedSqr) return;
  const glm::vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point() : GetTransform()->position();
  if (ball) {
    if (PlaySoundOnBallHit) PlayCollisionSound(BallHitSoundGroup, point);
  } else if (PlaySoundOnImpact) {
    PlayCollisionSound(ImpactSoundGroup, point);
  }
}

void Obstacle::PlayCollisionSound(const std::string& soundGroup, const glm::vec3& position) {
  const float now = engine::Time::time();
  // Ball and impact sounds share this timer, so either one holds back the other.
  if (now - _lastTimeHitSoundFired < MinHitSoundInterval) return;
  engine::SoundRequest request;
  request.volume = 1.0f;
  request.pitch = 1.0f;
  engine::AudioMixer::Shared().PlayAt(soundGroup, position, request);
  _lastTimeHitSoundFired = now;
}

void Obstacle::Reset() {
  _animator = GetComponent<engine::Animator>();
  _rigidbodies.clear();
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) _rigidbodies.emplace_back(body);
}

void HydrantObstacle::OnFirstCollision(const engine::Collision& collision) {
  // Water that is already playing is left to run on rather than started again.
  if (engine::ParticleSystem* water = WaterParticles.Get(); water != nullptr && !water->isPlaying()) water->Play(true);
  for (auto& ref : _rigidbodies) {
    engine::Rigidbody* body = ref.Get();
    if (body == nullptr) continue;
    body->SetVelocity(collision.relativeVelocity());
    // The velocity is overwritten first, so the upward impulse adds to it; an impulse of 20 on a
    // mass of 4 adds 5 to the vertical speed.
    body->AddForce(glm::vec3(0.0f, VerticalForceOnBreak, 0.0f), engine::ForceMode::Impulse);
  }
}

void HydrantObstacle::RestoreSavedState() {
  Obstacle::RestoreSavedState();
  if (engine::ParticleSystem* water = WaterParticles.Get()) {
    // Stop ends the emission; Clear removes the drops still in the air, which would otherwise
    // linger into the restored stage.
    water->Stop(true);
    water->Clear(true);
  }
}

}  // namespace zindle
