// The camera shake: a wobble that fades over its duration and leaves the camera where it was,
// over moves made by others, and a count of the shakes started.

#include "platform/engine/rendering/camera_shake.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

class CameraShakeTest : public ::testing::Test {
 protected:
  // Each step is a fixed 0.05 s, so the frame counts below can be worked out against a shake's
  // duration.
  void SetUp() override { player.SetManualDelta(0.05f); }
  enginetest::FreshDevice fresh;
  engine::Player player;
};

TEST_F(CameraShakeTest, AShakeWobblesForItsDurationAndLeavesThePositionAsItWas) {
  auto* shake = engine::GameObject::Create("Camera")->AddComponent<engine::CameraShake>();
  engine::Transform* t = shake->GetTransform();
  t->SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));
  shake->duration = 0.5f;
  shake->ShakeOnce();
  EXPECT_EQ(shake->shakeCount(), 1);
  float largest = 0.0f;
  // Nine steps reach 0.45 s of the 0.5 s duration, so the shake must still be running on each of
  // them.
  for (int frame = 0; frame < 9; ++frame) {
    player.Step();
    EXPECT_TRUE(shake->isShaking()) << frame;
    const glm::vec3 offset = t->localPosition() - glm::vec3(1.0f, 2.0f, 3.0f);
    // The base position is known here, so the measured displacement must equal the offset the
    // shake reports.
    EXPECT_NEAR(glm::length(offset - shake->currentOffset()), 0.0f, 1e-5f);
    EXPECT_LE(glm::length(offset), shake->amplitude * 1.5f);
    largest = std::max(largest, glm::length(offset));
  }
  EXPECT_GT(largest, 0.01f);
  // Two more steps reach 0.55 s, clearly past the end, so rounding at exactly 0.5 s cannot decide
  // the result.
  player.RunFrames(2);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_NEAR(glm::distance(t->localPosition(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST_F(CameraShakeTest, AMoveMadeDuringTheShakeIsKeptAndDisablingEndsIt) {
  auto* shake = engine::GameObject::Create("Camera")->AddComponent<engine::CameraShake>();
  engine::Transform* t = shake->GetTransform();
  shake->ShakeOnce();
  player.Step();
  // The new position is built on the wobbled one, so the test passes only if the shake takes away
  // its own last offset. Restoring a position saved at the start would lose the 5.
  t->SetLocalPosition(t->localPosition() + glm::vec3(0.0f, 0.0f, 5.0f));
  player.Step();
  shake->SetEnabled(false);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_NEAR(glm::distance(t->localPosition(), glm::vec3(0.0f, 0.0f, 5.0f)), 0.0f, 1e-5f);
  shake->SetEnabled(true);
  shake->ShakeOnce();
  EXPECT_EQ(shake->shakeCount(), 2);
}

}  // namespace
