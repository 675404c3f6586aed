/*
 * Poses real objects through the animator on simulated quarter-second frames and compares their
 * transforms frame by frame. A test configures the animator while its object is inactive;
 * activation then applies the first pose and runs the enable actions, and each step of the player
 * advances the timers. Rotation, position and scale are separate channels that follow the global
 * timer or, with AdvancedTiming, one of their own. Actions hang on a channel and an event, and
 * since their effects can be invisible, many tests count their log lines instead.
 */
#include "visuals/transform/transform_animator_ultimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/renderer.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"

namespace {

using zindle::visuals::PositionSettings;
using zindle::visuals::TimeControler;
using zindle::visuals::TransformAction;
using zindle::visuals::TransformAnimatorUltimate;
using Shape = PositionSettings::Shape;

class TransformAnimatorTest : public testing::Test {
 protected:
  // Combined with the linear one-second loop, each frame is a quarter of the way, which the
  // expected lists below rely on.
  TransformAnimatorTest() { player.SetManualDelta(0.25f); }

  // An animator on a fresh object, set up while the object is inactive (as the editor would), on a
  // linear one-second timing.
  TransformAnimatorUltimate* Make(const std::function<void(TransformAnimatorUltimate&)>& setUp) {
    engine::GameObject* go = engine::GameObject::Create("animated");
    go->SetActive(false);
    auto* a = go->AddComponent<TransformAnimatorUltimate>();
    a->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
    // Runs after the linear ease is set, so a test can still override it, and before activation,
    // so the first pose already uses the test's settings.
    setUp(*a);
    go->SetActive(true);
    return a;
  }

  // World rotation in degrees. The objects built by Make have no parent, so this equals the local
  // angle as well.
  static float AngleZ(const engine::Transform* t) { return engine::EulerAngles(t->rotation()).z; }
  // The world Z angles (in [0, 360)) after the enable and each of the frames.
  std::vector<float> Angles(TransformAnimatorUltimate* a, int frames) {
    // The first entry is taken before any step, so the result has one entry more than the frames
    // asked for.
    std::vector<float> out{AngleZ(a->GetTransform())};
    for (int i = 0; i < frames; ++i) {
      player.Step();
      out.push_back(AngleZ(a->GetTransform()));
    }
    return out;
  }
  std::vector<glm::vec2> Positions(engine::Transform* t, int frames) {
    std::vector<glm::vec2> out{glm::vec2(t->localPosition())};
    for (int i = 0; i < frames; ++i) {
      player.Step();
      out.push_back(glm::vec2(t->localPosition()));
    }
    return out;
  }
  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Angles compare round the circle.
      const float d = std::fmod(std::fabs(got[i] - want[i]), 360.0f);
      // Takes the shorter way round: 359.9995 against 0 differs by 359.9995 one way but 0.0005 the
      // other, and passes.
      EXPECT_LT(std::min(d, 360.0f - d), 1e-3f) << "frame " << i << ": " << got[i] << " vs " << want[i];
    }
  }
  static void ExpectNear(const std::vector<glm::vec2>& got, const std::vector<glm::vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "frame " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-4f) << "frame " << i;
    }
  }

  engine::Player player;
};

TEST_F(TransformAnimatorTest, TheDefaultSpinTurnsClockwiseOnceALoop) {
  auto* a = Make([](TransformAnimatorUltimate& a) { a.Rotation = true; });
  // The enable poses at once; a loop's end is seen one frame after it reaches 1, and that frame
  // already advances the next loop.
  ExpectNear(Angles(a, 7), {0, 270, 180, 90, 0, 0, 270, 180});
}

TEST_F(TransformAnimatorTest, TheSpinGoesOnWhileTheGameIsPaused) {
  auto* a = Make([](TransformAnimatorUltimate& a) { a.Rotation = true; });
  // The simulated frames still arrive; a scale of zero would freeze the angle if the timers used
  // scaled time.
  engine::Time::SetTimeScale(0.0f);
  ExpectNear(Angles(a, 2), {0, 270, 180});
}

TEST_F(TransformAnimatorTest, AngleSettingsSwingOverTheRangeInLocalSpace) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Rotation = true;
    a.RotationSettings.AngleSettings = true;
    a.RotationSettings.AngleShift = 10.0f;
    a.RotationSettings.UseLocalSpace = true;
  });
  // A quarter loop turns by -45 degrees, and the shift of 10 is contained in all three values.
  ExpectNear(Angles(a, 2), {100, 55, 10});
}

