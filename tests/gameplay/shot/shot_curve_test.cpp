// The shot curve: its points, its length table and its copies.

#include "gameplay/shot/shot_curve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zindle::ShotCurve;

void ExpectOnCurve(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A shot along +z of length 10, 2 up and 3 to the side at the middle.
ShotCurve Bent() {
  ShotCurve c;
  c.SetOrigin({0.0f, 0.0f, 0.0f});
  c.SetTarget({0.0f, 0.0f, 10.0f});
  c.SetAmplitudeHeight(2.0f);
  c.SetAmplitudeSide(3.0f);
  c.UpdateLength();
  return c;
}

TEST(ShotCurve, TheArcsRiseToTheirAmplitudesHalfWayAndTheSideIsMinusXForAShotAlongZ) {
  const ShotCurve c = Bent();
  struct Case {
    float t;
    glm::vec3 point;
  };
  const Case cases[] = {
      {0.0f, {0.0f, 0.0f, 0.0f}},
      {0.25f, {-2.25f, 1.5f, 2.5f}},  // k = 1 - (-0.5)^2 = 0.75
      {0.5f, {-3.0f, 2.0f, 5.0f}},
      {1.0f, {0.0f, 0.0f, 10.0f}},
      // Outside 0..1 the line stays clamped while the arcs turn negative: k(-0.5) = 1 - 4 = -3.
      {-0.5f, {9.0f, -6.0f, 0.0f}},
      {1.5f, {9.0f, -6.0f, 10.0f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    ExpectOnCurve(c.Evaluate(k.t), k.point);
  }
}

TEST(ShotCurve, TheLengthTableSamplesThirtyStepsAndEndsAtTheLength) {
  const ShotCurve c = Bent();
  const auto& samples = c.LengthSamples();
  EXPECT_EQ(samples.size(), 30u);
  EXPECT_EQ(samples.back(), c.Length());
  for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_GT(samples[i], samples[i - 1]);

  // The same sums, worked in double at t = i / 30: the float table agrees closely.
  double sum = 0.0;
  double px = 0.0, py = 0.0, pz = 0.0;
  for (int i = 1; i <= 30; ++i) {
    const double t = i / 30.0;
    const double k = 1.0 - (2.0 * t - 1.0) * (2.0 * t - 1.0);
    const double x = -3.0 * k, y = 2.0 * k, z = 10.0 * t;
    sum += std::sqrt((x - px) * (x - px) + (y - py) * (y - py) + (z - pz) * (z - pz));
    px = x;
    py = y;
    pz = z;
    EXPECT_NEAR(samples[static_cast<std::size_t>(i - 1)], sum, 1e-4) << i;
  }
  EXPECT_FLOAT_EQ(ShotCurve::T_STEP, 0.033333335f);
}

TEST(ShotCurve, OriginAndTargetRecomputeTheTableButAmplitudesDoNot) {
  ShotCurve c;
  EXPECT_EQ(c.Length(), 0.0f);
  c.SetTarget({0.0f, 0.0f, 6.0f});
  EXPECT_NEAR(c.Length(), 6.0f, 1e-5f);
  c.SetAmplitudeHeight(5.0f);
  EXPECT_NEAR(c.Length(), 6.0f, 1e-5f);
  c.UpdateLength();
  EXPECT_GT(c.Length(), 6.0f);
  c.SetOrigin({0.0f, 0.0f, 6.0f});
  // Origin on the target: no side, a vertical arc up 5 and back.
  EXPECT_EQ(ShotCurve::SideDirection(c.Target() - c.Origin()), glm::vec3(0.0f));
  ExpectOnCurve(c.Evaluate(0.5f), {0.0f, 5.0f, 6.0f});
  EXPECT_NEAR(c.Length(), 10.0f, 1e-4f);
}

TEST(ShotCurve, ACopyIsIndependentOfItsSource) {
  ShotCurve source = Bent();
  source.SetAmplitudeSide(-7.0f);  // the table not recomputed yet
  const ShotCurve copy(source);
  // The copy's table describes its own amplitudes.
  ShotCurve expected = source;
  expected.UpdateLength();
  EXPECT_EQ(copy.Length(), expected.Length());
  EXPECT_EQ(copy.LengthSamples(), expected.LengthSamples());

  source.SetTarget({5.0f, 0.0f, 0.0f});
  source.SetAmplitudeHeight(0.0f);
  EXPECT_EQ(copy.Target(), glm::vec3(0.0f, 0.0f, 10.0f));
  EXPECT_EQ(copy.AmplitudeHeight(), 2.0f);
  EXPECT_EQ(copy.AmplitudeSide(), -7.0f);
  ExpectOnCurve(copy.Evaluate(0.5f), {7.0f, 2.0f, 5.0f});
}

TEST(ShotCurve, TinyForwardVectorsHaveNoSide) {
  EXPECT_EQ(ShotCurve::SideDirection({0.0f, 0.0f, 0.00001f}), glm::vec3(0.0f));
  ExpectOnCurve(ShotCurve::SideDirection({0.0f, 0.0f, 0.0001f}), {-1.0f, 0.0f, 0.0f});
  ExpectOnCurve(ShotCurve::SideDirection({3.0f, 7.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
}

}  // namespace
