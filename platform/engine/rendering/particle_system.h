#pragma once
// The particle system: a deterministic, headless model of emission and particle lifetimes that
// can be inspected (state, particle count, the particles themselves).
//
// Model. A playing system runs cycles of main.duration seconds; within a cycle it emits
// emission.rateOverTime particles per second (fractions carry over) and each burst's count when
// the cycle reaches the burst's time. A looping system starts the next cycle; a non-looping one
// stops emitting at the end of its cycle and stops (isStopped) once its last particle has died.
// Each particle lives main.startLifetime seconds and moves with its velocity; it starts at the
// system's origin (or the point emit parameters give) moving at main.startSpeed along the
// system's forward axis. There is no shape module: particles start exactly at their point. At
// most main.maxParticles live at once; emission beyond that is dropped.
//
// States: stopped, playing, paused. Play starts a stopped system from the beginning of its cycle
// (a paused one resumes; a playing one goes on). Stop ends emission at once; the particles left
// live out their lifetimes unless the stop clears them. Pause freezes a playing system and its
// particles. The system is alive while it is not stopped or particles remain.
//
// Time. The system advances in its Update by the frame's scaled delta (unscaled with
// main.useUnscaledTime) times main.simulationSpeed; a stopped system still ages its particles.
//
// Stop action. When a system that was playing has stopped (by Stop or by the end of a
// non-looping cycle) and its last particle has died, main.stopAction runs once, during the
// system's update: Disable deactivates its object, Destroy destroys it, Callback raises
// OnParticleSystemStopped.
//
// Activation. An object that becomes active plays its system when main.playOnAwake; one that
// goes inactive (or a system that is disabled) stops and clears it without the stop action.
//
// withChildren covers the systems of the object's active descendants too.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/signals/event.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

struct Particle {
  // In the simulation space.
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 startColor{1.0f};
  float startSize = 1.0f;
  float startLifetime = 5.0f;
  // Seconds left; a particle with none left is gone at the next update.
  float remainingLifetime = 5.0f;
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    int maxParticles = 1000;
    bool playOnAwake = true;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };

  struct Burst {
    // Seconds into the cycle.
    float time = 0.0f;
    int count = 0;
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
  };

  // What an Emit call overrides; the rest comes from the main module.
  struct EmitParams {
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> velocity;
    std::optional<glm::vec4> startColor;
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    // Kept for callers that set it; there is no shape to apply.
    bool applyShapeToPosition = false;
  };

  // The shortest cycle, so that a cycle cannot be empty.
  static constexpr float kMinimumDuration = 0.05f;

  ParticleSystem() = default;
  ~ParticleSystem() override;

  MainModule main;
  EmissionModule emission;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes every particle; the state does not change.
  void Clear(bool withChildren = true);
  // Emits now, whatever the state (the particles then live out their lifetimes).
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }

  // Copies of the live particles; answers their count.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles with the first size entries (all of them for a negative size),
  // up to main.maxParticles.
  void SetParticles(const std::vector<Particle>& particles, int size = -1);

  // Raised by the Callback stop action.
  Event<ParticleSystem*>& OnParticleSystemStopped() { return stopped_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };

  std::vector<ParticleSystem*> Targets(bool withChildren);
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Step(double dt);
  void EmitCycle(double from, double to);
  void EmitOne(const EmitParams* params);
  void RunStopAction();

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  bool stopActionPending_ = false;
  double time_ = 0.0;
  double rateCarry_ = 0.0;
  Event<ParticleSystem*> stopped_;
};

}  // namespace engine
