#pragma once
// A particle burst on a goal: the system starts over from the beginning on every goal, or only on
// the goals of one stage when a filter is set.

#include "gameplay/events/event_goal_scored.h"
#include "gameplay/levels/stage.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/particle_system.h"

namespace zindle {

class GoalParticles : public AEventListenerBehaviour<EventGoalScored> {
 public:
  engine::Ref<engine::ParticleSystem> _particleSystem;
  // None: every stage.
  engine::Ref<Stage> _filterByStage;

  // The editor's reset: the system on this object.
  void Reset();
  void OnEventTriggered(EventGoalScored& evt) override;
};

}  // namespace zindle
