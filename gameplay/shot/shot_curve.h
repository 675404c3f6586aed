#pragma once
// The path of every shot: a straight line from Origin to Target, lifted along world up by a
// parabolic arc and bent sideways by a second arc of the same shape. Both arcs are 0 at the ends
// and reach their amplitude half-way.
//
// The length table is the arc length sampled at 30 even steps of t. Setting Origin or Target
// recomputes it; setting an amplitude does not, so whoever changes the amplitudes calls
// UpdateLength() afterwards. A copy recomputes its own table and shares nothing with its source.
//
// All arithmetic is single precision, with the constants below, so the same aim gives the same
// curve (and the same dots) everywhere.

#include <array>

#include <glm/vec3.hpp>

namespace zindle {

class ShotCurve {
 public:
  static constexpr int STEP_COUNT = 30;
  // 1/30 as a float: 0.033333335.
  static constexpr float T_STEP = 1.0f / 30.0f;

  ShotCurve() = default;
  ShotCurve(const ShotCurve& other);
  ShotCurve& operator=(const ShotCurve& other);

  const glm::vec3& Origin() const { return _origin; }
  void SetOrigin(const glm::vec3& origin);
  const glm::vec3& Target() const { return _target; }
  void SetTarget(const glm::vec3& target);
  float AmplitudeHeight() const { return _amplitudeHeight; }
  void SetAmplitudeHeight(float amplitude) { _amplitudeHeight = amplitude; }
  float AmplitudeSide() const { return _amplitudeSide; }
  void SetAmplitudeSide(float amplitude) { _amplitudeSide = amplitude; }

  // As of the last recomputation.
  float Length() const { return _length; }
  // Element k: the arc length from the origin to t = (k + 1) / 30; the last one equals Length().
  const std::array<float, STEP_COUNT>& LengthSamples() const { return _lengthSamples; }

  // The point at t (0 the origin, 1 the target). Outside 0..1 the straight part stays clamped to
  // its ends while the arcs go negative.
  glm::vec3 Evaluate(float t) const;
  void UpdateLength();

  // cross(forward, up) normalised; zero for a forward of length 1e-5 or less. For a shot along +z
  // it is -x.
  static glm::vec3 SideDirection(const glm::vec3& forward);

 private:
  // Evaluate with the curve's forward and side directions already worked out.
  glm::vec3 EvaluateAlong(float t, const glm::vec3& forward, const glm::vec3& side) const;

  glm::vec3 _origin{0.0f};
  glm::vec3 _target{0.0f};
  float _amplitudeHeight = 0.0f;
  float _amplitudeSide = 0.0f;
  float _length = 0.0f;
  std::array<float, STEP_COUNT> _lengthSamples{};
};

}  // namespace zindle
