/*
 * Checks clip playback frame by frame: which events a clip sends, where the pose stands and when
 * play stops. The fixture builds one object with an event listener and a 1 s clip whose pose
 * writes the clip time into x, so X() reads back the play head. Tests call Play and then step the
 * player by a fixed 0.25 s. The first step after Play shows the start time without advancing, so
 * it takes five steps to play the clip through.
 */
#include "platform/engine/rendering/animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

using engine::AnimationClip;
using engine::WrapMode;

// Writes the events it hears, with the clip time they came at.
class Listener : public engine::Behaviour, public engine::IAnimationEventHandler {
 public:
  void OnAnimationEvent(const engine::AnimationClipEvent& e) override {
    // Recorded before onEvent runs, so a callback that looks at heard already finds the current
    // event in it.
    heard.push_back(e.functionName);
    if (onEvent) onEvent(e);
  }
  std::vector<std::string> heard;
  std::function<void(const engine::AnimationClipEvent&)> onEvent;
};

class AnimationTest : public testing::Test {
 protected:
  AnimationTest() {
    player.SetManualDelta(0.25f);
    // The events are listed out of time order, yet the tests expect them by time: Start, Half,
    // End.
    clip->SetEvents({{1.0f, "End"}, {0.0f, "Start"}, {0.5f, "Half"}});
    // The pose: x follows the clip time.
    clip->SetPose([](engine::GameObject& go, float t) { go.GetTransform()->SetLocalPosition({t, 0, 0}); });
    go = engine::GameObject::Create("animated");
    listener = go->AddComponent<Listener>();
    animation = go->AddComponent<engine::Animation>();
    animation->SetPlayAutomatically(false);
    animation->AddClip(clip.get(), "clip");
  }
  float X() const { return go->GetTransform()->localPosition().x; }

  engine::Player player;
  std::unique_ptr<AnimationClip> clip = std::make_unique<AnimationClip>("clip", 1.0f);
  engine::GameObject* go = nullptr;
  Listener* listener = nullptr;
  engine::Animation* animation = nullptr;
};

TEST_F(AnimationTest, AOnceClipSendsItsEventsInOrderAndStopsOnItsLastPose) {
  ASSERT_TRUE(animation->Play("clip"));
  player.Step();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start"}));
  EXPECT_FLOAT_EQ(X(), 0.0f);
  player.RunFrames(3);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "Half"}));
  EXPECT_FLOAT_EQ(X(), 0.75f);
  // The fourth step after the start reaches 1.0 s. x keeps the last pose, while the state's own
  // time goes back to 0.
  player.Step();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "Half", "End"}));
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_FLOAT_EQ(animation->GetState("clip")->time(), 0.0f);
}

TEST_F(AnimationTest, ALoopingClipSendsEachPassesEvents) {
  clip->SetWrapMode(WrapMode::Loop);
  animation->Play("clip");
  player.RunFrames(7);  // the start, then 1.5 s
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "Half", "End", "Start", "Half"}));
  EXPECT_TRUE(animation->isPlaying());
  EXPECT_FLOAT_EQ(X(), 0.5f);
}

TEST_F(AnimationTest, SpeedAndSetTimeMoveThePlayHead) {
  animation->Play("clip");
  engine::AnimationState* state = animation->GetState("clip");
  state->SetSpeed(0.0f);
  player.RunFrames(2);
  EXPECT_FLOAT_EQ(state->time(), 0.0f);
  state->SetNormalizedTime(0.75f);
  state->SetSpeed(1.0f);
  // The first step after the jump poses at 0.75 without advancing. Half, at 0.5, was jumped over
  // and is not sent.
  player.Step();
  EXPECT_FLOAT_EQ(X(), 0.75f);
  player.Step();
  EXPECT_FLOAT_EQ(X(), 1.0f);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "End"}));
  // A state set before it plays starts there.
  state->SetTime(0.5f);
  animation->Play("clip");
  player.Step();
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_EQ(listener->heard.back(), "Half");
}

TEST_F(AnimationTest, AHandlerThatRestartsTheClipStartsItAfresh) {
  listener->onEvent = [this](const engine::AnimationClipEvent& e) {
    // At the first End heard holds three names, so the clip restarts; the size limit keeps a later
    // End from restarting it again.
    if (e.functionName == "End" && listener->heard.size() < 4) {
      animation->GetState("clip")->SetTime(0.0f);
      animation->Play("clip");
    }
  };
  animation->Play("clip");
  player.RunFrames(6);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"Start", "Half", "End", "Start"}));
  EXPECT_TRUE(animation->isPlaying());
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClipOnEnable) {
  engine::GameObject* other = engine::GameObject::Create("auto");
  // Inactive during set-up, because the clip must be in place before enabling starts it.
  other->SetActive(false);
  auto* a = other->AddComponent<engine::Animation>();
  a->SetClip(clip.get());
  other->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("clip"));
  EXPECT_FALSE(animation->Play("missing"));
}

}  // namespace
