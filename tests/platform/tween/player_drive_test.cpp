// The engine's frame loop drives the tweens on their own clocks.

#include <gtest/gtest.h>

#include "platform/engine/player.h"
#include "platform/tween/tween.h"

namespace {

using engine::Ease;
using engine::Tweens;
using engine::UpdateType;

TEST(TweensInThePlayer, EachUpdateTypeFollowsItsOwnClock) {
  engine::TweenManager::Reset();
  engine::Player player;
  player.SetManualDelta(0.1f);
  player.SetTimeScale(0.5f);
  float scaled = 0, unscaled = 0, fixed = 0;
  Tweens::Float(0, 1, 1, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tweens::Float(0, 1, 1, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Unscaled);
  Tweens::Float(0, 1, 1, [&](float v) { fixed = v; }).SetEase(Ease::Linear).SetUpdate(UpdateType::Fixed);
  player.RunFrames(4);  // 0.4 s of real time, 0.2 s of game time, ten fixed steps
  EXPECT_NEAR(scaled, 0.2f, 1e-4);
  EXPECT_NEAR(unscaled, 0.4f, 1e-4);
  EXPECT_NEAR(fixed, 0.2f, 1e-4);
}

TEST(TweensInThePlayer, TearingThePlayerDownEndsEveryTween) {
  engine::TweenManager::Reset();
  engine::Tween t;
  {
    engine::Player player;
    t = Tweens::Float(0, 1, 10, [](float) {});
    player.Step();
    EXPECT_TRUE(t.IsActive());
  }
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(engine::TweenManager::ActiveCount(), 0);
}

}  // namespace
