/*
 * Steps AnimationBasic with a fixed delta of 0.25 seconds and checks when its clip starts,
 * completes and leaves. The two one-second clips write their time to the object's x, so X reads
 * the clip time directly. The engine's Animation component appears a frame after the object wakes
 * and is removed again after completion; Playing returns it, or null while there is none.
 */
#include "visuals/motion/animation_basic.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "visuals/framework/visual_context.h"

namespace {

using zindle::visuals::AnimationBasic;

class AnimationBasicTest : public testing::Test {
 protected:
  AnimationBasicTest() {
    player.SetManualDelta(0.25f);
    for (auto* clip : {walk.get(), jump.get()}) {
      clip->SetPose([](engine::GameObject& go, float t) { go.GetTransform()->SetLocalPosition({t, 0, 0}); });
    }
  }
  // The VisualContext outlives a single test, and one test replaces its random source; the reset
  // keeps that from reaching later tests.
  ~AnimationBasicTest() override { zindle::visuals::VisualContext::Get().reset(); }

  AnimationBasic* Make(const std::function<void(AnimationBasic&)>& setUp) {
    engine::GameObject* go = engine::GameObject::Create("animated");
    go->SetActive(false);
    auto* a = go->AddComponent<AnimationBasic>();
    a->Animations = {walk.get(), jump.get()};
    a->_AutoPlayIntex = AnimationBasic::AutoPlayIndex::Index;
    a->SIGNAL_ANIMATION_COMPLETED.Add(
        engine::Delegate<void(AnimationBasic*)>(this, 1, [this](AnimationBasic*) { ++completed; }));
    // setUp runs while the object is inactive, so start index, wrap mode and start time are in
    // place before the component wakes.
    setUp(*a);
    go->SetActive(true);
    return a;
  }
  static float X(const AnimationBasic* a) { return a->GetTransform()->localPosition().x; }
  static engine::Animation* Playing(const AnimationBasic* a) { return a->GetComponent<engine::Animation>(); }

  engine::Player player;
  std::unique_ptr<engine::AnimationClip> walk = std::make_unique<engine::AnimationClip>("walk", 1.0f);
  std::unique_ptr<engine::AnimationClip> jump = std::make_unique<engine::AnimationClip>("jump", 1.0f);
  int completed = 0;
};

TEST_F(AnimationBasicTest, TheClipStartsOnAFreshComponentAFrameLaterAndEndsInItsLastPose) {
  AnimationBasic* a = Make([](AnimationBasic&) {});
  EXPECT_EQ(Playing(a), nullptr);
  player.Step();  // the component is made and told to play
  ASSERT_NE(Playing(a), nullptr);
  EXPECT_EQ(walk->events().size(), 2u);
  player.Step();  // the first frame of the clip
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  player.RunFrames(3);
  EXPECT_FLOAT_EQ(X(a), 0.75f);
  EXPECT_EQ(completed, 0);
  player.Step();
  EXPECT_FLOAT_EQ(X(a), 1.0f);
  EXPECT_EQ(completed, 1);
  player.RunFrames(3);
  EXPECT_EQ(Playing(a), nullptr);
  EXPECT_FLOAT_EQ(X(a), 1.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(AnimationBasicTest, CompletingToTheDefaultReturnsToTheFirstPose) {
  AnimationBasic* a = Make([](AnimationBasic& a) { a.OnComepleteAnimationDefault = true; });
  // One frame to make the component, then five poses from 0 to 1 in steps of 0.25.
  player.RunFrames(6);
  EXPECT_EQ(completed, 1);
  player.Step();
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  player.RunFrames(4);
  EXPECT_EQ(Playing(a), nullptr);
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(AnimationBasicTest, TheSameClipWithoutForceOnlySetsTheStartTime) {
  AnimationBasic* a = Make([](AnimationBasic& a) { a._StartTimeMode = AnimationBasic::StartTime::FromStart; });
  player.RunFrames(4);
  engine::Animation* first = Playing(a);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(X(a), 0.5f);
  // Without force the running component is kept and its clip rewound, which the saved pointer and
  // x = 0 show.
  a->PlayAnimation(walk.get(), false);
  player.Step();
  EXPECT_EQ(Playing(a), first);
  EXPECT_FLOAT_EQ(X(a), 0.0f);
}

TEST_F(AnimationBasicTest, ForceReplacesTheComponentAndStartsTheClipLater) {
  AnimationBasic* a = Make([](AnimationBasic& a) { a._StartTimeMode = AnimationBasic::StartTime::FromStart; });
  player.RunFrames(4);
  // A Ref turns false when its object is destroyed, which a raw pointer could not tell. The old
  // component goes in the first frame, the new one comes in the second and shows its first pose in
  // the third.
  const engine::Ref<engine::Animation> first(Playing(a));
  a->PlayOnIndexForce();
  player.Step();
  EXPECT_FALSE(first);
  EXPECT_EQ(Playing(a), nullptr);
  player.Step();
  ASSERT_NE(Playing(a), nullptr);
  player.Step();
  EXPECT_FLOAT_EQ(X(a), 0.0f);
}

TEST_F(AnimationBasicTest, OnceModesHoldUntilTheirMarksAreCleared) {
  zindle::visuals::VisualContext::Get().randomValue = [] { return 0.5f; };
  AnimationBasic* a = Make([](AnimationBasic& a) { a._StartTimeMode = AnimationBasic::StartTime::RandomOnce; });
  player.RunFrames(2);
  EXPECT_FLOAT_EQ(X(a), 0.5f);
  // The one random start is spent, so this replay begins at 0. After ResetOnceSetttings the fixed
  // 0.5 is used again.
  a->PlayOnIndexForce();
  player.RunFrames(3);
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  a->ResetOnceSetttings();
  a->PlayOnIndexForce();
  player.RunFrames(3);
  EXPECT_FLOAT_EQ(X(a), 0.5f);
}

TEST_F(AnimationBasicTest, StopEndsTheClipAtItsEndPoseThroughTheNextEvent) {
  AnimationBasic* a = Make([](AnimationBasic&) {});
  player.RunFrames(3);
  a->StopCurrentAnimation();
  // The clip stood at 0.25 and one step takes it straight to its end pose; completion is reported
  // once and the component leaves a frame later.
  player.Step();
  EXPECT_FLOAT_EQ(X(a), 1.0f);
  EXPECT_EQ(completed, 1);
  player.Step();
  EXPECT_EQ(Playing(a), nullptr);
}

TEST_F(AnimationBasicTest, ALoopingClipRunsOnAndPauseHoldsIt) {
  AnimationBasic* a = Make([](AnimationBasic& a) { a._WrapMode = engine::WrapMode::Loop; });
  player.RunFrames(10);
  EXPECT_EQ(completed, 0);
  ASSERT_NE(Playing(a), nullptr);
  a->PauseCurrentAnimation();
  const float held = X(a);
  player.RunFrames(3);
  EXPECT_FLOAT_EQ(X(a), held);
  a->ContinueCurrentAnimation();
  // Two frames move the clip by half its length. Four would loop it back to the held pose and hide
  // the change.
  player.RunFrames(2);
  EXPECT_NE(X(a), held);
}

TEST_F(AnimationBasicTest, AnIndexOutOfRangePlaysNothing) {
  AnimationBasic* a = Make([](AnimationBasic& a) { a.StartIndex = 5; });
  player.RunFrames(3);
  EXPECT_EQ(Playing(a), nullptr);
}

}  // namespace
