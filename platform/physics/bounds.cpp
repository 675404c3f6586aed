/*
 * Computes, grows and tests an axis-aligned box that is stored as a center and half extents but
 * handled here through its min and max corners.
 */
#include "platform/physics/bounds.h"

#include <glm/common.hpp>

namespace engine {

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
  // Corners 2 and 6 on an axis give extent 2 and center 4. Each min must not exceed its max, or
  // the extent turns negative.
  extents_ = (max - min) * 0.5f;
  center_ = min + extents_;
}

void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }

bool Bounds::Contains(const glm::vec3& p) const {
  const glm::vec3 lo = min();
  const glm::vec3 hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const glm::vec3 lo = min();
  const glm::vec3 hi = max();
  const glm::vec3 olo = other.min();
  const glm::vec3 ohi = other.max();
  return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

}  // namespace engine
