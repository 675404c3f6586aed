#pragma once
// The goal as a level-file kind: "Goal" builds the goal object with its trigger volume and hands it
// to the stage being built. RegisterGoalKind() adds it to the serializer's kinds (once per run, like
// the other stage object kinds).

#include <glm/vec3.hpp>

#include "gameplay/levels/level_data.h"

namespace zindle {

class GoalData : public StageObjectData {
 public:
  // The trigger volume, in the goal's own space (full edge lengths).
  glm::vec3 TriggerCenter{0.0f};
  glm::vec3 TriggerSize{3.0f, 2.0f, 1.0f};

  template <class V>
  void Describe(V& v) {
    StageObjectData::Describe(v);
    v("TriggerCenter", TriggerCenter);
    v("TriggerSize", TriggerSize);
  }
  // Refuses a trigger that is not a positive, finite box.
  void OnDeserialized() const;

  engine::GameObject* Build(StageBuildContext& context) const override;
};

void RegisterGoalKind();

}  // namespace zindle
