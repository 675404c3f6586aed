#pragma once
// The visual framework's small maths: points on a rectangle, circle or polyline outline, a
// direction angle, a tolerant modulo and the split of a progress into steps. (The application
// core's MathHelper is another class; this one lives in zindle::visuals.)
//
// Floats throughout, with the framework's own constants (6.28 for a turn, 57.29578 degrees per
// radian), so that poses match the designers' tables.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zindle::visuals {

class MathHelper {
 public:
  static constexpr float kTolerance = 0.00001f;
  // The line length that means "not given: measure the points".
  static constexpr float kNoLineLength = -1.0f;

  struct Spliting {
    float ProgressDistribution = 0.0f;
    float DelayDistribution = 0.0f;
    Spliting() = default;
    Spliting(float progress, float delay) : ProgressDistribution(progress), DelayDistribution(delay) {}
  };

  static bool EqualsInTolerance(float value, float compare, float tolerance);
  // split <= 1: {1, 0}; else each step's share of progress and of holding.
  static Spliting GetDistribution(unsigned split, float percentDelay);
  // A remainder in (0, m]: a whole multiple gives m; 0 for x = 0 or m = 0. A negative x wraps
  // into the same range (the remainder takes the modulus added) instead of answering a negative.
  static float Modulo(float numberToModulo, float moduloOperator);
  // Clockwise round a width x height outline from (0, 0), y downwards negative; sides weighted by
  // length (GetRectPosition) or a quarter of the progress each (GetRectPositionUniform).
  static glm::vec2 GetRectPosition(float width, float height, float t);
  static glm::vec2 GetRectPositionUniform(float width, float height, float t);
  // (sin(t * 6.28) * xRange, cos(t * 6.28) * yRange): starts at the top.
  static glm::vec2 GetCirclePosition(float xRange, float yRange, float t);
  static float GetLineLength(const std::vector<glm::vec3>& points);
  // The point at progress t along the polyline (lineLength kNoLineLength: measured). With
  // outTGoToStart the distance wraps round; without, it extrapolates before the start and past the
  // end. Segments of zero length are passed over, so repeated points never give NaN.
  static glm::vec3 GetLinePosition(const std::vector<glm::vec3>& points, float t, bool outTGoToStart,
                                   float lineLength = kNoLineLength);
  // Degrees of goal - start in the X/Y plane.
  static float AngleDirectionFromPosition(const glm::vec3& start, const glm::vec3& goal);
  // About Z by that angle plus shiftAngle degrees.
  static glm::quat RotationFromVectors(const glm::vec3& start, const glm::vec3& goal, float shiftAngle);

 private:
  // The progress of a closed outline: 0 for t = 0, else the remainder of t in (0, 1].
  static float OutlineProgress(float t);
};

}  // namespace zindle::visuals
