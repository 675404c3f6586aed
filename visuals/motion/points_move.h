#pragma once
// Moves its object through a list of world points at a constant speed, optionally in a loop, and
// reports each change of direction (new target - old target). A point counts as reached within 1
// world unit, so points closer than that are passed one per frame. Runs in the framework's update
// list on unscaled time.
//
// After a refresh the first arrival may target the point it already heads for once more (with
// _FistPositionSet, or with _IndexStart 0): that gives one zero-vector direction change, as the
// designers' routes expect.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "visuals/framework/update_in_editor_core.h"

namespace zindle::visuals {

class PointsMove : public UpdateInEditorCore {
 public:
  bool _Loop = false;
  bool _FistPositionSet = false;
  float _Speed = 1.0f;
  std::vector<engine::Ref<engine::GameObject>> _Positions;
  std::vector<glm::vec3> m_positions;
  glm::vec3 m_TargetPoint{0.0f};
  int m_Index = 0;
  bool m_Finished = true;
  int _IndexStart = 0;
  engine::Event<PointsMove*, glm::vec3> DIRECTION_CHANGE;

  void OnEnable() override;
  void OnUpdate() override;

  // Restarts the route from the start index; nothing when there are not enough points.
  void Refresh();
  void Reset() { Refresh(); }
  // The current world positions of _Positions (points that are gone are left out).
  void FillPositions();
  void AddPosition(const glm::vec3& position) { m_positions.push_back(position); }
};

}  // namespace zindle::visuals
