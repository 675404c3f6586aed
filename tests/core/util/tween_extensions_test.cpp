/*
 * Checks tweens that bring a transform to a target that may move, along a parabola or with an
 * offset, and a punch that is added to other movement. The fixture clears the static tween manager
 * around each test and fixes the frame time, so a duration translates into a number of frames.
 * Most tests run a whole tween through the player; others set up a helper by hand and call
 * SetCurrentPos with chosen progress values.
 */
#include "core/util/tween_extensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"

namespace {

using zindle::TweenExtensions;

// False as soon as one component is NaN or infinite, the usual trace of normalising a vector of
// length zero.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class TweenHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is static, so tweens left by one test would otherwise go on running in the next.
    engine::TweenManager::Reset();
    // Each frame counts as 0.1 seconds, so a tween of one second makes its last write in frame 10.
    player.SetManualDelta(0.1f);
  }
  void TearDown() override { engine::TweenManager::Reset(); }

  engine::Transform* Make(const char* name, glm::vec3 at) {
    engine::Transform* t = engine::GameObject::Create(name)->GetTransform();
    t->SetPosition(at);
    return t;
  }

  engine::Player player;
};

// ---- parabola ----

using MoveParabola = TweenHelpersTest;

TEST_F(MoveParabola, EndsExactlyOnATargetThatMoved) {
  engine::Transform* ball = Make("ball", {0, 0, 0});
  engine::Transform* goal = Make("goal", {10, 0, 0});
  engine::Tween tween = TweenExtensions::MoveParabola(ball, goal, {0, 2, 0}, {0, 0, 1}, 3.0f, 1.0f);
  for (int i = 0; i < 15; ++i) {
    // The goal moves before each step, so the write in frame 10 has seen ten moves: x is 10 + 10 *
    // 0.37 = 13.7, and the ball stays there.
    goal->SetPosition(goal->position() + glm::vec3(0.37f, 0.0f, 0.11f));
    player.Step();
    ASSERT_TRUE(Finite(ball->position()));
  }
  EXPECT_FALSE(tween.IsActive());
  const glm::vec3 expected = goal->position() - glm::vec3(0.37f * 5, 0, 0.11f * 5) + glm::vec3(0, 2, 0);
  // The goal was read at the last write (frame 10); it moved five more times since.
  EXPECT_NEAR(ball->position().x, expected.x, 1e-4);
  EXPECT_NEAR(ball->position().y, expected.y, 1e-4);
  EXPECT_NEAR(ball->position().z, expected.z, 1e-4);
}

TEST_F(MoveParabola, TheLastWriteLandsOnTheGoalPointExactly) {
  engine::Transform* ball = Make("ball", {1, 2, 3});
  engine::Transform* goal = Make("goal", {10, 0, 0});
  // The offset is given in the goal's local space. A scale of 2 turns (0, 1, 0) into two units
  // upwards, so the ball has to end at (10, 2, 0).
  goal->SetLocalScale({2, 2, 2});
  TweenExtensions::MoveParabola(ball, goal, {0, 1, 0}, {0, 0, 1}, 3.0f, 0.5f);
  player.RunFrames(5);
  EXPECT_EQ(ball->position(), goal->TransformPoint({0, 1, 0}));
}

struct BulgeCase {
  float v;
  glm::vec3 expected;
};

TEST_F(MoveParabola, TheBulgeIsLargestHalfWayAndZeroAtTheEnds) {
  // Way along +x, forward +z: the bulge goes along cross(x, z) = -y.
  engine::Transform* ball = Make("ball", {0, 0, 0});
  engine::Transform* goal = Make("goal", {10, 0, 0});
  TweenExtensions::MoveToTransformParabolaHelper helper;
  helper.Transform = ball;
  helper.Target = goal;
  // The position without the bulge is kept apart from the ball's own, which includes it. As
  // MoveParabola is not used here, the test has to fill in the starting point itself.
  helper._purePosition = ball->position();
  helper._forwardVector = {0, 0, 1};
  helper.NormalAmplitude = 3.0f;
  const BulgeCase cases[] = {
      {0.25f, {2.5f, -2.25f, 0}}, {0.5f, {5, -3, 0}}, {0.75f, {7.5f, -2.25f, 0}}, {1.0f, {10, 0, 0}}};
  for (const BulgeCase& c : cases) {
    // The straight part gives x = 10 * v. The bulge is the amplitude times the parabola value: at
    // 0.25 that is 3 * 0.75 = 2.25, at the middle the full 3, and at the end 0.
    helper.SetCurrentPos(c.v);
    EXPECT_NEAR(ball->position().x, c.expected.x, 1e-5) << c.v;
    EXPECT_NEAR(ball->position().y, c.expected.y, 1e-5) << c.v;
    EXPECT_NEAR(ball->position().z, c.expected.z, 1e-5) << c.v;
  }
  EXPECT_EQ(TweenExtensions::GetParabolaParam(0.0f), 0.0f);
  EXPECT_EQ(TweenExtensions::GetParabolaParam(0.5f), 1.0f);
  EXPECT_EQ(TweenExtensions::GetParabolaParam(1.0f), 0.0f);
}