TEST_F(TransformAnimatorTest, ARectangleRunsRoundFromItsTopLeftCorner) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings._Shape = Shape::Rectangle;
    a.PositionSettings.StartPosition = {0, 0};
    a.PositionSettings.Range = {2, 1};
  });
  // Range is width and height around StartPosition, so the corners lie at 1 and 0.5 to either
  // side. Progress is measured along the outline of length 6, 1.5 a frame: the second step covers
  // the remaining 0.5 of the top and the right side of 1, ending in the bottom right corner.
  ExpectNear(Positions(a->GetTransform(), 5), {{-1, 0.5f}, {0.5f, 0.5f}, {1, -0.5f}, {-0.5f, -0.5f}, {-1, 0.5f},
                                               {-1, 0.5f}});
}

TEST_F(TransformAnimatorTest, APathIsFollowedAndWrapsRound) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings._Shape = Shape::Path;
    a.PositionSettings._PathEditor.Path = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
  });
  // The path is 4 long, so a frame covers 1. It is not closed: the new loop jumps from the last
  // point to the first and is already 1 along, hence {1, 0} right after {2, 2}.
  ExpectNear(Positions(a->GetTransform(), 6), {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 2}, {1, 0}});
  EXPECT_EQ(a->PositionSettings._PathEditor.pathCount, 3);
}

TEST_F(TransformAnimatorTest, APathWithARepeatedPointNeverWritesNaN) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings._Shape = Shape::Path;
    // The first segment has no length, so dividing by it would give NaN. The total length is 2, or
    // 0.5 a frame, and the motion starts on the second segment.
    a.PositionSettings._PathEditor.Path = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}};
  });
  ExpectNear(Positions(a->GetTransform(), 2), {{0, 0}, {0.5f, 0}, {1, 0}});
}

TEST_F(TransformAnimatorTest, ARangeHasTheWholeRangeBelowAndHalfAbove) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings.Range = {2, 0};
    a.GlobalTimeSettings.Loops = 1;
  });
  // Runs from -2 to 1, a span of 3, so 0.75 a frame.
  ExpectNear(Positions(a->GetTransform(), 4), {{-2, 0}, {-1.25f, 0}, {-0.5f, 0}, {0.25f, 0}, {1, 0}});
}

TEST_F(TransformAnimatorTest, MoveModeXKeepsYAndSetsZToZero) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings._Shape = Shape::Position;
    a.PositionSettings._EndPosition = {4, 4};
    a.PositionSettings.MoveMode = PositionSettings::MoveModes::X;
    a.GetTransform()->SetLocalPosition({0, 7, 3});
  });
  player.Step();
  // X is a quarter of the way to 4. Y keeps 7 although the end position has 4, and the 3 in Z is
  // overwritten.
  EXPECT_EQ(a->GetTransform()->localPosition(), glm::vec3(1, 7, 0));
}

TEST_F(TransformAnimatorTest, AChannelThatIsOffIsNeverWritten) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    // One channel stays on, so the animator does work in these frames and the untouched values
    // mean something.
    a.Rotation = true;
    a.GetTransform()->SetLocalPosition({5, 6, 7});
    a.GetTransform()->SetLocalScale({2, 2, 2});
  });
  player.RunFrames(3);
  EXPECT_EQ(a->GetTransform()->localPosition(), glm::vec3(5, 6, 7));
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TransformAnimatorTest, ScaleModesWriteTheirAxes) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Scale = true;
    a.ScaleSettings._ScaleMode = zindle::visuals::ScaleSettings::ScaleMode::x;
    a.GetTransform()->SetLocalScale({3, 3, 3});
  });
  player.Step();
  // A quarter of the way from 1 to 1.25 is 1.0625. Mode x writes X and Z together and leaves Y at
  // 3.
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(1.0625f, 3, 1.0625f));
  // The mode is read anew on the next frame, so it may change while running. Half way gives 1.125,
  // now on all three axes.
  a->ScaleSettings._ScaleMode = zindle::visuals::ScaleSettings::ScaleMode::Separately;
  player.Step();
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(1.125f, 1.125f, 1.125f));
}

TEST_F(TransformAnimatorTest, AnAdvancedChannelHoldsItsPoseWhileItsOwnTimerWaits) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Rotation = true;
    a.Position = true;
    a.PositionSettings._Shape = Shape::Position;
    a.PositionSettings._EndPosition = {4, 0};
    a.PositionSettings.AdvancedTiming = true;
    a.PositionSettings.TimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
    a.PositionSettings.TimeSettings.FirstDelay = 0.5f;
    a.PositionSettings.TimeSettings.Loops = 1;
    // A position the motion never passes through, so a write of the start value during the wait
    // would show.
    a.GetTransform()->SetLocalPosition({9, 9, 0});
  });
  // The global channel moves every frame; the advanced one holds through its wait and after its
  // completion.
  std::vector<glm::vec2> positions = Positions(a->GetTransform(), 8);
  // The wait of 0.5 s spans two frames, but the second ends it and already moves to X = 1.
  ExpectNear(positions, {{9, 9}, {9, 9}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}});
  // Frame 8 was picked by the frame count above: the spin is at 90 then, whereas frames 4 and 5
  // would read 0 even while turning.
  EXPECT_NE(AngleZ(a->GetTransform()), 0.0f);
}

