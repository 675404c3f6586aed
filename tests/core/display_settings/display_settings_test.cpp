/*
 * Checks that the frame rate and render scale a player chooses are applied to the engine, stored
 * in the preferences and found again after a restart. The base fixture gives a test its own data
 * directory and imitates a new run with Restart(), while the render scale tests also keep an
 * engine player in which the component lives. Stored values have to be set before the code that
 * loads them runs: OnRuntimeMethodLoad() for the frame rate, MakeInGame() for the scale.
 */
#include "core/display_settings/display_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/preferences.h"
#include "tests/support/data_directory.h"

namespace {

using zindle::DynamicResolution;
using zindle::FrameRateSetter;

// Every test gets its own data directory, so the preferences file starts absent.
class DisplaySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeFreshDataDirectory("zindle-display");
    ASSERT_FALSE(dir_.empty());
    Restart();
  }
  // The preferences and the frame rate belong to the whole process, so both are put back before
  // the directory is left; otherwise one test's values would reach the next.
  void TearDown() override {
    engine::PlayerPrefs::Reset();
    engine::Application::SetTargetFrameRate(-1);
    test_support::LeaveDataDirectory(dir_);
  }
  // What a new run of the program starts from: nothing in memory, the files on disk.
  static void Restart() {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    // -1 differs from every rate tested here, so a later 60 or 30 must come from the load under
    // test.
    engine::Application::SetTargetFrameRate(-1);
  }

  std::filesystem::path dir_;
};

// ---- frame rate ----

using FrameRate = DisplaySettingsTest;

TEST_F(FrameRate, AFirstStartSetsAndStores60) {
  FrameRateSetter::OnRuntimeMethodLoad();
  EXPECT_EQ(FrameRateSetter::GetTargetFps(), 60);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  engine::PlayerPrefs::Reset();  // read back from the file
  // The fallback of -1 tells a missing key from a stored 60.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(FrameRateSetter::TargetFpsID, -1), 60);
}

TEST_F(FrameRate, AChoiceHoldsOverRestarts) {
  FrameRateSetter::OnRuntimeMethodLoad();
  FrameRateSetter::SetTargetFps(30);
  // The second run reads what the first one left on disk, so a start that wrote the default over
  // the 30 would fail here.
  for (int run = 0; run < 2; ++run) {
    Restart();
    FrameRateSetter::OnRuntimeMethodLoad();
    EXPECT_EQ(FrameRateSetter::GetTargetFps(), 30) << "run " << run;
  }
}

TEST_F(FrameRate, AStoredRateOfZeroOrLessGives60) {
  for (int stored : {0, -5}) {
    engine::PlayerPrefs::SetInt(FrameRateSetter::TargetFpsID, stored);
    FrameRateSetter::OnRuntimeMethodLoad();
    EXPECT_EQ(FrameRateSetter::GetTargetFps(), 60) << stored;
    // The corrected rate is written back too: a stored -5 becomes 60 in the preferences, not just
    // in force.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(FrameRateSetter::TargetFpsID), 60);
  }
}

TEST_F(FrameRate, EveryChangeIsAnnouncedWithTheRateInForce) {
  std::vector<int> heard;
  FrameRateSetter::OnTargetFpsChanged().Connect(this, [&](int fps) { heard.push_back(fps); });
  FrameRateSetter::SetTargetFps(30);
  FrameRateSetter::SetTargetFps(45);
  EXPECT_EQ(heard, (std::vector<int>{30, 45}));
}

TEST_F(FrameRate, TheReloadResetDropsTheListeners) {
  int heard = 0;
  FrameRateSetter::OnTargetFpsChanged().Connect(this, [&](int) { ++heard; });
  zindle::DomainReloadHandler::OnRuntimeLoad();
  FrameRateSetter::SetTargetFps(30);
  EXPECT_EQ(heard, 0);
  // The count is checked as well, since a silent listener could still be held in the signal.
  EXPECT_EQ(FrameRateSetter::OnTargetFpsChanged().Count(), 0);
}

// ---- render scale ----

class RenderScale : public DisplaySettingsTest {
 protected:
  // The root game comes first because the component registers as a service of AGame. The step then
  // lets the engine bring both up, so a stored factor must be in the preferences before this call.
  DynamicResolution* MakeInGame() {
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    DynamicResolution* dr = engine::GameObject::Create("dr")->AddComponent<DynamicResolution>();
    player->Step();
    return dr;
  }
  void SetUp() override {
    DisplaySettingsTest::SetUp();
    player = std::make_unique<engine::Player>();
  }
  // The player goes first, while the data directory and the preferences its objects use are still
  // in place.
  void TearDown() override {
    player.reset();
    DisplaySettingsTest::TearDown();
  }
  std::unique_ptr<engine::Player> player;
};