TEST_F(MoveParabola, ASecondWriteAtTheEndStaysOnTheGoal) {
  engine::Transform* ball = Make("ball", {0, 0, 0});
  engine::Transform* goal = Make("goal", {4, 0, 0});
  TweenExtensions::MoveToTransformParabolaHelper helper;
  helper.Transform = ball;
  helper.Target = goal;
  helper._forwardVector = {0, 0, 1};
  helper.NormalAmplitude = 2.0f;
  helper.SetCurrentPos(1.0f);
  goal->SetPosition({5, 1, 0});
  // No range is left at 1, so a share found by dividing by the rest would be 0 / 0. The second
  // write must still follow the goal to its new place.
  helper.SetCurrentPos(1.0f);
  EXPECT_EQ(ball->position(), glm::vec3(5, 1, 0));
}

// The way has no length here, so its cross product with the forward vector is zero and gives no
// direction for the bulge. The ball must stay in place instead of picking up NaN.
TEST_F(MoveParabola, StartingOnTheTargetGivesNoNaN) {
  engine::Transform* ball = Make("ball", {3, 3, 3});
  engine::Transform* goal = Make("goal", {3, 3, 3});
  TweenExtensions::MoveParabola(ball, goal, {0, 0, 0}, {0, 0, 1}, 5.0f, 0.3f);
  for (int i = 0; i < 4; ++i) {
    player.Step();
    ASSERT_TRUE(Finite(ball->position())) << "frame " << i;
  }
  EXPECT_EQ(ball->position(), glm::vec3(3, 3, 3));
}

// The way and the forward vector both point along +z, so their cross product is zero although the
// distance is not. The ball must still arrive.
TEST_F(MoveParabola, AForwardAlongTheWayGivesNoNaN) {
  engine::Transform* ball = Make("ball", {0, 0, 0});
  engine::Transform* goal = Make("goal", {0, 0, 8});
  TweenExtensions::MoveParabola(ball, goal, {0, 0, 0}, {0, 0, 1}, 5.0f, 0.3f);
  for (int i = 0; i < 4; ++i) {
    player.Step();
    ASSERT_TRUE(Finite(ball->position())) << "frame " << i;
  }
  EXPECT_EQ(ball->position(), glm::vec3(0, 0, 8));
}

TEST_F(MoveParabola, ADestroyedTargetLeavesItsLastPointAsTheGoal) {
  engine::Transform* ball = Make("ball", {0, 0, 0});
  engine::Transform* goal = Make("goal", {6, 0, 0});
  TweenExtensions::MoveParabola(ball, goal, {0, 0, 0}, {0, 0, 1}, 1.0f, 1.0f);
  player.RunFrames(3);
  // The target goes away after 3 of 10 frames; the following 10 frames carry the tween past its
  // end, towards the last known point.
  engine::Destroy(goal->GetGameObject());
  player.RunFrames(10);
  EXPECT_EQ(ball->position(), glm::vec3(6, 0, 0));
}

