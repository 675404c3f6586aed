/*
 * Checks that the built-in noise is bounded, smooth and repeatable, and that a replacement
 * function lasts only as long as the player.
 */
#include "platform/engine/noise.h"

#include <gtest/gtest.h>

#include "platform/engine/player.h"

namespace {

using engine::Noise;

TEST(NoiseTest, TheBuiltInNoiseIsSmoothAndInRange) {
  float previous = Noise::BuiltInPerlin(0.0f, 0.3f);
  bool varies = false;
  for (int i = 1; i <= 400; ++i) {
    const float x = static_cast<float>(i) * 0.05f;
    const float v = Noise::BuiltInPerlin(x, 0.3f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    EXPECT_LT(std::abs(v - previous), 0.2f) << "at " << x;
    varies = varies || std::abs(v - 0.5f) > 0.05f;
    previous = v;
  }
  EXPECT_TRUE(varies);
  // At whole-number coordinates gradient noise is zero, which lands on 0.5 in this range. A
  // constant 0.5 would pass here, so varies rules that out.
  EXPECT_FLOAT_EQ(Noise::BuiltInPerlin(3.0f, 7.0f), 0.5f);
  EXPECT_EQ(Noise::BuiltInPerlin(1.7f, -2.2f), Noise::BuiltInPerlin(1.7f, -2.2f));
}

TEST(NoiseTest, AStubReplacesItUntilTheTeardown) {
  {
    engine::Player player;
    Noise::SetPerlin([](float x, float y) { return x + y; });
    EXPECT_FLOAT_EQ(Noise::Perlin(0.25f, 0.5f), 0.75f);
  }
  EXPECT_FLOAT_EQ(Noise::Perlin(0.25f, 0.5f), Noise::BuiltInPerlin(0.25f, 0.5f));
}

}  // namespace
