/*
 * Checks the pure math behind the visuals: wrapping, splitting progress among parts, points along
 * outlines, circles and polylines, and angles. The cases with many inputs are parameter tables,
 * each run through one test body. The rows concentrate on the edges, such as progress outside 0 to
 * 1, zero sizes, empty lists and repeated points.
 */
#include "visuals/framework/math_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using zindle::visuals::MathHelper;

struct ModuloCase {
  float x, m, expected;
};

// Both ends of the range can be answers: 1 mod 1 gives 1, so a full progress stays at the end,
// while 0 gives 0. A modulus of 0 answers 0 instead of dividing.
class Modulo : public testing::TestWithParam<ModuloCase> {};

TEST_P(Modulo, AnswersAValueInZeroToM) {
  const ModuloCase& c = GetParam();
  EXPECT_FLOAT_EQ(MathHelper::Modulo(c.x, c.m), c.expected) << c.x << " mod " << c.m;
}

INSTANTIATE_TEST_SUITE_P(Cases, Modulo,
                         testing::Values(ModuloCase{1, 1, 1}, ModuloCase{0, 5, 0}, ModuloCase{5, 0, 0},
                                         ModuloCase{3, 2, 1}, ModuloCase{2.5f, 1, 0.5f},
                                         // A negative input wraps into the range, not below 0.
                                         ModuloCase{-0.25f, 1, 0.75f}, ModuloCase{-1, 1, 1},
                                         ModuloCase{-2.5f, 2, 1.5f}));

TEST(MathHelperTest, DistributionSplitsProgressAndHolding) {
  const auto one = MathHelper::GetDistribution(1, 0.3f);
  EXPECT_FLOAT_EQ(one.ProgressDistribution, 1.0f);
  EXPECT_FLOAT_EQ(one.DelayDistribution, 0.0f);
  const auto three = MathHelper::GetDistribution(3, 0.3f);
  // Three parts have two gaps between them. The parts share 1 - 0.3 = 0.7, or 0.23333 each, and
  // the gaps share 0.3, or 0.15 each; together they make 1 again. A single part has no gap and
  // takes everything.
  EXPECT_NEAR(three.ProgressDistribution, 0.23333f, 1e-5f);
  EXPECT_FLOAT_EQ(three.DelayDistribution, 0.15f);
}

struct OutlineCase {
  bool uniform;
  float width, height, t;
  glm::vec2 expected;
};

// The two variants spread progress differently. The plain one goes by length: on a 2 x 1 rectangle
// with an outline of 6, a third of the way is 2 units, the top right corner. The uniform one gives
// each side a quarter, so 0.375 is halfway down the right side. Downward is negative y, and whole
// turns come back to the start.
class Outline : public testing::TestWithParam<OutlineCase> {};

TEST_P(Outline, RunsClockwiseFromTheTopLeft) {
  const OutlineCase& c = GetParam();
  const glm::vec2 p = c.uniform ? MathHelper::GetRectPositionUniform(c.width, c.height, c.t)
                                : MathHelper::GetRectPosition(c.width, c.height, c.t);
  EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Outline,
                         testing::Values(OutlineCase{false, 2, 1, 0.5f, {2, -1}}, OutlineCase{false, 2, 1, 0, {0, 0}},
                                         OutlineCase{false, 2, 1, 1, {0, 0}}, OutlineCase{false, 2, 1, 2, {0, 0}},
                                         OutlineCase{false, 2, 1, 1.0f / 3.0f, {2, 0}},
                                         OutlineCase{true, 2, 1, 0.375f, {2, -0.5f}},
                                         OutlineCase{true, 2, 1, 1, {0, 0}}, OutlineCase{true, 2, 1, 2, {0, 0}},
                                         OutlineCase{true, 2, 1, 0.625f, {1, -1}}));

TEST(MathHelperTest, ARectangleOfZeroSizeStaysFinite) {
  // The outline length is 0 here, so a plain division by it would not give a finite point.
  const glm::vec2 p = MathHelper::GetRectPosition(0, 0, 0.3f);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(MathHelperTest, TheCircleStartsAtTheTopWithTheFrameworksTurn) {
  const glm::vec2 top = MathHelper::GetCirclePosition(2, 3, 0);
  EXPECT_FLOAT_EQ(top.x, 0);
  EXPECT_FLOAT_EQ(top.y, 3);
  const glm::vec2 quarter = MathHelper::GetCirclePosition(2, 3, 0.25f);
  // A full turn is 6.28 and not 2 pi, so a quarter turn ends just short of x = 2.
  EXPECT_FLOAT_EQ(quarter.x, 2 * std::sin(0.25f * 6.28f));
}

struct LineCase {
  std::vector<glm::vec3> points;
  float t;
  bool wrap;
  float length;
  glm::vec3 expected;
};

class Line : public testing::TestWithParam<LineCase> {};

TEST_P(Line, FindsThePointAtTheProgress) {
  const LineCase& c = GetParam();
  const glm::vec3 p = MathHelper::GetLinePosition(c.points, c.t, c.wrap, c.length);
  EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
}

const std::vector<glm::vec3> kCorner{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, Line,
    testing::Values(LineCase{kCorner, 1.5f, false, -1, {1, 2, 0}},  // extrapolated past the end
                    LineCase{kCorner, 1.5f, true, -1, {1, 0, 0}},   // wrapped round
                    LineCase{kCorner, 0.75f, false, -1, {1, 0.5f, 0}},
                    LineCase{kCorner, -0.25f, false, -1, {-0.5f, 0, 0}},
                    LineCase{kCorner, -0.25f, true, -1, {1, 0.5f, 0}},
                    LineCase{kCorner, 0.5f, false, 10, {1, 1, 0}},  // a given length beyond the points
                    LineCase{{}, 0.5f, false, -1, {0, 0, 0}}, LineCase{{{3, 4, 0}}, 0.5f, false, -1, {3, 4, 0}},
                    // Repeated points: the zero-length segments are passed over.
                    LineCase{{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 0, false, -1, {0, 0, 0}},
                    LineCase{{{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, 0.25f, false, -1, {0.5f, 0, 0}},
                    LineCase{{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, 1.5f, false, -1, {3, 0, 0}},
                    LineCase{{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 0.75f, true, -1, {2, 1, 0}}));

TEST(MathHelperTest, AnglesAreDegreesOfTheDirection) {
  EXPECT_FLOAT_EQ(MathHelper::AngleDirectionFromPosition({1, 1, 0}, {0, 1, 0}), 180.0f);
  EXPECT_FLOAT_EQ(MathHelper::AngleDirectionFromPosition({0, 0, 0}, {0, 2, 0}), 90.0f);
  const glm::quat q = MathHelper::RotationFromVectors({0, 0, 0}, {0, 2, 0}, 10.0f);
  const glm::vec3 right = q * glm::vec3(1, 0, 0);
  // The turned x axis shows the angle: 90 degrees for the upward direction plus the offset of 10.
  EXPECT_NEAR(std::atan2(right.y, right.x) * 57.29578f, 100.0f, 1e-3f);
}

TEST(MathHelperTest, ToleranceIsInclusive) {
  // These values are exact in binary, so the difference is exactly 0.5 and tests the boundary
  // itself.
  EXPECT_TRUE(MathHelper::EqualsInTolerance(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(MathHelper::EqualsInTolerance(1.0f, 1.6f, 0.5f));
}

}  // namespace
