/*
 * Checks the conversion between Euler angles in degrees and quaternions in both directions. The
 * convention tests pin down the order of the turns and the direction of a positive yaw. The round
 * trips then go from angles to a quaternion and back, comparing angles where the result is unique
 * and rotations where it is not.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/euler.h"

using engine::TweenEuler;

namespace {

// For unit quaternions the dot product is 1 or -1 when the rotations match, hence the absolute
// value.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  // q and -q are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// A quaternion product applies its rightmost factor first, so the 50 degrees about Z come before
// the 30 about X and the 40 about Y.
TEST(TweenEulerConvention, TurnsAboutZThenXThenY) {
  const glm::vec3 e(30.0f, 40.0f, 50.0f);
  const glm::quat expected = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(50.0f), glm::vec3(0, 0, 1));
  ExpectSameRotation(TweenEuler::ToQuaternion(e), expected);
}

TEST(TweenEulerConvention, YawOfNinetyTurnsForwardToTheRight) {
  const glm::vec3 v = TweenEuler::ToQuaternion({0.0f, 90.0f, 0.0f}) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(v.x, 1.0f, 1e-6f);
  EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

class TweenEulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(TweenEulerRoundTrip, GivesBackTheAnglesInZeroTo360) {
  const glm::vec3 e = GetParam();
  const glm::vec3 back = TweenEuler::FromQuaternion(TweenEuler::ToQuaternion(e));
  EXPECT_NEAR(back.x, e.x, 1e-3f);
  EXPECT_NEAR(back.y, e.y, 1e-3f);
  EXPECT_NEAR(back.z, e.z, 1e-3f);
}

// The x angles stay below 90 or above 270. Between those, (x, y, z) turns the same way as (180 -
// x, y + 180, z + 180), so the original angles might not come back.
INSTANTIATE_TEST_SUITE_P(Angles, TweenEulerRoundTrip,
                         ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(300, 200, 100),
                                           glm::vec3(0, 359, 0), glm::vec3(45, 0, 270), glm::vec3(80, 190, 10)));

TEST(TweenEulerRoundTrip, NegativeAnglesComeBackWrapped) {
  const glm::vec3 back = TweenEuler::FromQuaternion(TweenEuler::ToQuaternion({-10.0f, -90.0f, 0.0f}));
  EXPECT_NEAR(back.x, 350.0f, 1e-3f);
  EXPECT_NEAR(back.y, 270.0f, 1e-3f);
}

// With x at 90 or 270 the Y and Z turns share one axis, so many angle triples give the same
// rotation. That is why rotations are compared here and not angles.
TEST(TweenEulerRoundTrip, GimbalLockKeepsTheRotation) {
  for (const glm::vec3 e : {glm::vec3(90, 30, 0), glm::vec3(270, 10, 40), glm::vec3(90, 0, 25)}) {
    const glm::quat q = TweenEuler::ToQuaternion(e);
    ExpectSameRotation(TweenEuler::ToQuaternion(TweenEuler::FromQuaternion(q)), q);
  }
}

}  // namespace
