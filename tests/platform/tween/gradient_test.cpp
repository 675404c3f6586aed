/*
 * Checks a gradient that evaluates colour and alpha from two separate key lists, either blending
 * between keys or picking one of them. The tests cover missing keys, unsorted keys and times
 * outside the keys.
 */
#include "platform/tween/gradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Gradient;

void ExpectColor(const glm::vec4& got, const glm::vec4& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "channel " << i;
}

TEST(GradientTest, WithoutKeysItIsWhite) { ExpectColor(Gradient().Evaluate(0.3f), {1, 1, 1, 1}); }

TEST(GradientTest, BlendInterpolatesColourAndAlphaApart) {
  // At 0.25 the colour is a quarter of the way to blue, but alpha is halfway to its key at 0.5,
  // hence 0.5. Past 0.5 alpha stays at 0.
  const Gradient g({{{1, 0, 0}, 0.0f}, {{0, 0, 1}, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  ExpectColor(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f});
  ExpectColor(g.Evaluate(0.75f), {0.25f, 0, 0.75f, 0.0f});
  // Outside the keys and for times outside 0..1, the end keys hold.
  ExpectColor(g.Evaluate(-3.0f), {1, 0, 0, 1});
  ExpectColor(g.Evaluate(std::numeric_limits<float>::quiet_NaN()), {1, 0, 0, 1});
}

TEST(GradientTest, FixedTakesTheKeyAtOrAfterTheTime) {
  // Time 0.3 takes the green key at 0.5 and 0.6 takes the blue one at 1. With no alpha keys, alpha
  // is 1.
  const Gradient g({{{1, 0, 0}, 0.0f}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 1.0f}}, {}, engine::GradientMode::Fixed);
  ExpectColor(g.Evaluate(0.3f), {0, 1, 0, 1});
  ExpectColor(g.Evaluate(0.5f), {0, 1, 0, 1});
  ExpectColor(g.Evaluate(0.6f), {0, 0, 1, 1});
}

TEST(GradientTest, KeysGivenOutOfOrderAreSorted) {
  const Gradient g({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.0f}}, {});
  ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 1});
}

}  // namespace
