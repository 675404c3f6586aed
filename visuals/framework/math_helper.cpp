/*
 * Maps a progress value to a point on a rectangle, ellipse or polyline, and the direction between
 * two points to a rotation about Z. Nothing is stored between calls. Both rectangle functions fold
 * t through OutlineProgress first, so a whole number of turns reads as 1, the end of the outline,
 * which is the same corner as its start. GetLinePosition measures the points itself unless the
 * caller passes a length.
 */
#include "visuals/framework/math_helper.h"

#include <cmath>

#include "platform/engine/transform.h"

namespace zindle::visuals {

namespace {
constexpr float kOutlineTurn = 6.28f;
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

bool MathHelper::EqualsInTolerance(float value, float compare, float tolerance) {
  return std::fabs(value - compare) <= tolerance;
}

MathHelper::Spliting MathHelper::GetDistribution(unsigned split, float percentDelay) {
  // Also avoids dividing by split - 1 = 0. With split 4 and percentDelay 0.2, each step gets 0.2
  // of progress and each of the three gaps about 0.067.
  if (split <= 1) return {1.0f, 0.0f};
  return {(1.0f - percentDelay) / static_cast<float>(split), percentDelay / static_cast<float>(split - 1)};
}

float MathHelper::Modulo(float x, float m) {
  if (x == 0.0f || m == 0.0f) return 0.0f;
  float r = std::fmod(x, m);
  // fmod keeps the sign of x, so -1 with m = 3 gives -1 and becomes 2.
  if (r < 0.0f && m > 0.0f) r += m;
  // Rounding can leave a whole multiple just under m: 5.999995 with m = 3 gives 3, not 2.999995.
  if (r + kTolerance >= m) return m;
  if (r == 0.0f) return m;
  return r;
}

float MathHelper::OutlineProgress(float t) {
  if (t == 0.0f) return 0.0f;
  const float r = std::fmod(t, 1.0f);
  if (r + kTolerance >= 1.0f || r == 0.0f) return 1.0f;
  return r;
}

glm::vec2 MathHelper::GetRectPosition(float width, float height, float t) {
  const float p = OutlineProgress(t);
  // With both sides 0 the perimeter would be 0 and the shares below NaN.
  if (width == 0.0f) width = 0.0001f;
  if (height == 0.0f) height = 0.0001f;
  const float perimeter = 2.0f * (width + height);
  // A 3 x 1 outline has a perimeter of 8, so fw is 0.375 and fh 0.125: p = 0.5 falls on the corner
  // (3, -1).
  const float fw = width / perimeter;
  const float fh = height / perimeter;
  if (p < fw) return {width * p / fw, 0.0f};
  if (p < fw + fh) return {width, -height * (p - fw) / fh};
  if (p < 2.0f * fw + fh) return {width * (1.0f - (p - fw - fh) / fw), -height};
  return {0.0f, -height * (1.0f - (p - 2.0f * fw - fh) / fh)};
}

glm::vec2 MathHelper::GetRectPositionUniform(float width, float height, float t) {
  const float p = OutlineProgress(t);
  if (p < 0.25f) return {4.0f * p * width, 0.0f};
  if (p < 0.5f) return {width, -4.0f * (p - 0.25f) * height};
  if (p < 0.75f) return {(1.0f - 4.0f * (p - 0.5f)) * width, -height};
  return {0.0f, -(1.0f - 4.0f * (p - 0.75f)) * height};
}

glm::vec2 MathHelper::GetCirclePosition(float xRange, float yRange, float t) {
  // 6.28 is a little short of a full turn, so t = 1 ends about 0.003 of xRange to the left of the
  // top.
  return {std::sin(t * kOutlineTurn) * xRange, std::cos(t * kOutlineTurn) * yRange};
}

float MathHelper::GetLineLength(const std::vector<glm::vec3>& points) {
  float length = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) length += glm::distance(points[i - 1], points[i]);
  return length;
}

glm::vec3 MathHelper::GetLinePosition(const std::vector<glm::vec3>& points, float t, bool outTGoToStart,
                                      float lineLength) {
  if (lineLength == kNoLineLength) lineLength = GetLineLength(points);
  if (lineLength == 0.0f) return points.empty() ? glm::vec3(0.0f) : points.front();
  float d = lineLength * t;
  // A whole number of lengths stays at the end instead of jumping to the start; on a length of 8,
  // t = 1.25 gives d = 10, which wraps to 2.
  if (outTGoToStart && d != 0.0f) d = Modulo(d, lineLength);

  auto along = [&points](std::size_t i, float before, float after, float distance) {
    const float f = (distance - before) / (after - before);
    return points[i] + (points[i + 1] - points[i]) * f;
  };
  float before = 0.0f;
  // The last segment with a length: past the end, the point extrapolates along it.
  std::size_t lastSegment = points.size();
  float lastBefore = 0.0f;
  float lastAfter = 0.0f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float segment = glm::distance(points[i], points[i + 1]);
    const float after = before + segment;
    if (segment == 0.0f) continue;
    // With points at x = 0, 4 and 10 and t = 0.5, d is 5: the second segment gives f = 1/6, so x =
    // 5. A negative d stops at the first segment with a length and extrapolates backwards.
    if (d <= after) return along(i, before, after, d);
    lastSegment = i;
    lastBefore = before;
    lastAfter = after;
    before = after;
  }
  if (lastSegment < points.size() && d >= lineLength) return along(lastSegment, lastBefore, lastAfter, d);
  // Reached when the given length exceeds the real one: with 12 passed for a line of 10, t = 0.9
  // gives 10.8 and the last point.
  return points.empty() ? glm::vec3(0.0f) : points.back();
}

float MathHelper::AngleDirectionFromPosition(const glm::vec3& start, const glm::vec3& goal) {
  const glm::vec3 v = goal - start;
  return std::atan2(v.y, v.x) * kDegreesPerRadian;
}

glm::quat MathHelper::RotationFromVectors(const glm::vec3& start, const glm::vec3& goal, float shiftAngle) {
  return engine::Euler(0.0f, 0.0f, AngleDirectionFromPosition(start, goal) + shiftAngle);
}

}  // namespace zindle::visuals
