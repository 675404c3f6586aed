/*
 * Replays the particle system for each goal event that passes the stage filter.
 */
#include "gameplay/effects/goal_particles.h"

namespace zindle {

void GoalParticles::Reset() { _particleSystem = GetComponent<engine::ParticleSystem>(); }

void GoalParticles::OnEventTriggered(EventGoalScored& evt) {
  if (_filterByStage && _filterByStage.Get() != evt.Stage) return;
  engine::ParticleSystem* system = _particleSystem.Get();
  if (system == nullptr) return;
  // Stopped first, so a goal during a running burst begins a new one.
  if (system->isPlaying()) system->Stop();
  system->Play();
}

}  // namespace zindle