TEST_F(TransformAnimatorTest, RotationByDirectionWaitsUntilTheMoveIsLongEnough) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings._Shape = Shape::Position;
    a.PositionSettings._EndPosition = {0, 0.8f};  // 0.2 a frame, straight up
    a.PositionSettings._RotationByDirection = true;
  });
  player.Step();  // 0.2 from the start: below 0.35
  EXPECT_NEAR(AngleZ(a->GetTransform()), 0.0f, 1e-3f);
  // The distance adds up over frames instead of being judged one frame at a time, so slow movement
  // turns the object too. Zero degrees points right, hence 90 for up.
  player.Step();  // 0.4 in all
  EXPECT_NEAR(AngleZ(a->GetTransform()), 90.0f, 1e-3f);
}

TEST_F(TransformAnimatorTest, FlipScaleYMirrorsWhenHeadingLeft) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.PositionSettings._Shape = Shape::Position;
    a.PositionSettings._StartPosition = {0, 0};
    a.PositionSettings._EndPosition = {-4, 0.0f};
    a.PositionSettings._RotationByDirection = true;
    a.PositionSettings.RotationSetting.FlipScaleY = true;
  });
  // One frame moves 1 to the left, already beyond the minimum distance. Turned by 180 degrees
  // alone the object would be upside down; the negative Y scale sets it upright.
  player.Step();
  EXPECT_FLOAT_EQ(a->GetTransform()->localScale().y, -1.0f);
}

// ---- actions ----

std::shared_ptr<TransformAction> NewAction(TransformAction::Events event, TransformAction::ActionTypes type) {
  // Leaves Target at its default, which is the position channel: the Start and End test relies on
  // that, and tests of other channels set it themselves.
  auto action = std::make_shared<TransformAction>();
  action->Event = event;
  action->ActionType = type;
  return action;
}

TEST_F(TransformAnimatorTest, ActionsSetTheOwnersTransformNotTheTargetAndAreLogged) {
  engine::GameObject* other = engine::GameObject::Create("target");
  // Must exist before Make, because the enable action is logged while Make activates the object.
  engine::ScopedLogCapture log;
  auto* a = Make([other](TransformAnimatorUltimate& a) {
    a.Target = other->GetTransform();
    a.Rotation = true;
    auto action = NewAction(TransformAction::Events::Enable, TransformAction::ActionTypes::Position);
    // Names the channel whose events trigger the action, not the object it changes. That object is
    // the animator's own, even though a.Target points elsewhere.
    action->Target = TransformAction::Targets::Rotation;
    action->Position = {3, 4};
    a.Actions.push_back(action);
  });
  EXPECT_EQ(a->GetTransform()->localPosition(), glm::vec3(3, 4, 0));
  EXPECT_EQ(other->GetTransform()->localPosition(), glm::vec3(0));
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction: Position"), 1);
}

TEST_F(TransformAnimatorTest, ActionsOfAChannelThatIsOffNeverRun) {
  engine::ScopedLogCapture log;
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Rotation = true;
    // The action waits on the position channel, but only rotation is on. A scale of 1 is also the
    // starting value, so the log count is the stronger check.
    a.Actions.push_back(NewAction(TransformAction::Events::Enable, TransformAction::ActionTypes::Scale));
  });
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(1));
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction"), 0);
}

TEST_F(TransformAnimatorTest, StartRunsAtEachLoopAndEndOnceAfterAllLoops) {
  engine::ScopedLogCapture log;
  Make([](TransformAnimatorUltimate& a) {
    a.Position = true;
    a.GlobalTimeSettings.Loops = 2;
    a.GlobalTimeSettings.Duration = 0.5f;
    a.Actions.push_back(NewAction(TransformAction::Events::Start, TransformAction::ActionTypes::Position));
    a.Actions.push_back(NewAction(TransformAction::Events::End, TransformAction::ActionTypes::Scale));
  });
  // Twelve frames are 3 s, well beyond two half-second loops, so a surplus Start or End would be
  // counted.
  player.RunFrames(12);
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction: Position"), 2);
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction: Scale"), 1);
}

