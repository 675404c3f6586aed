/*
 * Enabling samples the world positions of _Positions once, and Refresh picks the first target;
 * OnUpdate then steps the transform towards m_TargetPoint and takes the next point on arrival.
 * m_Index names the point to take at the next arrival, not the one being approached. As the route
 * is a set of samples, objects that move later do not bend it until FillPositions runs again.
 */
#include "visuals/motion/points_move.h"

#include "platform/engine/transform.h"

namespace zindle::visuals {

namespace {
constexpr float kArrivalDistance = 1.0f;

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 to = target - current;
  const float distance = glm::length(to);
  // The last step lands exactly on the target instead of overshooting. The zero test also keeps
  // the division below from a zero length when maxDistance is negative.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + to / distance * maxDistance;
}
}  // namespace

void PointsMove::OnEnable() {
  UpdateInEditorCore::OnEnable();
  FillPositions();
  Refresh();
}

void PointsMove::FillPositions() {
  m_positions.clear();
  for (const auto& p : _Positions) {
    if (const engine::GameObject* go = p.Get()) m_positions.push_back(go->GetTransform()->position());
  }
}

void PointsMove::Refresh() {
  const int count = static_cast<int>(m_positions.size());
  if (_IndexStart < 0 || count <= _IndexStart) return;
  m_Finished = false;
  m_Index = _IndexStart;
  m_TargetPoint = m_positions[0];
  if (_FistPositionSet && count >= 2 && _IndexStart + 1 < count) {
    m_Index = _IndexStart + 1;
    m_TargetPoint = m_positions[static_cast<std::size_t>(_IndexStart + 1)];
    GetTransform()->SetPosition(m_positions[static_cast<std::size_t>(_IndexStart)]);
  }
}

void PointsMove::OnUpdate() {
  // Turning _Loop on after the end sets the object moving again: m_Index still equals the count
  // and wraps to 0 below.
  if (m_Finished && !_Loop) return;
  if (m_positions.empty()) return;
  engine::Transform* t = GetTransform();
  const glm::vec3 moved = MoveTowards(t->position(), m_TargetPoint, _Speed * GetDeltaTime());
  t->SetPosition(moved);
  if (glm::distance(moved, m_TargetPoint) >= kArrivalDistance) return;

  const int count = static_cast<int>(m_positions.size());
  int next = m_Index;
  // With three points, m_Index is 3 on reaching the last one: the route ends there, or with _Loop
  // goes on to point 0.
  if (m_Index >= count) {
    if (!_Loop) {
      m_Finished = true;
      return;
    }
    next = 0;
    m_Index = 0;
  }
  if (next < 0) next = m_Index = 0;
  const glm::vec3 old = m_TargetPoint;
  m_TargetPoint = m_positions[static_cast<std::size_t>(next)];
  // Handlers run with the new target already set, while m_Index still names that same point.
  DIRECTION_CHANGE.Invoke(this, m_TargetPoint - old);
  m_Index += 1;
}

}  // namespace zindle::visuals
