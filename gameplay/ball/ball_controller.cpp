/*
 * Carries one shot from the aim result to its verdict. OnAimResult stores the stage and indices
 * and calls Shoot, which makes the body kinematic, copies the curve and starts both the flight and
 * the timeout coroutine. FixedUpdate moves the ball until the curve ends or OnCollisionEnter cuts
 * it short; ActivatePhysics then hands the last measured velocity to the body. OnTriggerEnter
 * marks a goal while the coroutine watches for a miss, and _shotSucceeded and _missDetected shut
 * each other out. This class clears IsShotInProgress only in ResetState, and while it is set new
 * aim results are ignored.
 */
#include "gameplay/ball/ball_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/ball/goal.h"
#include "gameplay/camera/relay_collisions.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_shot_interrupted.h"
#include "gameplay/events/event_shot_result.h"
#include "gameplay/events/event_shot_triggered.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/campaign_data_so.h"
#include "gameplay/save/save_data.h"
#include "gameplay/sound/sound_model.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace zindle {

namespace {

// Drops the height: bounce steering and goal distance are judged on the ground plane.
glm::vec2 XZ(const glm::vec3& v) { return {v.x, v.z}; }

// Unsigned angle in degrees, 0 for a zero vector (as the engine's vector angle has it).
float AngleBetween(const glm::vec2& a, const glm::vec2& b) {
  const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  const float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

glm::vec2 Normalized(const glm::vec2& v) {
  // A vector too short to have a direction becomes zero instead of being divided by almost
  // nothing.
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec2(0.0f);
}

glm::vec3 Normalized(const glm::vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

Stage* BallController::CurrentStage() const { return _currentStage ? _currentStage->Value().Get() : nullptr; }

void BallController::Awake() {
  // The body on the ball's own object unless the scene names another.
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
  // Must be read before SetFireTrailActive, which writes _defaultMass back to the body; otherwise
  // the field's initial 1 would replace the body's own mass.
  if (_rigidbody) _defaultMass = _rigidbody->mass();
  SetFireTrailActive(false);
}

void BallController::OnEnable() {
  AEventListenerBehaviour::OnEnable();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register<EventAimResult>(EventHandler<EventAimResult>::Bind<&BallController::OnAimResult>(this),
                                  HandlerPriority::Normal, false);
    bus->Register<EventFinalStageReached>(
        EventHandler<EventFinalStageReached>::Bind<&BallController::OnFinalStageReached>(this),
        HandlerPriority::Normal, false);
  }
  // Start measuring from here, so the first physics step does not take a move made while disabled
  // for speed.
  _lastPos = GetTransform()->position();
  _lastVelocity = glm::vec3(0.0f);
}

void BallController::OnDisable() {
  AEventListenerBehaviour::OnDisable();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Unregister<EventAimResult>(EventHandler<EventAimResult>::Bind<&BallController::OnAimResult>(this));
    bus->Unregister<EventFinalStageReached>(
        EventHandler<EventFinalStageReached>::Bind<&BallController::OnFinalStageReached>(this));
    if (_fireTrailGoalHandlerRegistered) {
      bus->Unregister<EventGoalScored>(
          EventHandler<EventGoalScored>::Bind<&BallController::OnGoalScoredWhileFireTrail>(this));
    }
  }
  // Cleared even when the bus is already gone, since there is then nothing left to unregister
  // from.
  _fireTrailGoalHandlerRegistered = false;
  // The flight belongs to the controller: a disabled ball flies no further.
  StopFlight();
}

void BallController::SetFireTrailActive(bool active) {
  for (auto& obj : _fireTrail) {
    if (obj) obj->SetActive(active);
  }
  // Computed from the stored default and not from the current mass, so repeated calls do not
  // compound: with a default of 1 and a multiplier of 20 the mass is 20 however often the trail is
  // switched on.
  if (_rigidbody) _rigidbody->SetMass(active ? FireTrailMassMultiplier * _defaultMass : _defaultMass);
  if (_ballView) _ballView->SetFireTrailActive(active);
}

void BallController::OnFinalStageReached(EventFinalStageReached&) {
  SetFireTrailActive(true);
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  auto handler = EventHandler<EventGoalScored>::Bind<&BallController::OnGoalScoredWhileFireTrail>(this);
  // One pending handler, however often the last stage is announced.
  bus->Unregister<EventGoalScored>(handler);
  bus->Register<EventGoalScored>(handler, HandlerPriority::Normal, true);
  _fireTrailGoalHandlerRegistered = true;
}

void BallController::OnGoalScoredWhileFireTrail(EventGoalScored&) {
  _fireTrailGoalHandlerRegistered = false;
  SetFireTrailActive(false);
}

void BallController::OnEventTriggered(EventResetStage&) { ResetState(); }

void BallController::OnEventTriggered(EventLevelRestarted&) { SetFireTrailActive(false); }

void BallController::OnAimResult(EventAimResult& evt) {
  if (evt.Canceled) return;
  // A second aim result during a shot must not overwrite the stage and indices that the running
  // shot will report.
  if (IsShotInProgress && IsShotInProgress->Value()) return;
  _shotStage = evt.Stage;
  _shotLevelIndex = evt.LevelIndex;
  _shotStageIndex = evt.StageIndex;
  Shoot();
}

// Each axis gets its own factor on one shared angle, so an axis turns between 180 (0.5 * 360) and
// 1440 (2 * 720) degrees over the flight.
glm::vec3 BallController::GetRandomTargetRotation() {
  const float angle = engine::Random::Range(360.0f, 720.0f);
  const float fx = engine::Random::Range(0.5f, 2.0f);
  const float fy = engine::Random::Range(0.5f, 2.0f);
  const float fz = engine::Random::Range(0.5f, 2.0f);
  return {fx * angle, fy * angle, fz * angle};
}

void BallController::Shoot() {
  StopFlight();
  if (IsShotInProgress) IsShotInProgress->SetValue(true);
  _missDetected = false;
  _shotSucceeded = false;
  // Kinematic while on the curve, so that FixedUpdate alone places the ball.
  if (_rigidbody) _rigidbody->SetIsKinematic(true);
  _currentTweenParam = 0.0f;
  if (EventAggregator* bus = ZindleGame::EventAggregator()) bus->Trigger(EventShotTriggered{});

  // A frozen copy: aiming on during the flight changes nothing.
  _shotCurve = (CurrentShotCurve && CurrentShotCurve->Curve() != nullptr) ? ShotCurve(*CurrentShotCurve->Curve())
                                                                           : ShotCurve();
  // The length over the speed gives the seconds on the curve: 42 units at speed 21 take 2 seconds.
  // A speed of zero gives 0, which FixedUpdate treats as an instant finish.
  _flightDuration = ShotSpeed > 0.0f ? _shotCurve.Length() / ShotSpeed : 0.0f;
  _spinTarget = GetRandomTargetRotation();
  _flight = Flight::Delay;
  _flightTimer = 0.0f;

  // The coroutine counts the same delay as the flight, so the timeout proper starts when the ball
  // leaves. It replaces the coroutine of an earlier shot.
  RunTimeoutCoroutine(ShotTimeout ? ShotTimeout->Value() : 0.0f, ShotDelay);
}

void BallController::StopFlight() {
  _flight = Flight::Idle;
  _flightTimer = 0.0f;
}

void BallController::FixedUpdate() {
  // A physics step is always one fixed step long; the time scale only changes how many run.
  const float dt = engine::Time::fixedDeltaTime();
  bool completed = false;
  bool justLeft = false;
  if (_flight == Flight::Delay) {
    _flightTimer += dt;
    if (_flightTimer >= ShotDelay) {
      // The part of this step past the delay already counts on the curve.
      _flight = Flight::OnCurve;
      // With a delay of 1.0 and a timer that has reached 1.2, the ball starts 0.2 seconds into the
      // curve.
      _flightTimer -= ShotDelay;
      justLeft = true;
      engine::AudioMixer::Shared().PlayAt(SoundModel::Ball_Kick, GetTransform()->position());
      if (_ballView && _ballView->BallMeshTransform()) _spinStart = _ballView->BallMeshTransform()->rotation();
    }
  }
  if (_flight == Flight::OnCurve) {
    // On the step that ends the delay the timer already holds this step's share, and adding dt
    // again would count it twice.
    if (!justLeft) _flightTimer += dt;
    const float t = _flightDuration > 0.0f ? std::min(_flightTimer / _flightDuration, 1.0f) : 1.0f;
    _currentTweenParam = t;
    GetTransform()->SetPosition(_shotCurve.Evaluate(t));
    if (_ballView && _ballView->BallMeshTransform()) {
      // Linear in the angles, so the spin may turn beyond a full circle.
      _ballView->BallMeshTransform()->SetRotation(engine::Euler(_spinTarget * t) * _spinStart);
    }
    if (t >= 1.0f) completed = true;
  }
  // Comes after the move and before the hand-over below, so ActivatePhysics passes on the speed of
  // the last stretch of the curve.
  if (dt > 0.0f) UpdateVelocity(dt);
  if (completed) {
    StopFlight();
    ActivatePhysics();
  }
}

void BallController::UpdateVelocity(float dt) {
  const glm::vec3 pos = GetTransform()->position();
  const glm::vec3 v = (pos - _lastPos) / dt;
  // Compares the squared speed, so the limit is about 0.22 units per second. Below it the previous
  // velocity is kept, and a ball that has barely moved in its last step still leaves the curve
  // with its flight speed.
  if (glm::dot(v, v) > 0.05f) {
    _lastVelocity = v;
    if (_rigidbody && _rigidbody->isKinematic()) _rigidbody->SetVelocity(v);
  }
  _lastPos = pos;
}

void BallController::ActivatePhysics() {
  if (!_rigidbody) return;
  _rigidbody->SetIsKinematic(false);
  _rigidbody->SetVelocity(_lastVelocity);
}

void BallController::OnCollisionEnter(const engine::Collision& collision) {
  // A kinematic body means the ball is still under script control, so the first contact ends the
  // flight early and physics takes over.
  if (_rigidbody && _rigidbody->isKinematic()) {
    StopFlight();
    if (EventAggregator* bus = ZindleGame::EventAggregator()) bus->Trigger(EventShotInterrupted{});
    ActivatePhysics();
  }
  _impactParticles.ReactToCollision(collision);
  std::vector<BounceChainHelper*> helpers;
  const int frame = engine::Time::frameCount();
  // Only the first marker contact of a frame is cached, so a second contact in that frame cannot
  // replace the speed. This comes after ActivatePhysics, so a ball just taken off the curve
  // already has its flight velocity.
  if (frame != _velocityLastCachedForFrame && TryGetBounceHelper(collision, helpers)) {
    _cachedSpeedPreCollision = _rigidbody ? glm::length(_rigidbody->velocity()) : 0.0f;
    _velocityLastCachedForFrame = frame;
  }
}

bool BallController::TryGetBounceHelper(const engine::Collision& collision,
                                        std::vector<BounceChainHelper*>& helpers) const {
  helpers.clear();
  engine::GameObject* hit = collision.gameObject();
  if (hit == nullptr) return false;
  helpers = hit->GetComponents<BounceChainHelper>();
  // Markers on the object itself win; the relay's target is asked only when there are none.
  if (helpers.empty()) {
    if (auto* relay = hit->GetComponent<RelayCollisions>(); relay != nullptr && relay->Target() != nullptr) {
      helpers = relay->Target()->GetComponents<BounceChainHelper>();
    }
  }
  // Lowest Priority first. OnCollisionExit applies markers in this order and each accepted one
  // overwrites the velocity, so the highest Priority has the last word. Equal priorities keep
  // their component order.
  std::stable_sort(helpers.begin(), helpers.end(),
                   [](const BounceChainHelper* a, const BounceChainHelper* b) { return a->Priority < b->Priority; });
  return !helpers.empty();
}

void BallController::OnCollisionExit(const engine::Collision& collision) {
  // Once the shot is decided the ball bounces unaided.
  if (_shotSucceeded || _missDetected || !AllowBounceHelpers || !_rigidbody) return;
  std::vector<BounceChainHelper*> helpers;
  if (!TryGetBounceHelper(collision, helpers)) return;
  const glm::vec3 ballPos = GetTransform()->position();
  for (BounceChainHelper* marker : helpers) {
    engine::Transform* towards = marker->BounceTowards.Get();
    if (towards == nullptr || !towards->GetGameObject()->activeInHierarchy()) continue;
    const glm::vec2 desired = XZ(towards->position() - ballPos);
    // The flat line from the marker to the ball, showing on which side of the marker the ball is
    // leaving. Unless the marker overrides the check, it must roughly agree with the way to the
    // target.
    const glm::vec2 incoming = XZ(ballPos - marker->GetTransform()->position());
    if (AngleBetween(incoming, desired) > BounceChainHelper::IncomingAngleTolerance && !marker->OverrideAngleTolerance) {
      continue;
    }
    const glm::vec3 v = _rigidbody->velocity();
    const glm::vec2 h = XZ(v);
    const glm::vec2 n = Normalized(desired);
    // The debug values are stored before the angle test, so they also describe a bounce that the
    // test turns down.
    _impactPosition = ballPos;
    _debugExpectedVelocity = v;
    _debugIntendedDirectionNormalized = n;
    _debugAngle = AngleBetween(h, desired);
    if (_debugAngle > marker->GetAngleTolerance()) continue;
    const float hl = glm::length(h);
    // Turns the flat velocity towards the target, keeping its length and the vertical part. The
    // next line rescales the whole to the speed cached on contact. With v = (3, 2, 4), a target
    // along +z and a cached speed of 8, w is (0, 2, 5) and then about (0, 2.97, 7.43).
    glm::vec3 w(hl * n.x, v.y, hl * n.y);
    w = Normalized(w) * _cachedSpeedPreCollision;
    const float g = glm::length(XZ(w));
    const float dist = GetDistanceToGoal();
    // Short of the goal the ball gets a fixed rise of 1 and a flat speed of at least 10; the
    // example above ends as (0, 1, 10). An unknown goal counts as infinitely far and so takes this
    // branch too, while a ball whose bounds touch the goal's keeps w as it is.
    if (g > 0.0f && dist > 0.0f) {
      w.y = 1.0f;
      if (g < 10.0f) {
        w.x *= 10.0f / g;
        w.z *= 10.0f / g;
      }
    }
    _debugAdjustedVelocity = w;
    _rigidbody->SetVelocity(w);
  }
}

// The flat gap between the bounds of the ball and of the goal trigger, 0 when they meet. With the
// goal box starting at x = 3 and the ball's bounds ending at x = 0.5, it is 2.5. Infinity stands
// for no goal, which no travel estimate can exceed.
float BallController::GetDistanceToGoal() const {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  Stage* stage = CurrentStage();
  if (stage == nullptr) return kInf;
  Goal* goal = stage->GetGoal();
  if (goal == nullptr || !goal->GoalTrigger || !_rigidbody) return kInf;
  const glm::vec3 p = goal->GoalTrigger->bounds().ClosestPoint(GetTransform()->position());
  const glm::vec3 q = _rigidbody->bounds().ClosestPoint(p);
  return glm::length(XZ(q) - XZ(p));
}

float BallController::GetDistanceBallCanStillTravel(float speed, float drag, float t) {
  // Treats drag as a constant deceleration: speed 10, drag 0.5 and 2 seconds give 20 - 1 = 19
  // units.
  return -0.5f * drag * t * t + speed * t;
}

// After the finish time remaining is negative and so is the estimate, which makes this false; from
// then on only IsGoingTowardsGoal can keep the miss watch open.
bool BallController::IsLikelyToReachGoal(float remaining) const {
  if (!_rigidbody) return false;
  const float speed = glm::length(_rigidbody->velocity());
  return GetDistanceBallCanStillTravel(speed, _rigidbody->drag(), remaining) > GetDistanceToGoal();
}

bool BallController::IsGoingTowardsGoal() const {
  Stage* stage = CurrentStage();
  if (stage == nullptr || !_rigidbody) return false;
  Goal* goal = stage->GetGoal();
  if (goal == nullptr || !goal->GoalTrigger || _rigidbody->IsSleeping()) return false;
  const glm::vec3 v = _rigidbody->velocity();
  if (glm::dot(v, v) <= 0.0f) return false;
  engine::RaycastHit hit;
  // Every layer except number 2. The query has to include triggers, because the goal area is one.
  const int mask = ~(1 << 2);
  if (!engine::Physics::Raycast(GetTransform()->position(), Normalized(v), hit, 3.0f, mask,
                                engine::QueryTriggerInteraction::Collide)) {
    return false;
  }
  // The nearest hit must be the goal trigger itself, so an obstacle in front of it within the 3
  // units makes this false.
  return hit.transform() == goal->GoalTrigger->GetTransform();
}

void BallController::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr || !IsShotInProgress || !IsShotInProgress->Value()) return;
  // A goal counts once, and not at all after the miss has been announced.
  if (_shotSucceeded || _missDetected) return;
  auto* trigger = other->GetComponent<GoalTrigger>();
  if (trigger == nullptr) return;
  Stage* stage = CurrentStage();
  // Ignores the goal triggers of other stages.
  if (stage == nullptr || trigger->ParentStage.Get() != stage) return;
  // Set before the event goes out, so its handlers already see the shot as scored.
  _shotSucceeded = true;
  if (EventAggregator* bus = ZindleGame::EventAggregator()) {
    bus->Trigger(EventGoalScored(_currentStageIndex ? _currentStageIndex->Value() : 0, stage));
  }
}

