/*
 * Runs a recording animator on simulated quarter-second frames and compares the progress and
 * turn-off flag it receives. Activating the object delivers the first call, and later frames
 * deliver the rest. Settings must be in place before activation, which is why the helper builds
 * its objects inactive.
 */
#include "visuals/timing/time_animator_engine.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace {

using zindle::visuals::TimeAnimatorEngine;
using zindle::visuals::TimeControler;

using Progress = std::vector<std::pair<float, bool>>;

class Recorded : public TimeAnimatorEngine {
 public:
  // Keeps the calls in order, so tests can compare whole sequences including repeats.
  void UpdateProgress(float progressValue, bool turnOff) override { calls.emplace_back(progressValue, turnOff); }
  Progress calls;
};

class TimeAnimatorEngineTest : public testing::Test {
 protected:
  TimeAnimatorEngineTest() { player.SetManualDelta(0.25f); }
  Recorded* Make(engine::GameObject* parent = nullptr, float firstDelay = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create("animator", parent ? parent->GetTransform() : nullptr);
    go->SetActive(false);
    auto* a = go->AddComponent<Recorded>();
    a->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
    a->GlobalTimeSettings.Loops = 1;
    a->GlobalTimeSettings.FirstDelay = firstDelay;
    go->SetActive(true);
    return a;
  }
  engine::Player player;
};

TEST_F(TimeAnimatorEngineTest, TurnOffCoversTheFirstWaitAndTheCompletion) {
  Recorded* a = Make(nullptr, 0.5f);
  engine::Time::SetTimeScale(0.0f);  // the framework runs on unscaled time
  // The wait of 0.5 s shows up as a single held frame: the second frame uses it up and already
  // advances to 0.25.
  player.RunFrames(8);
  EXPECT_EQ(a->calls, (Progress{{0, false},  // enable
                                {0, true},   // first wait
                                {0.25f, false}, {0.5f, false}, {0.75f, false}, {1, false}, {1, false},
                                {1, true},  // the end is seen: completed
                                {1, true}}));
}

TEST_F(TimeAnimatorEngineTest, WithoutOptimalizationTheEffectStaysOn) {
  Recorded* a = Make(nullptr, 0.5f);
  a->Optimalization = false;
  player.Step();
  EXPECT_EQ(a->calls.back(), std::make_pair(0.0f, false));
}

TEST_F(TimeAnimatorEngineTest, DisablingSwitchesTheEffectOff) {
  Recorded* a = Make();
  player.Step();
  a->SetEnabled(false);
  // Disabling delivers one closing call with progress 0 and the flag set; the next frame adds
  // nothing.
  EXPECT_EQ(a->calls.back(), std::make_pair(0.0f, true));
  const auto count = a->calls.size();
  player.Step();
  EXPECT_EQ(a->calls.size(), count);
}

TEST_F(TimeAnimatorEngineTest, ResetAllTimersRestartsTheActiveAnimatorsOfTheWholeHierarchy) {
  Recorded* root = Make();
  Recorded* child = Make(root->GetGameObject());
  Recorded* off = Make(root->GetGameObject());
  off->GetGameObject()->SetActive(false);
  player.RunFrames(3);
  child->calls.clear();
  off->calls.clear();
  // Called on the child, yet it must reach up to the root, which stood at 0.75 and would otherwise
  // show 1 after the next step. The inactive sibling gets no call.
  child->ResetAllTimers();
  EXPECT_EQ(child->calls, (Progress{{0, false}}));
  EXPECT_TRUE(off->calls.empty());
  player.Step();
  EXPECT_FLOAT_EQ(root->calls.back().first, 0.25f);
  EXPECT_FLOAT_EQ(child->calls.back().first, 0.25f);
}

}  // namespace
