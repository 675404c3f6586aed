#pragma once
// An axis-aligned box in world space: what colliders and bodies report as their bounds.

#include <glm/vec3.hpp>

namespace engine {

class Bounds {
 public:
  Bounds() = default;
  Bounds(const glm::vec3& center, const glm::vec3& size) : center_(center), extents_(size * 0.5f) {}

  const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center) { center_ = center; }
  glm::vec3 size() const { return extents_ * 2.0f; }
  void SetSize(const glm::vec3& size) { extents_ = size * 0.5f; }
  const glm::vec3& extents() const { return extents_; }
  void SetExtents(const glm::vec3& extents) { extents_ = extents; }
  glm::vec3 min() const { return center_ - extents_; }
  glm::vec3 max() const { return center_ + extents_; }
  void SetMinMax(const glm::vec3& min, const glm::vec3& max);

  // Grows the box to hold the point or the other box.
  void Encapsulate(const glm::vec3& point);
  void Encapsulate(const Bounds& other);
  // The point of the box (surface or inside) nearest to p; p itself when inside.
  glm::vec3 ClosestPoint(const glm::vec3& p) const;
  // Inside or on the surface.
  bool Contains(const glm::vec3& p) const;
  // Overlapping or touching.
  bool Intersects(const Bounds& other) const;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 extents_{0.0f};
};

}  // namespace engine