TEST_F(RenderScale, NothingStoredReadsAsFull) {
  DynamicResolution* dr = MakeInGame();
  EXPECT_EQ(dr->DynamicResolutionFactor(), 1.0f);
  EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(1.0f, 1.0f));
}

TEST_F(RenderScale, RegistersItselfAndAppliesTheStoredFactorBeforeItsFirstFrame) {
  engine::PlayerPrefs::SetFloat(DynamicResolution::PreferenceKey(), 0.5f);
  DynamicResolution* dr = MakeInGame();
  EXPECT_EQ(zindle::AGame::Service<DynamicResolution>(), dr);
  EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(0.5f, 0.5f));
}

TEST_F(RenderScale, TheKeyIsTheProductNameWithTheSuffix) {
  EXPECT_EQ(DynamicResolution::PreferenceKey(), engine::Application::productName() + "_dynamicResolution");
}

// The chosen factor is set under the two limits; applied is expected both as the buffer scale and
// as the factor read back.
struct ClampCase {
  float minimum, maximum, chosen, applied;
};

TEST_F(RenderScale, FactorsAreKeptWithinTheLimitsAndStoredAsApplied) {
  DynamicResolution* dr = MakeInGame();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // With limits 0.25 to 1, 0.1 rises to 0.25 and 2 drops to 1. A minimum of 0.5 lifts 0.25 to 0.5.
  // NaN fails every comparison, so it needs its own answer, which is full scale.
  const ClampCase cases[] = {
      {0.25f, 1.0f, 0.5f, 0.5f}, {0.25f, 1.0f, 0.1f, 0.25f}, {0.25f, 1.0f, 2.0f, 1.0f},
      {0.5f, 1.0f, 0.25f, 0.5f}, {0.25f, 1.0f, nan, 1.0f},
  };
  for (const ClampCase& c : cases) {
    dr->FactorLimits = {c.minimum, c.maximum};
    dr->SetDynamicResolutionFactor(c.chosen);
    EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(c.applied)) << c.chosen;
    EXPECT_EQ(dr->DynamicResolutionFactor(), c.applied) << c.chosen;
  }
}

TEST_F(RenderScale, ApplyingDoesNotStore) {
  DynamicResolution* dr = MakeInGame();
  // The return value is the clamped factor, 0.25 for 0.1. The getter still says 1 because it reads
  // the stored choice, and none exists.
  EXPECT_EQ(dr->ApplyDynamicResolutionFactor(0.1f), 0.25f);
  EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(0.25f));
  EXPECT_EQ(dr->DynamicResolutionFactor(), 1.0f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(DynamicResolution::PreferenceKey()));
}

TEST_F(RenderScale, TheChoiceSurvivesARestartWithoutAQuit) {
  DynamicResolution* dr = MakeInGame();
  dr->SetDynamicResolutionFactor(0.25f);
  player.reset();
  Restart();
  // The scale is back at full before a component exists, which proves that the 0.25 below is
  // loaded again and not left over.
  EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(1.0f));
  player = std::make_unique<engine::Player>();
  dr = MakeInGame();
  EXPECT_EQ(dr->DynamicResolutionFactor(), 0.25f);
  EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(0.25f));
}

TEST_F(RenderScale, ADamagedStoredFactorReadsAsFull) {
  // Written straight to the preferences, since SetDynamicResolutionFactor() would limit the value
  // before storing it.
  engine::PlayerPrefs::SetFloat(DynamicResolution::PreferenceKey(), std::numeric_limits<float>::infinity());
  DynamicResolution* dr = MakeInGame();
  EXPECT_EQ(dr->DynamicResolutionFactor(), 1.0f);
  EXPECT_EQ(DynamicResolution::RenderBufferScale(), glm::vec2(1.0f));
}

TEST_F(RenderScale, ADestroyedComponentReadsAsMissing) {
  DynamicResolution* dr = MakeInGame();
  engine::Destroy(dr->GetGameObject());
  player->Step();
  EXPECT_EQ(zindle::AGame::Service<DynamicResolution>(), nullptr);
}

}  // namespace