void BallController::RunTimeoutCoroutine(float shotTimeout, float shotDelay) {
  if (_shotTimeoutCoroutine) StopCoroutine(_shotTimeoutCoroutine);
  _shotTimeoutCoroutine = StartCoroutine(TimeoutCoroutine(shotTimeout, shotDelay));
}

engine::Routine BallController::TimeoutCoroutine(float shotTimeout, float shotDelay) {
  const float start = engine::Time::time();
  // The earliest moment for a miss is half the timeout, or kMissWait before its end if that comes
  // sooner. With a delay of 1, a timeout of 4 gives 1 + min(2, 2.67) = 3 seconds, and a timeout of
  // 2 gives 1 + min(1, 0.67) = 1.67.
  const float minMissTime = start + shotDelay + std::min(shotTimeout * 0.5f, shotTimeout - kMissWait);
  float finishTime = start + shotDelay + shotTimeout;
  // Past this the ball is judged whatever it is doing.
  const float watchLimit = finishTime + kMissCheckGrace;
  while (engine::Time::time() < minMissTime) co_await engine::NextFrame{};
  // Wait as long as the ball may still score: fast enough to arrive in time, or with the goal
  // right ahead.
  while (!_shotSucceeded && engine::Time::time() < watchLimit &&
         (IsLikelyToReachGoal(finishTime - engine::Time::time()) || IsGoingTowardsGoal())) {
    co_await engine::NextFrame{};
  }
  if (!_shotSucceeded && !_missDetected) {
    _missDetected = true;
    OnMiss();
    // A miss moves the result to kMissWait from now, earlier or later than planned: missed at 3
    // seconds, it comes at 4.33. A goal keeps the original finish time.
    finishTime = engine::Time::time() + kMissWait;
  }
  while (engine::Time::time() < finishTime) co_await engine::NextFrame{};
  OnShotResult();
}

