/*
 * Checks the simulated vibration service through its static entry points. The platform setting and
 * the has-vibrator flag together decide whether GetSystemService gives an object or null, and that
 * one object keeps a list of pulse lengths. All of this is process-wide state, so a test must
 * start and end from the reset condition.
 */
#include "platform/sdk/vibrator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/application.h"

namespace {

using engine::Application;
using engine::RuntimePlatform;
using engine::Vibrator;

class VibratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::SetPlatform(RuntimePlatform::Android);
    Vibrator::ResetShared();
  }
  void TearDown() override {
    // Reset here as well as in SetUp, so a cleared flag or recorded pulses cannot leak into a
    // later test.
    Vibrator::ResetShared();
    Application::SetPlatform(RuntimePlatform::Android);
  }
};

TEST_F(VibratorTest, AnAndroidDeviceHandsOutOneVibratorThatRecordsEachPulseInOrder) {
  Vibrator* vibrator = Vibrator::GetSystemService();
  ASSERT_NE(vibrator, nullptr);
  EXPECT_EQ(Vibrator::GetSystemService(), vibrator);
  vibrator->Vibrate(12);
  vibrator->Vibrate(9);
  vibrator->Vibrate(20);
  EXPECT_EQ(vibrator->Pulses(), (std::vector<std::int64_t>{12, 9, 20}));
  vibrator->ClearPulses();
  EXPECT_TRUE(vibrator->Pulses().empty());
}

TEST_F(VibratorTest, ADeviceWithoutVibratorOrAnotherPlatformAnswersNothing) {
  Vibrator::SetDeviceHasVibrator(false);
  EXPECT_FALSE(Vibrator::DeviceHasVibrator());
  EXPECT_EQ(Vibrator::GetSystemService(), nullptr);

  // The flag goes back to true first, so the nulls below can come only from the platform.
  Vibrator::SetDeviceHasVibrator(true);
  for (RuntimePlatform platform : {RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxPlayer,
                                   RuntimePlatform::LinuxEditor, RuntimePlatform::WindowsEditor}) {
    Application::SetPlatform(platform);
    EXPECT_EQ(Vibrator::GetSystemService(), nullptr) << static_cast<int>(platform);
  }
}

TEST_F(VibratorTest, AResetGivesBackADeviceWithAVibratorAndNoPulses) {
  Vibrator::GetSystemService()->Vibrate(5);
  Vibrator::SetDeviceHasVibrator(false);
  // One call must undo both the recorded 5 and the cleared flag.
  Vibrator::ResetShared();
  ASSERT_NE(Vibrator::GetSystemService(), nullptr);
  EXPECT_TRUE(Vibrator::GetSystemService()->Pulses().empty());
}

}  // namespace
