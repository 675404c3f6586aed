/*
 * Checks how a sequencer runs, drops and pauses its immediate actions. The first fixture's tests
 * build a Sequencer on the stack and drive it by hand: Update walks the actions, player.Step moves
 * the clock where time matters, and the logs, counters and deltas filled by the test actions show
 * what ran. The in-game fixture creates a game first, so the sequencer is made by a registering
 * component, found through the service lookup and updated by player.Step alone. Tween and
 * registration state outlives a single test, so the reload handler and the tween reset run before
 * a test builds anything.
 */
#include "core/sequencer/sequencer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "tests/core/sequencer/test_actions.h"

namespace {

using seqtest::CallbackCounts;
using seqtest::StepsAction;
using zindle::Sequencer;
using Strings = std::vector<std::string>;

class SequencerTest : public ::testing::Test {
 protected:
  // A manual delta makes every Step advance by the same amount whatever the machine's speed. 0.125
  // is a power of two, so sums and halves of it are exact floats and can be compared with ==.
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    seqtest::ResetTweens();
    player.SetManualDelta(0.125f);
  }
  void TearDown() override { seqtest::ResetTweens(); }

  // As a fixture member it is constructed before SetUp runs and destroyed after TearDown, so it is
  // there for the whole life of the test body.
  engine::Player player;
};

// The delta handed to the routine is the scaled one: 0.125 * 0.5 = 0.0625, recorded once per
// Update.
TEST_F(SequencerTest, ImmediateActionsAdvanceOnTheScaledFrameTime) {
  Sequencer sequencer;
  player.SetTimeScale(0.5f);
  auto action = std::make_shared<StepsAction>(2, nullptr);
  sequencer.AddSingleImmediate(action);
  player.Step();
  sequencer.Update();
  player.Step();
  sequencer.Update();
  EXPECT_EQ(action->deltas, (std::vector<float>{0.0625f, 0.0625f}));
}

// With one step, the first Update runs the routine up to its yield and the second runs it to its
// end. That second Update must also fire both callbacks and shrink the list, with no further frame
// needed.
TEST_F(SequencerTest, ACompletedActionIsDisposedAndLeavesInTheSameUpdate) {
  Sequencer sequencer;
  auto action = std::make_shared<StepsAction>(1, nullptr);
  CallbackCounts counts;
  counts.Attach(*action);
  sequencer.AddSingleImmediate(action);
  sequencer.Update();
  EXPECT_EQ(sequencer.ImmediateActions().size(), 1u);
  sequencer.Update();
  EXPECT_TRUE(sequencer.ImmediateActions().empty());
  EXPECT_EQ(counts.complete, 1);
  EXPECT_EQ(counts.disposed, 1);
  EXPECT_FALSE(action->IsActive());
}

TEST_F(SequencerTest, ImmediatesAreWalkedFromTheLast) {
  Sequencer sequencer;
  Strings log;
  sequencer.AddSingleImmediate(std::make_shared<StepsAction>(1, &log, "a"));
  sequencer.AddSingleImmediate(std::make_shared<StepsAction>(1, &log, "b"));
  sequencer.Update();
  EXPECT_EQ(log, (Strings{"b.step0", "a.step0"}));
}

// The list is first, dead1, dead2 and is walked from the back. Update one drops dead2 and stops,
// update two drops dead1 and stops, and only update three reaches first. An inactive action
// therefore costs the actions before it one frame.
TEST_F(SequencerTest, OneInactiveActionIsDroppedPerFrameAndEndsThatWalk) {
  Sequencer sequencer;
  Strings log;
  auto first = std::make_shared<StepsAction>(5, &log, "first");
  auto dead1 = std::make_shared<StepsAction>(5, &log, "dead1");
  auto dead2 = std::make_shared<StepsAction>(5, &log, "dead2");
  for (const auto& a : {first, dead1, dead2}) sequencer.AddSingleImmediate(a);
  dead1->Dispose();
  dead2->Dispose();
  sequencer.Update();
  EXPECT_EQ(sequencer.ImmediateActions().size(), 2u);
  EXPECT_TRUE(log.empty());  // the walk ended at the first inactive action
  sequencer.Update();
  EXPECT_EQ(sequencer.ImmediateActions().size(), 1u);
  EXPECT_TRUE(log.empty());
  sequencer.Update();
  EXPECT_EQ(log, Strings{"first.step0"});
}

TEST_F(SequencerTest, APausedMainSequenceHoldsEveryImmediate) {
  Sequencer sequencer;
  Strings log;
  sequencer.AddSingleImmediate(std::make_shared<StepsAction>(3, &log));
  sequencer.MainSequence->SetIsPaused(true);
  EXPECT_TRUE(sequencer.IsPaused());
  // Updates made while paused are lost, not saved up: after three of them, a single Update on
  // resuming logs step0 alone.
  for (int i = 0; i < 3; ++i) sequencer.Update();
  EXPECT_TRUE(log.empty());
  sequencer.MainSequence->SetIsPaused(false);
  sequencer.Update();
  EXPECT_EQ(log, Strings{"a.step0"});
}