void BallController::OnMiss() {
  if (_shotSucceeded) return;
  // Recorded before the event, so its handlers run with the miss already in the campaign data.
  if (CampaignDataSO* campaign = SaveData::CampaignData()) campaign->RecordMiss(_shotLevelIndex, _shotStageIndex);
  if (EventAggregator* bus = ZindleGame::EventAggregator()) {
    bus->Trigger(EventMissedGoal(_shotStage.Get(), _shotLevelIndex, _shotStageIndex));
  }
}

void BallController::OnShotResult() {
  if (EventAggregator* bus = ZindleGame::EventAggregator()) {
    bus->Trigger(EventShotResult(_shotStage.Get(), _shotLevelIndex, _shotStageIndex, _shotSucceeded, false));
  }
}

void BallController::ResetState() {
  StopFlight();
  if (_rigidbody) {
    _rigidbody->SetIsKinematic(true);
    _rigidbody->SetVelocity(glm::vec3(0.0f));
    _rigidbody->SetAngularVelocity(glm::vec3(0.0f));
  }
  // Without a stage or an origin the ball stays where it is, but the rest of the reset still runs.
  if (Stage* stage = CurrentStage(); stage != nullptr && stage->BallOrigin) {
    GetTransform()->SetPosition(stage->BallOrigin->position());
  }
  if (_ballView) _ballView->ResetRotation();
  // A coroutine left running would report a miss or a result for the shot that was just thrown
  // away.
  if (_shotTimeoutCoroutine) {
    StopCoroutine(_shotTimeoutCoroutine);
    _shotTimeoutCoroutine = engine::Coroutine();
  }
  _currentTweenParam = 0.0f;
  // Must follow the move to the origin, or the next step would read the jump as speed: 10 units in
  // a 0.02 second step is 500 units per second.
  _lastPos = GetTransform()->position();
  _lastVelocity = glm::vec3(0.0f);
  _shotSucceeded = false;
  _missDetected = false;
  if (IsShotInProgress) IsShotInProgress->SetValue(false);
  // Cleared after the move, so no trail is left stretching from the old place to the origin.
  for (const auto& trail : _trailRenderers) {
    if (engine::TrailRenderer* t = trail.Get()) t->Clear();
  }
  for (const auto& particles : _particleSystems) {
    if (engine::ParticleSystem* p = particles.Get()) p->Clear();
  }
}

}  // namespace zindle