TEST_F(TransformAnimatorTest, AnActionOnAnAdvancedChannelHearsBothTimers) {
  engine::ScopedLogCapture log;
  Make([](TransformAnimatorUltimate& a) {
    a.Scale = true;
    a.ScaleSettings.AdvancedTiming = true;
    a.Actions.push_back([] {
      auto action = NewAction(TransformAction::Events::Start, TransformAction::ActionTypes::Renderer);
      action->Target = TransformAction::Targets::Scale;
      return action;
    }());
  });
  // No frame has run: both Starts come from activation, one from the global timer and one from the
  // channel's own, although the channel is posed by the latter.
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction: Renderer"), 2);
}

TEST_F(TransformAnimatorTest, RendererActionsSwitchTheOwnersRenderers) {
  engine::GameObject* child = nullptr;
  // The child is captured by reference because it is created inside the setup, while its parent is
  // still inactive.
  auto* a = Make([&child](TransformAnimatorUltimate& a) {
    a.Rotation = true;
    a.GetGameObject()->AddComponent<engine::SpriteRenderer>();
    child = engine::GameObject::Create("child", a.GetTransform());
    child->AddComponent<engine::Image>();
    auto action = NewAction(TransformAction::Events::OnPlay, TransformAction::ActionTypes::RendererWithChildrens);
    action->Target = TransformAction::Targets::Rotation;
    action->Active = false;
    a.Actions.push_back(action);
  });
  // Activation must not count as OnPlay; the renderer goes off with the explicit Play below.
  EXPECT_TRUE(a->GetComponent<engine::SpriteRenderer>()->Enabled());
  a->Play();
  EXPECT_FALSE(a->GetComponent<engine::SpriteRenderer>()->Enabled());
  EXPECT_FALSE(child->GetComponent<engine::Image>()->Enabled());
}

TEST_F(TransformAnimatorTest, OnPlayModeWaitsAtTheStartPoseUntilPlayed) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Scale = true;
    a.GlobalTimeSettings._PlayMode = TimeControler::PlayMode::OnPlay;
    a.GlobalTimeSettings.Loops = 1;
  });
  // Longer than the single loop, so a timer that ran on unseen would have completed.
  player.RunFrames(10);
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(1));
  EXPECT_FALSE(a->GlobalTimeSettings.IsCompleted());
  a->Play();
  player.RunFrames(2);
  // Two frames after Play are half a loop, so the wait did not count towards the progress.
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(1.125f));
}

TEST_F(TransformAnimatorTest, AnEnableActionThatRestartsItsOwnAnimatorDoesNotRecurse) {
  engine::ScopedLogCapture log;
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Rotation = true;
    auto action = NewAction(TransformAction::Events::Enable, TransformAction::ActionTypes::ResetTimer);
    action->Target = TransformAction::Targets::Rotation;
    // The animator restarts itself from its own enable event. Without a guard the restart would
    // raise the event again and never return; with it the action is logged once per enable or
    // ResetTimers.
    action->AnimatorToReset = {&a};
    a.Actions.push_back(action);
  });
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction: ResetTimer"), 1);
  a->ResetTimers();
  EXPECT_EQ(log.Count(engine::LogType::Info, "ProcessAction: ResetTimer"), 2);
}

TEST_F(TransformAnimatorTest, PlayAndStopActionsDriveOtherAnimators) {
  // Created first, so it is already active and at its start pose when the second animator's enable
  // action stops it.
  auto* other = Make([](TransformAnimatorUltimate& a) {
    a.Scale = true;
    a.GlobalTimeSettings.Loops = 1;
  });
  Make([other](TransformAnimatorUltimate& a) {
    a.Rotation = true;
    auto action = NewAction(TransformAction::Events::Enable, TransformAction::ActionTypes::Stop);
    action->Target = TransformAction::Targets::Rotation;
    action->AnimatorsStop = {other};
    a.Actions.push_back(action);
  });
  player.RunFrames(3);
  // Left running, three frames would have brought it to 1 + 0.25 * 0.75 = 1.1875.
  EXPECT_EQ(other->GetTransform()->localScale(), glm::vec3(1));
}

TEST_F(TransformAnimatorTest, SetToDefaultPutsTheTargetBackAndRestarts) {
  auto* a = Make([](TransformAnimatorUltimate& a) {
    a.Scale = true;
    a.PositionSettings.StartPosition = {3, 3};
  });
  // Moves the scale on to 1.125, so the 1.0625 at the end can come only from a restart.
  player.RunFrames(2);
  // The position channel is off, so this value would stay if SetToDefault did not write the
  // position itself.
  a->GetTransform()->SetLocalPosition({5, 5, 5});
  a->SetToDefault();
  EXPECT_EQ(a->PositionSettings.StartPosition, glm::vec2(0));
  EXPECT_EQ(a->GetTransform()->localPosition(), glm::vec3(0));
  // The restart poses at once, one frame (0.25 s) into the loop.
  EXPECT_EQ(a->GetTransform()->localScale(), glm::vec3(1.0625f));
}

}  // namespace