TEST_F(SequencerTest, AKilledActionIsDroppedAtTheNextUpdate) {
  Sequencer sequencer;
  float value = 0.0f;
  auto action = seqtest::MakeFloatTweenAction(1.0f, 0.0f, &value);
  CallbackCounts counts;
  counts.Attach(*action);
  sequencer.AddSingleImmediate(action);
  // A zero delay lets the first Update start the tween, which the kill below needs in order to act
  // on a playing action.
  sequencer.Update();
  ASSERT_TRUE(action->IsPlaying());
  // Kill ends the tween at once and reports a kill, not a completion, but leaves the list alone.
  // Removal waits for the next walk, hence the size of one just below.
  action->Kill(false);
  EXPECT_EQ(counts.kill, 1);
  EXPECT_EQ(counts.complete, 0);
  EXPECT_FALSE(seqtest::TweenOfActionAlive(action));
  EXPECT_EQ(sequencer.ImmediateActions().size(), 1u);
  sequencer.Update();
  EXPECT_TRUE(sequencer.ImmediateActions().empty());
}

// Disposing the sequencer does not reach the immediates: the action stays active and listed, so
// whoever holds it still has to end it.
TEST_F(SequencerTest, DisposeDisposesTheMainSequenceOnly) {
  Sequencer sequencer;
  auto action = std::make_shared<StepsAction>(3, nullptr);
  sequencer.AddSingleImmediate(action);
  sequencer.Dispose();
  EXPECT_FALSE(sequencer.MainSequence->IsActive());
  EXPECT_TRUE(action->IsActive());
  EXPECT_EQ(sequencer.ImmediateActions().size(), 1u);
}

// ---- in the running game ----

class SequencerInGame : public SequencerTest {
 protected:
  // The base setup goes first because it runs the reload handler; the game is created on top of
  // that fresh state.
  void SetUp() override {
    SequencerTest::SetUp();
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }
};

TEST_F(SequencerInGame, RegisterISequencerRegistersOnceAndRemovesItself) {
  auto* reg = engine::GameObject::Create("seq")->AddComponent<zindle::RegisterISequencer>();
  // The Ref tests false once its component is gone, whereas the raw pointer would give no sign of
  // it.
  engine::Ref<zindle::RegisterISequencer> ref(reg);
  player.Step();
  auto* sequencer = zindle::AGame::Service<zindle::ISequencer>();
  ASSERT_NE(sequencer, nullptr);
  EXPECT_FALSE(ref);
  // A second registering component finds the service taken: the lookup keeps returning the same
  // pointer and the list of made sequencers stays at one.
  engine::GameObject::Create("again")->AddComponent<zindle::RegisterISequencer>();
  player.Step();
  EXPECT_EQ(zindle::AGame::Service<zindle::ISequencer>(), sequencer);
  EXPECT_EQ(zindle::RegisterISequencer::MadeSequencers().size(), 1u);
}

TEST_F(SequencerInGame, ADelayedTweenStartsAfterItsDelayAndLeavesAfterItsCompletion) {
  engine::GameObject::Create("seq")->AddComponent<zindle::RegisterISequencer>();
  player.Step();
  auto* sequencer = dynamic_cast<Sequencer*>(zindle::AGame::Service<zindle::ISequencer>());
  ASSERT_NE(sequencer, nullptr);

  float value = 0.0f;
  auto action = seqtest::MakeFloatTweenAction(0.25f, 0.5f, &value);
  // Frame counts start at 0 as "not yet happened". The loop uses that to stop at the frame in
  // which the list empties, and gives up after 12 steps if it never does.
  int playedInFrame = 0, completedInFrame = 0, leftInFrame = 0;
  action->SetOnPlay([&](zindle::ASequenceAction*) { playedInFrame = engine::Time::frameCount(); });
  action->SetOnComplete([&](zindle::ASequenceAction*) { completedInFrame = engine::Time::frameCount(); });
  sequencer->AddSingleImmediate(action);
  const int added = engine::Time::frameCount();
  for (int i = 0; i < 12 && leftInFrame == 0; ++i) {
    player.Step();
    if (sequencer->ImmediateActions().empty()) leftInFrame = engine::Time::frameCount();
  }
  // Four updates of 0.125 s serve the half second; the fifth plays the tween.
  EXPECT_EQ(playedInFrame - added, 5);
  EXPECT_EQ(value, 1.0f);
  // This also fails if the completion callback never ran, since completedInFrame would still be 0.
  // The action then leaves one frame after completing, because the walk that finds it finished is
  // the next one.
  ASSERT_GT(completedInFrame, playedInFrame);
  EXPECT_EQ(leftInFrame, completedInFrame + 1);
}

TEST_F(SequencerInGame, TheReloadResetLeavesNoSequencerRegistered) {
  engine::GameObject::Create("seq")->AddComponent<zindle::RegisterISequencer>();
  player.Step();
  ASSERT_NE(zindle::AGame::Service<zindle::ISequencer>(), nullptr);
  zindle::RegisterISequencer::ResetClassState();
  EXPECT_EQ(zindle::AGame::Service<zindle::ISequencer>(), nullptr);
  EXPECT_TRUE(zindle::RegisterISequencer::MadeSequencers().empty());
  // One more frame has to run through with no sequencer registered; there is nothing else to check
  // after it.
  player.Step();
}

}  // namespace
