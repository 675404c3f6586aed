// What each kind of tween writes: vectors, colours, alpha, fill, rotations and punches.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/tween/euler.h"
#include "platform/tween/tween.h"
#include "tests/platform/tween/tween_fixture.h"

using engine::Ease;
using engine::RotateMode;
using engine::Tween;
using engine::Tweens;
using engine::TweenEuler;

namespace {

// Runs each kind of tween against a plain variable through a getter and a setter and checks what
// is written on the way and at the end. The easing is linear where a mid-point has to be worked
// out by hand, and overshooting where the question is whether a kind clamps or runs past its end.
// Rotations are compared by their effect on axes, as one rotation has two quaternions. Extremes
// are tracked inside the setters, so writes between two checks count as well.
class TweenKinds : public tween_test::TweenTest {};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Compares rotations by what they do to two axes (q and -q agree).
void ExpectSameAxes(const glm::quat& a, const glm::quat& b) {
  // Two perpendicular axes are enough, since the third is their cross product. The tolerance is
  // looser than the default to allow for the trigonometry.
  ExpectNear(a * glm::vec3(0, 0, 1), b * glm::vec3(0, 0, 1), 1e-4f);
  ExpectNear(a * glm::vec3(1, 0, 0), b * glm::vec3(1, 0, 0), 1e-4f);
}

// Takes degrees, while glm::angleAxis wants radians.
glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST_F(TweenKinds, VectorsMoveEveryComponent) {
  glm::vec2 v2(0.0f);
  glm::vec3 v3(1.0f, 1.0f, 1.0f);
  Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(4, -8), 1.0f).SetEase(Ease::Linear);
  Tweens::To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(3, 5, -1), 1.0f).SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(v2.x, 2.0f);
  EXPECT_FLOAT_EQ(v2.y, -4.0f);
  ExpectNear(v3, glm::vec3(2, 3, 0));
  Frame(0.5f);
  // Exact equality: the last write has to be the end value itself, not a sum that comes close to
  // it.
  EXPECT_EQ(v3, glm::vec3(3, 5, -1));
}

TEST_F(TweenKinds, ColourMovesAllFourChannels) {
  glm::vec4 c(1.0f, 0.0f, 0.0f, 1.0f);
  Tweens::Color([&] { return c; }, [&](glm::vec4 v) { c = v; }, glm::vec4(0, 1, 0, 0), 1.0f).SetEase(Ease::Linear);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(c.r, 0.75f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.75f);
}

