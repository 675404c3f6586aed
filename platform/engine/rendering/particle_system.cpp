/*
 * Simulates particles as plain data: Update scales the frame's time and passes it to Step, which
 * ages and moves the living particles, then emits new ones cycle by cycle. Play, Stop and Pause
 * only change the state that Step reads, for this system and, if asked, its children. Stopping or
 * finishing marks a stop action as pending, and Step runs it once the system is stopped and its
 * last particle is gone.
 */
#include "platform/engine/rendering/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace engine {

namespace {

// Editor values can be anything; the model needs finite, non-negative ones.
double NonNegative(double v) { return v > 0.0 && std::isfinite(v) ? v : 0.0; }

// More cycles than this in one step (a tiny duration and a huge delta) are not emitted one by one.
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

ParticleSystem::~ParticleSystem() = default;

// This system goes in first and is skipped in the search, so it is not handled twice.
std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
  std::vector<ParticleSystem*> out{this};
  if (!withChildren) return out;
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) {
    if (ps != this) out.push_back(ps);
  }
  return out;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* ps : Targets(withChildren)) ps->PlaySelf();
}

void ParticleSystem::PlaySelf() {
  switch (state_) {
    case State::Playing:
      // Also reached when a non-looping system has finished emitting but still has particles: Play
      // does not restart it until they are gone.
      return;
    case State::Paused:
      // Resuming keeps the cycle time and the emission carry, so the cycle goes on where it was
      // paused.
      state_ = State::Playing;
      return;
    case State::Stopped:
      state_ = State::Playing;
      emitting_ = true;
      // Particles of the run before may still be alive; dropping its pending action keeps it from
      // firing in the middle of the new run.
      stopActionPending_ = false;
      time_ = 0.0;
      rateCarry_ = 0.0;
      return;
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  for (ParticleSystem* ps : Targets(withChildren)) ps->StopSelf(stopBehavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  if (state_ != State::Stopped) {
    state_ = State::Stopped;
    emitting_ = false;
    // Only marked here: the action waits for a later Step that finds no particles left, even when
    // they are cleared right away.
    stopActionPending_ = true;
    time_ = 0.0;
    rateCarry_ = 0.0;
  }
  // Outside the state check, so a second Stop can clear particles that a first one left to die
  // out.
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* ps : Targets(withChildren)) {
    if (ps->state_ == State::Playing) ps->state_ = State::Paused;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* ps : Targets(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
  // At the limit new particles are dropped and old ones stay; a limit of zero or less admits none.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Particle p;
  p.startLifetime = params != nullptr && params->startLifetime ? *params->startLifetime : main.startLifetime;
  p.remainingLifetime = p.startLifetime;
  p.startColor = params != nullptr && params->startColor ? *params->startColor : main.startColor;
  p.startSize = params != nullptr && params->startSize ? *params->startSize : main.startSize;
  // In world space a particle starts at the transform and flies along its forward axis; otherwise
  // it starts at the origin and flies along +z. A position or velocity from the params is taken as
  // given, without conversion.
  const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
  if (params != nullptr && params->position) {
    p.position = *params->position;
  } else {
    p.position = world ? GetTransform()->position() : glm::vec3(0.0f);
  }
  if (params != nullptr && params->velocity) {
    p.velocity = *params->velocity;
  } else {
    const glm::vec3 forward = world ? GetTransform()->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    p.velocity = forward * main.startSpeed;
  }
  particles_.push_back(p);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A paused system counts as alive even with no particles, and so does a stopped one whose
  // particles are still dying out.
  if (state_ != State::Stopped || !particles_.empty()) return true;
  if (!withChildren) return false;
  for (const ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) {
    if (ps != this && (ps->state_ != State::Stopped || !ps->particles_.empty())) return true;
  }
  return false;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int size) {
  // A negative size means the whole list. Asking for 5 out of 3 gives 3, and the particle limit
  // then cuts from the end.
  std::size_t n = size < 0 ? particles.size() : std::min(particles.size(), static_cast<std::size_t>(size));
  n = std::min(n, static_cast<std::size_t>(std::max(main.maxParticles, 0)));
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
  // StopSelf may just have marked the action; disabling must not leave it to run at the first
  // Update after the object is enabled again.
  stopActionPending_ = false;
}

void ParticleSystem::Update() {
  const float delta = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // A negative, infinite or NaN delta or speed becomes a step of zero, so time never runs
  // backwards.
  Step(NonNegative(static_cast<double>(delta)) * NonNegative(static_cast<double>(main.simulationSpeed)));
}

void ParticleSystem::EmitCycle(double from, double to) {
  if (!emission.enabled) return;
  // The fraction left over is kept for the next call: at 10 per second, a step of 0.25 gives 2.5,
  // emits 2 and keeps 0.5; the next one reaches 3.0 and emits 3.
  rateCarry_ += NonNegative(static_cast<double>(emission.rateOverTime)) * (to - from);
  const double whole = std::floor(rateCarry_);
  rateCarry_ -= whole;
  // EmitOne adds nothing past the limit, so capping the count loses no particles and spares a huge
  // rate a long loop.
  Emit(static_cast<int>(std::min(whole, static_cast<double>(main.maxParticles) + 1.0)));
  for (const Burst& b : emission.bursts) {
    const double t = static_cast<double>(b.time);
    // Steps cover [from, to) and follow each other without gaps, so each burst comes once.
    if (from <= t && t < to) Emit(b.count);
  }
}

void ParticleSystem::Step(double dt) {
  // Only a pause freezes everything. A stopped system still ages its particles, which is how its
  // pending stop action comes due.
  if (state_ == State::Paused) return;

  const float age = static_cast<float>(dt);
  // Done before emission, so particles emitted in this step are not aged by it and start with
  // their full lifetime.
  std::erase_if(particles_, [age](Particle& p) {
    p.remainingLifetime -= age;
    p.position += p.velocity * age;
    // Written as a negated test so that a NaN lifetime is removed too.
    return !(p.remainingLifetime > 0.0f);
  });

  if (state_ == State::Playing && emitting_) {
    // A negative, infinite or NaN duration counts as zero and is then raised to the minimum.
    const double duration = std::max(NonNegative(static_cast<double>(main.duration)),
                                      static_cast<double>(kMinimumDuration));
    double remaining = dt;
    // Each pass covers one cycle or the part of it that is left. With a looping duration of 1, a
    // step of 2.5 from time 0 emits two whole cycles, then 0 to 0.5, and leaves the time at 0.5.
    for (int cycles = 0;; ++cycles) {
      const double from = time_;
      const double to = time_ + remaining;
      if (to < duration) {
        EmitCycle(from, to);
        time_ = to;
        break;
      }
      EmitCycle(from, duration);
      remaining = to - duration;
      if (!main.loop) {
        emitting_ = false;
        // The state stays Playing until the last particle dies, so the action does not run before
        // then.
        stopActionPending_ = true;
        time_ = duration;
        break;
      }
      time_ = 0.0;
      if (remaining <= 0.0) break;
      // Past the limit the whole cycles still left are skipped; the remainder is shorter than one
      // cycle, so the next pass ends the loop.
      if (cycles >= kMaxCyclesPerStep) remaining = std::fmod(remaining, duration);
    }
  }

  // A non-looping system that has emitted its cycle is done once its particles are.
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
  if (state_ == State::Stopped && stopActionPending_ && particles_.empty()) RunStopAction();
}

void ParticleSystem::RunStopAction() {
  // Reset before acting, so a callback that plays and stops the system again can mark a new action
  // without losing it.
  stopActionPending_ = false;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None:
      return;
    case ParticleSystemStopAction::Disable:
      GetGameObject()->SetActive(false);
      return;
    case ParticleSystemStopAction::Destroy:
      Destroy(GetGameObject());
      return;
    case ParticleSystemStopAction::Callback:
      stopped_.Invoke(this);
      return;
  }
}

}  // namespace engine
