// Haptic pulses through the real save data: gated by the app record's "vib" and by the device
// having a vibrator.

#include "gameplay/vibration/vibrations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gameplay/save/save_data.h"
#include "platform/engine/application.h"
#include "platform/sdk/vibrator.h"
#include "tests/gameplay/save/save_test_support.h"

namespace {

using engine::Vibrator;
using zindle::SaveData;
using zindle::VibrationIntensity;
using zindle::Vibrations;
using Pulses = std::vector<std::int64_t>;

// Tests run as on Android, the platform on which the vibrator service can be found. The base
// fixture supplies the save directory and the frame loop.
class VibrationsTest : public save_test::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  }
  void TearDown() override {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    SaveDataTest::TearDown();
  }

  // Saved files have to be in place before this call, because it starts the game, loads the
  // records and steps until they are in memory.
  void LoadAll() {
    StartGame();
    SaveData::LoadAsync();
    EndRemoteFetch();
    ASSERT_TRUE(StepUntil([] { return SaveData::IsLoaded(); }));
  }

  // What the device's vibrator was asked for, whether or not the game holds it.
  static Pulses Device() {
    // The service is handed out only on Android with a vibrator present, so both are set for the
    // look-up. The vibrator flag is put back afterwards, but the platform stays Android.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    const bool had = Vibrator::DeviceHasVibrator();
    Vibrator::SetDeviceHasVibrator(true);
    Pulses pulses = Vibrator::GetSystemService()->Pulses();
    Vibrator::SetDeviceHasVibrator(had);
    return pulses;
  }
};

TEST_F(VibrationsTest, TheThreeStrengthsPassTheirMillisecondsOnceTheSettingIsLoaded) {
  LoadAll();
  ASSERT_TRUE(Vibrations::VibrationsEnabled());
  Vibrations::Vibrate(VibrationIntensity::Light);
  Vibrations::Vibrate(VibrationIntensity::Moderate);
  Vibrations::Vibrate(VibrationIntensity::Strong);
  // The overload for a plain duration passes its milliseconds through unchanged.
  Vibrations::Vibrate(std::int64_t{35});
  EXPECT_EQ(Device(), (Pulses{9, 12, 20, 35}));
}

TEST_F(VibrationsTest, NothingIsSentBeforeTheSaveDataIsLoaded) {
  // The game runs but no load is started, so the setting is unknown and counts as off.
  StartGame();
  EXPECT_FALSE(Vibrations::VibrationsEnabled());
  Vibrations::Vibrate(VibrationIntensity::Moderate);
  EXPECT_TRUE(Device().empty());
}

TEST_F(VibrationsTest, TheSavedSettingOffLeavesTheVibratorUntouched) {
  // The record is written before LoadAll(), which then reads the setting as off.
  Seal("appdata.dat", "appdata", R"({"vib":false})");
  LoadAll();
  EXPECT_FALSE(Vibrations::VibrationsEnabled());
  Vibrations::Vibrate(VibrationIntensity::Moderate);
  EXPECT_TRUE(Device().empty());
}

TEST_F(VibrationsTest, WithoutAVibratorServiceNothingHappensAndNothingIsReported) {
  struct NoVibrator {
    const char* what;
    bool deviceHasOne;
    engine::RuntimePlatform platform;
  };
  LoadAll();
  for (const NoVibrator& c : {NoVibrator{"a phone without vibrator", false, engine::RuntimePlatform::Android},
                              NoVibrator{"not on Android", true, engine::RuntimePlatform::LinuxPlayer},
                              NoVibrator{"in the editor", true, engine::RuntimePlatform::LinuxEditor}}) {
    // The game keeps the service it found, so that has to be dropped before each case; otherwise
    // the first result would decide them all.
    Vibrations::ResetClassState();
    Vibrator::ResetShared();
    Vibrator::SetDeviceHasVibrator(c.deviceHasOne);
    engine::Application::SetPlatform(c.platform);
    engine::ScopedLogCapture log;
    Vibrations::Vibrate(VibrationIntensity::Strong);
    EXPECT_EQ(Vibrations::Vibrator(), nullptr) << c.what;
    // Comes after the null check above, because Device() switches the platform back to Android.
    EXPECT_TRUE(Device().empty()) << c.what;
    EXPECT_TRUE(log.Entries().empty()) << c.what;
  }
}

TEST_F(VibrationsTest, TheServiceIsFetchedOnceOnFirstUseAndKeptForTheRun) {
  LoadAll();
  Vibrator::SetDeviceHasVibrator(false);
  // This first use finds no service, and that answer is kept as well.
  Vibrations::Vibrate(VibrationIntensity::Light);
  // A vibrator that turns up later is not looked for again.
  Vibrator::SetDeviceHasVibrator(true);
  Vibrations::Vibrate(VibrationIntensity::Light);
  EXPECT_TRUE(Device().empty());

  // A fresh run looks again.
  Vibrations::ResetClassState();
  // After the reset the service is looked up again and found, so only this pulse of 9 arrives; the
  // two earlier ones were not queued.
  Vibrations::Vibrate(VibrationIntensity::Light);
  EXPECT_EQ(Device(), (Pulses{9}));
}

}  // namespace
