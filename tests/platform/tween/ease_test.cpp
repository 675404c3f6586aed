/*
 * Checks the easing formulas at points worked out by hand, then the properties they share. The
 * table feeds a parameterized test that calls Eases::Evaluate without overshoot, amplitude or
 * period, so it covers the defaults. Later tests pass those parameters explicitly, go past the end
 * of the range and convert names both ways. Two loops walk the enum by its integer values up to
 * InOutBounce, so they depend on the values being contiguous from 0 with InOutBounce last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/ease.h"

using engine::Ease;
using engine::Eases;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;  // worked out by hand from the formulas
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

// The tolerance is absolute, and the ease name is printed on failure because the parameter alone
// says little about which formula was off.
TEST_P(EaseValues, MatchHandComputedPoints) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(Eases::Evaluate(c.ease, c.t), c.expected, 1e-5f)
      << Eases::Name(c.ease) << " at " << c.t;
}

// Values follow from the formulas by hand. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The in-out
// forms run the in form at half size over the first half, so InOutCubic at 0.25 is 0.5 * 0.125 =
// 0.0625. InBounce mirrors OutBounce: at 0.5 it is 1 - 0.765625 = 0.234375, and InOutBounce at
// 0.25 is half of that, 0.1171875.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f},
                      EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f},
                      EaseCase{Ease::OutQuad, 0.25f, 0.4375f},
                      EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f},
                      EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f},
                      EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
                      EaseCase{Ease::InQuart, 0.5f, 0.0625f},
                      EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      EaseCase{Ease::InOutQuart, 0.25f, 0.03125f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutQuint, 0.75f, 0.984375f},
                      EaseCase{Ease::InSine, 0.5f, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.5f, 0.7071068f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::InExpo, 0.0f, 0.0f},
                      EaseCase{Ease::OutExpo, 0.5f, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.25f, 0.015625f},
                      EaseCase{Ease::InCirc, 0.5f, 0.1339746f},
                      EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
                      EaseCase{Ease::OutBounce, 0.2f, 0.3025f},
                      EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::OutBounce, 0.8f, 0.94f},
                      EaseCase{Ease::OutBounce, 0.95f, 0.98453125f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f},
                      // Elastic, amplitude 1, period 0.3 (0.45 in-out): the phase lands on
                      // multiples of 30 and 50 degrees at these points.
                      EaseCase{Ease::OutElastic, 0.1f, 1.25f},
                      EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f},
                      EaseCase{Ease::InOutElastic, 0.25f, 0.0119694f},
                      EaseCase{Ease::InOutElastic, 0.75f, 0.9880306f}));

TEST(EaseEnds, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    // Compared with a tolerance, since formulas built on sines, roots or powers need not land
    // exactly on 0 and 1 in float.
    EXPECT_NEAR(Eases::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << Eases::Name(ease);
    EXPECT_NEAR(Eases::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << Eases::Name(ease);
  }
}

TEST(EaseParameters, OvershootShapesBack) {
  // Without overshoot OutBack is OutCubic; a larger one swings further.
  EXPECT_NEAR(Eases::Evaluate(Ease::OutBack, 0.5f, 0.0f, 0.0f), 0.875f, 1e-6f);
  // At 0.5 the cubic gives 1 - 0.125 = 0.875, and overshoot adds to that. The default already
  // reaches 1.0876975, so an overshoot of 3 has to end up above it.
  EXPECT_GT(Eases::Evaluate(Ease::OutBack, 0.5f, 3.0f, 0.0f), Eases::Evaluate(Ease::OutBack, 0.5f));
  // Passing the default overshoot by hand must match leaving it out. The last argument is 0
  // because OutBack has no use for a period.
  EXPECT_NEAR(Eases::Evaluate(Ease::OutBack, 0.5f, engine::kDefaultOvershoot, 0.0f),
              Eases::Evaluate(Ease::OutBack, 0.5f), 1e-7f);
}

// The curve is 1 plus a sine whose amplitude decays as 2 to the power -10t. At 0.1 that factor is
// 0.5, so amplitude 2 at the sine's peak gives 1 + 2 * 0.5 = 2. At 0.5 the factor is 0.03125 and
// the sine of 7pi/6 is -0.5, which gives 0.984375.
TEST(EaseParameters, AmplitudeAndPeriodShapeElastic) {
  // Amplitude 2, period 0.3: shift = 0.3 / 2pi * asin(1/2) = 0.025, so at 0.1 the sine is at its peak.
  EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.1f, 2.0f, 0.3f), 2.0f, 1e-5f);
  // An amplitude below 1 counts as 1, and a period of 0 picks the default.
  EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.1f, 0.5f, 0.0f), 1.25f, 1e-5f);
  // Period 0.6 instead of 0.3: shift 0.15, phase (0.5 - 0.15) * 2pi / 0.6 = 7pi/6.
  EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0.6f), 1.0f - 0.03125f * 0.5f, 1e-5f);
}

TEST(EaseRange, IsNotClampedPastTheEnd) {
  // A driver that overruns 1 (a screen swipe does) sees the formula fall back below 1.
  EXPECT_NEAR(Eases::Evaluate(Ease::InOutQuad, 1.25f), 0.875f, 1e-6f);
  EXPECT_NEAR(Eases::Evaluate(Ease::Linear, 1.5f), 1.5f, 1e-6f);
}

TEST(EaseNames, RoundTripAndRejectUnknown) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    const auto parsed = Eases::Parse(Eases::Name(ease));
    // A fatal check, because the next line dereferences the optional.
    ASSERT_TRUE(parsed.has_value()) << i;
    EXPECT_EQ(*parsed, ease);
  }
  EXPECT_EQ(Eases::Name(Ease::OutQuad), "OutQuad");
  // Names are matched with their exact case, so the lower-case form is rejected.
  EXPECT_FALSE(Eases::Parse("outquad").has_value());
  EXPECT_FALSE(Eases::Parse("").has_value());
}

TEST(EaseDefaults, AreOutQuadForTweensAndLinearForSequences) {
  // Code that leaves out the ease relies on these two constants, so changing either would alter
  // such animations without touching their call sites.
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
  EXPECT_EQ(engine::kDefaultSequenceEase, Ease::Linear);
}

}  // namespace