TEST_F(MoveParabola, EndsWithTheMovedObject) {
  engine::Transform* ball = Make("ball", {0, 0, 0});
  engine::Transform* goal = Make("goal", {6, 0, 0});
  engine::Tween tween = TweenExtensions::MoveParabola(ball, goal, {0, 0, 0}, {0, 0, 1}, 1.0f, 1.0f);
  player.RunFrames(2);
  engine::Destroy(ball->GetGameObject());
  // Only 5 of the 10 frames have passed by now, so the tween is inactive because its object is
  // gone and not because its time ran out.
  player.RunFrames(3);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(MoveParabola, MissingTransformsAreRefused) {
  engine::Transform* ball = Make("ball", {0, 0, 0});
  // Either transform may be the missing one, and the exception comes from the call itself, before
  // any frame runs.
  EXPECT_THROW(TweenExtensions::MoveParabola(nullptr, ball, {}, {0, 0, 1}, 1, 1), std::invalid_argument);
  EXPECT_THROW(TweenExtensions::MoveParabola(ball, nullptr, {}, {0, 0, 1}, 1, 1), std::invalid_argument);
}

TEST_F(MoveParabola, OffsetHelperMovesTowardsTheOffsetPoint) {
  engine::Transform* box = Make("box", {0, 0, 0});
  engine::Transform* goal = Make("goal", {10, 0, 0});
  TweenExtensions::MoveToTransformOffsetHelper helper;
  helper.Transform = box;
  helper.Target = goal;
  helper.TargetLocalOffset = {0, 4, 0};
  // The goal point is (10, 4, 0), so half of the way from the origin is (5, 2, 0).
  helper.SetCurrentPos(0.5f);
  EXPECT_NEAR(box->position().x, 5.0f, 1e-5);
  EXPECT_NEAR(box->position().y, 2.0f, 1e-5);
  // Half of the rest of the range is half of the rest of the way.
  helper.SetCurrentPos(0.75f);
  EXPECT_NEAR(box->position().x, 7.5f, 1e-5);
  helper.SetCurrentPos(1.0f);
  EXPECT_EQ(box->position(), glm::vec3(10, 4, 0));
}

// ---- blendable punch ----

using BlendablePunch = TweenHelpersTest;

// The punch must add its change to the current position; writing absolute positions would wipe out
// the sideways movement. After 14 frames x is 1 + 14 * 0.5 = 8, while y and z are back at their
// start.
TEST_F(BlendablePunch, LeavesTheTargetWhereOtherMovementsPutIt) {
  engine::Transform* box = Make("box", {1, 2, 3});
  engine::Tween punch = TweenExtensions::BlendablePunchPosition(box, {0, 2, 0}, 1.0f, 6, 0.5f);
  bool moved = false;
  for (int i = 0; i < 14; ++i) {
    box->SetPosition(box->position() + glm::vec3(0.5f, 0, 0));  // another movement, every frame
    player.Step();
    // Shows that the punch had a visible effect; without this, a tween that did nothing would pass
    // the final checks.
    if (std::fabs(box->position().y - 2.0f) > 0.1f) moved = true;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(punch.IsActive());
  EXPECT_NEAR(box->position().x, 1 + 0.5f * 14, 1e-4);
  EXPECT_NEAR(box->position().y, 2.0f, 1e-4);
  EXPECT_NEAR(box->position().z, 3.0f, 1e-4);
}

TEST_F(BlendablePunch, PunchesOnOneTargetAddUp) {
  engine::Transform* once = Make("once", {0, 0, 0});
  engine::Transform* twice = Make("twice", {0, 0, 0});
  TweenExtensions::BlendablePunchPosition(once, {1, 0, 0}, 1.0f, 4, 1.0f);
  TweenExtensions::BlendablePunchPosition(twice, {1, 0, 0}, 1.0f, 4, 1.0f);
  TweenExtensions::BlendablePunchPosition(twice, {1, 0, 0}, 1.0f, 4, 1.0f);
  // These nine frames all lie before the end in frame 10, so the doubled displacement is compared
  // while the punches are still running.
  for (int i = 0; i < 9; ++i) {
    player.Step();
    EXPECT_NEAR(twice->position().x, 2.0f * once->position().x, 1e-5) << "frame " << i;
  }
  // Goes past the end, where the contributions of each punch must have cancelled out to zero.
  player.RunFrames(3);
  EXPECT_NEAR(once->position().x, 0.0f, 1e-5);
  EXPECT_NEAR(twice->position().x, 0.0f, 1e-5);
}

TEST_F(BlendablePunch, EndsWithItsDestroyedTarget) {
  engine::Transform* box = Make("box", {0, 0, 0});
  engine::Tween punch = TweenExtensions::BlendablePunchPosition(box, {1, 1, 0}, 1.0f, 10, 1.0f);
  player.Step();
  engine::Destroy(box->GetGameObject());
  // Just 4 of 10 frames have run in total, so the punch can be inactive only because its target
  // was destroyed.
  player.RunFrames(3);
  EXPECT_FALSE(punch.IsActive());
}

}  // namespace