TEST_F(TweenKinds, AlphaMovesOnlyAlphaAndKeepsLiveColour) {
  glm::vec4 c(1.0f, 0.5f, 0.25f, 1.0f);
  Tweens::Alpha([&] { return c; }, [&](glm::vec4 v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  Frame(0.25f);
  c.r = 0.1f;  // someone else recolours it meanwhile
  Frame(0.25f);
  // The setter receives a whole colour, so the tween must read the current one again before each
  // write. Using the colour from the start would put red back to 1.
  EXPECT_FLOAT_EQ(c.r, 0.1f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  Frame(0.5f);
  EXPECT_EQ(c.a, 0.0f);
}

TEST_F(TweenKinds, FillStaysWithinZeroAndOne) {
  float fill = 0.2f;
  float highest = 0.0f;
  Tweens::Fill([&] { return fill; },
               [&](float v) {
                 fill = v;
                 // Keeps the largest value ever handed over, so an overshoot that was corrected
                 // later would still show.
                 highest = std::max(highest, v);
               },
               1.0f, 1.0f)
      .SetEase(Ease::OutBack);
  Frame(0.5f);  // out-back overshoots here
  // Unclamped, the fill would be 0.2 + 0.8 * 1.0877, about 1.07.
  EXPECT_EQ(fill, 1.0f);
  Frame(0.5f);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_LE(highest, 1.0f);
}

TEST_F(TweenKinds, FloatHandsAPlainValueToItsSetter) {
  // Lies outside the range 2 to 4, so a setter that never ran would be noticed.
  float seen = -1.0f;
  Tweens::Float(2.0f, 4.0f, 1.0f, [&](float v) { seen = v; }).SetEase(Ease::Linear);
  Frame(0.5f);
  EXPECT_FLOAT_EQ(seen, 3.0f);
  Frame(0.5f);
  EXPECT_EQ(seen, 4.0f);
}

TEST_F(TweenKinds, NullAccessorsAreRejected) {
  // The error comes from the creating call itself, before any frame could use the missing
  // function.
  EXPECT_THROW(Tweens::To(nullptr, [](float) {}, 1.0f, 1.0f), std::invalid_argument);
  EXPECT_THROW(Tweens::To([] { return 0.0f; }, nullptr, 1.0f, 1.0f), std::invalid_argument);
  EXPECT_THROW(Tweens::Punch(nullptr, [](glm::vec3) {}, glm::vec3(1), 1.0f), std::invalid_argument);
  EXPECT_THROW(Tweens::DelayedCall(1.0f, nullptr), std::invalid_argument);
  try {
    Tweens::Alpha(nullptr, [](glm::vec4) {}, 0.0f, 1.0f);
    FAIL();
  } catch (const std::invalid_argument& e) {
    // Matches only at the start of the text, so the message must name the function that was
    // called.
    EXPECT_EQ(std::string(e.what()).rfind("[Tweens] Alpha()", 0), 0u) << e.what();
  }
}

TEST_F(TweenKinds, FastRotationTakesTheShortWay) {
  glm::quat q(1, 0, 0, 0);
  Tweens::Rotate([&] { return q; }, [&](glm::quat v) { q = v; }, glm::vec3(0, 270, 0), 1.0f).SetEase(Ease::Linear);
  Frame(0.5f);
  // 270 degrees is the same direction as -90, so the short way runs backwards and is at -45
  // halfway.
  ExpectSameAxes(q, AboutY(-45.0f));
  Frame(0.5f);
  ExpectSameAxes(q, AboutY(270.0f));
}

TEST_F(TweenKinds, RotationBeyond360TurnsThroughWholeTurns) {
  glm::quat q(1, 0, 0, 0);
  // A turn of 720 degrees ends where it began, so the short way would not move at all.
  // Quarter-turn samples show that the angles themselves are blended: 720 * 0.125 = 90.
  Tweens::Rotate([&] { return q; }, [&](glm::quat v) { q = v; }, glm::vec3(0, 720, 0), 1.0f,
                 RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  Frame(0.125f);
  ExpectSameAxes(q, AboutY(90.0f));
  Frame(0.125f);
  ExpectSameAxes(q, AboutY(180.0f));
  Frame(0.125f);
  ExpectSameAxes(q, AboutY(270.0f));
  Frame(0.625f);
  ExpectSameAxes(q, glm::quat(1, 0, 0, 0));
}

TEST_F(TweenKinds, RotationBeyond360StartsFromTheCurrentAngles) {
  glm::quat q = TweenEuler::ToQuaternion({0, 90, 0});
  Tweens::Rotate([&] { return q; }, [&](glm::quat v) { q = v; }, glm::vec3(0, 360, 0), 1.0f,
                 RotateMode::FastBeyond360)
      .SetEase(Ease::Linear);
  Frame(0.5f);
  // The angle runs from 90 to 360 and is at 90 + 270 * 0.5 = 225 halfway.
  ExpectSameAxes(q, AboutY(225.0f));
}

TEST_F(TweenKinds, RelativeRotationAddsToTheStart) {
  glm::quat q = AboutY(30.0f);
  Tweens::Rotate([&] { return q; }, [&](glm::quat v) { q = v; }, glm::vec3(0, 400, 0), 1.0f,
                 RotateMode::FastBeyond360)
      .SetRelative();
  Frame(1.0f);
  // The given angles are added to the start, 30 + 400 = 430, instead of being the goal. Only the
  // end is checked, so the easing does not matter.
  ExpectSameAxes(q, AboutY(430.0f));
}

TEST_F(TweenKinds, QuaternionRotationEndsExactly) {
  glm::quat q(1, 0, 0, 0);
  // Normalized because only a unit quaternion is a pure rotation. It is tilted about all three
  // axes, so no component is trivially right.
  const glm::quat end = glm::normalize(glm::quat(0.3f, 0.5f, -0.2f, 0.7f));
  Tweens::Rotate([&] { return q; }, [&](glm::quat v) { q = v; }, end, 1.0f).SetEase(Ease::InOutSine);
  Frame(0.5f);
  EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  Frame(0.5f);
  // Compares the components, sign included, so the end must be written as it was given.
  EXPECT_EQ(q, end);
}

TEST_F(TweenKinds, OvershootingEasesRunPastTheEndRotation) {
  glm::quat q(1, 0, 0, 0);
  Tweens::Rotate([&] { return q; }, [&](glm::quat v) { q = v; }, AboutY(90.0f), 1.0f).SetEase(Ease::OutBack);
  Frame(0.5f);  // out-back(0.5) = 1.0877
  // About 97.9 degrees: the blend has to accept factors above 1 and carry on past the end.
  ExpectSameAxes(q, AboutY(90.0f * 1.0876975f));
}

TEST_F(TweenKinds, PunchSwingsAroundTheStartAndEndsOnIt) {
  glm::vec3 v(1.0f, 2.0f, 3.0f);
  float highest = 1.0f;
  float lowest = 1.0f;
  Tween t = Tweens::Punch([&] { return v; },
                          [&](glm::vec3 x) {
                            v = x;
                            highest = std::max(highest, x.x);
                            lowest = std::min(lowest, x.x);
                            // The punch has no y part, so y must hold still on every write, not
                            // just at the end.
                            EXPECT_EQ(x.y, 2.0f);
                          },
                          glm::vec3(1.0f, 0.0f, 0.0f), 1.0f, 10, 1.0f)
                .SetEase(Ease::Linear);
  Frame(0.025f);  // the first peak: a quarter swing, size 1 - 0.025
  // The start plus the faded swing: 1 + 1 * (1 - 0.025) = 1.975.
  EXPECT_NEAR(v.x, 1.975f, 1e-4f);
  // Adds a full second on top of the 0.025 already played, which takes the tween safely past its
  // end. The small steps catch the peaks between.
  for (int i = 0; i < 200; ++i) Frame(0.005f);
  EXPECT_EQ(v, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(t.IsActive());
  EXPECT_GT(highest, 1.9f);
  EXPECT_LE(highest, 2.0f);
  EXPECT_LT(lowest, 0.5f) << "full elasticity swings past the start";
}

TEST_F(TweenKinds, PunchWithoutElasticityNeverGoesPastTheStart) {
  glm::vec3 v(0.0f);
  float lowest = 0.0f;
  Tweens::Punch([&] { return v; },
                [&](glm::vec3 x) {
                  v = x;
                  // Starts at 0, so only a swing to the far side of the start could lower it.
                  lowest = std::min(lowest, x.x);
                },
                glm::vec3(2.0f, 0.0f, 0.0f), 1.0f, 5, 0.0f);
  for (int i = 0; i < 100; ++i) Frame(0.0125f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(v, glm::vec3(0.0f));
}

TEST_F(TweenKinds, PunchReturnsToTheStartEvenWhenCutShort) {
  glm::vec3 v(5.0f, 0.0f, 0.0f);
  Tween t = Tweens::Punch([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(0, 3, 0), 2.0f, 4, 0.5f);
  Frame(0.3f);
  EXPECT_NE(v, glm::vec3(5, 0, 0));
  // Cut off after 0.3 of 2 seconds. A punch ends on its start value, so completing it takes y back
  // to 0 and not to 3.
  t.Complete();
  EXPECT_EQ(v, glm::vec3(5, 0, 0));
}

}  // namespace
