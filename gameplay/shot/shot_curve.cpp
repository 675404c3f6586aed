/*
 * Computes points on a shot's arc and the running sum of distances between them. Evaluate and the
 * length table share EvaluateAlong, so a table entry measures the path up to the very point
 * Evaluate gives for that t. Moving either end rebuilds the whole table, at 31 evaluations a time.
 */
#include "gameplay/shot/shot_curve.h"

#include <algorithm>
#include <cmath>

namespace zindle {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kNormalizeEpsilon = 1e-5f;

float Magnitude(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

ShotCurve::ShotCurve(const ShotCurve& other)
    : _origin(other._origin),
      _target(other._target),
      _amplitudeHeight(other._amplitudeHeight),
      _amplitudeSide(other._amplitudeSide) {
  // Rebuilt rather than copied, so the lengths fit the amplitudes even if the source's table was
  // out of date.
  UpdateLength();
}

ShotCurve& ShotCurve::operator=(const ShotCurve& other) {
  if (this != &other) {
    _origin = other._origin;
    _target = other._target;
    _amplitudeHeight = other._amplitudeHeight;
    _amplitudeSide = other._amplitudeSide;
    UpdateLength();
  }
  return *this;
}

void ShotCurve::SetOrigin(const glm::vec3& origin) {
  _origin = origin;
  UpdateLength();
}

void ShotCurve::SetTarget(const glm::vec3& target) {
  _target = target;
  UpdateLength();
}

glm::vec3 ShotCurve::SideDirection(const glm::vec3& a) {
  // cross(a, up) written out, so the rounding is the same on every compiler.
  const glm::vec3 b = kUp;
  const glm::vec3 c(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  const float magnitude = Magnitude(c);
  // A vertical or zero-length shot has no sideways direction; zero avoids the division and drops
  // the side arc.
  if (magnitude > kNormalizeEpsilon) return c / magnitude;
  return glm::vec3(0.0f);
}

glm::vec3 ShotCurve::Evaluate(float t) const {
  const glm::vec3 forward = _target - _origin;
  return EvaluateAlong(t, forward, SideDirection(forward));
}

glm::vec3 ShotCurve::EvaluateAlong(float t, const glm::vec3& forward, const glm::vec3& side) const {
  const glm::vec3 base = _origin + forward * std::clamp(t, 0.0f, 1.0f);
  // t = 0, 0.5, 1 gives k = 0, 1, 0; t = 0.25 gives s = -0.5 and k = 0.75.
  const float s = 2.0f * t - 1.0f;
  const float k = 1.0f - s * s;
  return base + kUp * (k * _amplitudeHeight) + side * (k * _amplitudeSide);
}

void ShotCurve::UpdateLength() {
  // The directions are the same at every sample: worked out once, with the same rounding.
  const glm::vec3 forward = _target - _origin;
  const glm::vec3 side = SideDirection(forward);
  glm::vec3 previous = EvaluateAlong(0.0f, forward, side);
  float sum = 0.0f;
  for (int i = 1; i <= STEP_COUNT; ++i) {
    const glm::vec3 p = EvaluateAlong(static_cast<float>(i) * T_STEP, forward, side);
    // Straight chords are summed, so a bent curve measures slightly short.
    sum += Magnitude(p - previous);
    _lengthSamples[static_cast<std::size_t>(i - 1)] = sum;
    previous = p;
  }
  _length = sum;
}

}  // namespace zindle
