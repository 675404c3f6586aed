// The pitch messages: one per goal, miss and final stage, their starts spaced on scaled game time,
// the term drawn when a message starts, and the controllers reused as their animations end.

#include "interface/hud/gameplay_messages_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gameplay/events/event_final_stage_reached.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/terms/term_list.h"
#include "platform/engine/time.h"
#include "tests/interface/hud/hud_test_support.h"

namespace {

using zindle::GameplayMessageController;
using zindle::GameplayMessagesManager;

// The message's animator: "Show" starts a 1 s animation whose end raises "OnAnimFinished".
engine::AnimatorController MessageAnimation() {
  engine::AnimatorController c;
  c.AddParameter("Show", engine::AnimatorControllerParameterType::Trigger);
  // The trigger leads from Hidden to Shown, and Shown falls back to Hidden at its end, so a
  // controller that is reused can be triggered again.
  c.AddState("Hidden", 1.0f, true).AddTransition("Shown").AddCondition(engine::AnimatorConditionMode::If, 0.0f, "Show");
  engine::AnimatorState& shown = c.AddState("Shown", 1.0f);
  shown.AddEvent(1.0f, GameplayMessageController::kFinishedEvent);
  shown.AddTransition("Hidden").SetExitTime(1.0f);
  return c;
}

// The template and the placed controllers are both built here, so a test can swap one for the
// other and see the same wiring.
void MakeMessage(engine::GameObject& root) {
  auto* title = engine::GameObject::Create("title", root.GetTransform());
  auto* message = engine::GameObject::Create("message", root.GetTransform());
  auto* controller = root.AddComponent<GameplayMessageController>();
  controller->TitleText = title->AddComponent<engine::Text>();
  controller->TitleLocalize = title->AddComponent<zindle::Localize>();
  controller->MessageText = message->AddComponent<engine::Text>();
  controller->MessageLocalize = message->AddComponent<zindle::Localize>();
  auto* animator = root.AddComponent<engine::Animator>();
  animator->SetRuntimeAnimatorController(MessageAnimation());
  controller->Animator = animator;
}

// The term lists are members because the manager is given their addresses, so they have to outlive
// it. Frames last 0.25 s, which makes a delay of one second four frames long.
class GameplayMessagesTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    messageTemplate = engine::Resources::RegisterTemplate("hud/message", [](engine::GameObject& root) {
      // The name tells a controller built from the template from the ones called "placed0",
      // "placed1" and so on.
      root.SetName("made");
      MakeMessage(root);
    });
    goalTerms.Terms = {"Goal/1", "Goal/2", "Goal/3"};
    missTerms.Terms = {"Miss/1"};
    finalTerms.Terms = {"Final/1"};
  }

  // The manager with `placed` controllers already in the scene, woken and enabled.
  GameplayMessagesManager* MakeManager(float minDelay, int placed = 0) {
    engine::GameObject* go = engine::GameObject::Create("messages");
    // The object is inactive while its fields are filled, since waking already uses them: the term
    // order is drawn up then and the placed controllers are taken over.
    go->SetActive(false);
    auto* manager = go->AddComponent<GameplayMessagesManager>();
    manager->MessagePrefab = messageTemplate;
    manager->MinDelayBetweenMessages = minDelay;
    // The three presets have different titles and pure green, red and blue, so a mixed-up preset
    // shows in a check.
    manager->GoalMessage = {"Title/Goal", &goalTerms, {0.0f, 1.0f, 0.0f, 1.0f}};
    manager->MissMessage = {"Title/Miss", &missTerms, {1.0f, 0.0f, 0.0f, 1.0f}};
    manager->FinalStageMessage = {"Title/Final", &finalTerms, {0.0f, 0.0f, 1.0f, 1.0f}};
    for (int i = 0; i < placed; ++i) {
      engine::GameObject* message = engine::GameObject::Create("placed" + std::to_string(i), go->GetTransform());
      MakeMessage(*message);
      // The order of this list matters, because the controller added last is the first to be used.
      manager->_preinstantiatedMessages.emplace_back(message->GetComponent<GameplayMessageController>());
    }
    go->SetActive(true);
    return manager;
  }

  // The event reaches the manager before Trigger returns, so a test can read RunningMessages()
  // straight after the call without running a frame.
  static void Goal() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventGoalScored(0, nullptr)); }
  static void Miss() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventMissedGoal(nullptr, 0, 0)); }
  static void Final() { zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventFinalStageReached()); }

  // The term is read from the localiser and not from the text, so the checks need no translations.
  static std::string TitleOf(const GameplayMessageController* c) { return c->TitleLocalize->Term(); }
  static std::string TermOf(const GameplayMessageController* c) { return c->MessageLocalize->Term(); }

  // Runs frames, noting the scaled time at which each title first shows on a running controller.
  void RunNotingStarts(GameplayMessagesManager* manager, int frames) {
    // A message can start inside the event call itself, before any frame has run, so the first
    // look is taken at once.
    Note(manager);
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      Note(manager);
    }
  }
  void Note(GameplayMessagesManager* manager) {
    for (const auto& running : manager->RunningMessages()) {
      const std::string title = TitleOf(running.Get());
      // Only the first sighting counts. A message stays on its controller for several frames, and
      // later sightings would move its start.
      if (starts.count(title) == 0) starts[title] = Now();
    }
  }

  engine::Template* messageTemplate = nullptr;
  zindle::TermList goalTerms{"GoalMessages"};
  zindle::TermList missTerms{"MissMessages"};
  zindle::TermList finalTerms{"FinalMessages"};
  std::map<std::string, float> starts;
};

// ---- spacing ----

TEST_F(GameplayMessagesTest, ThreeEventsInOneFrameStartOneDelayApart) {
  auto* manager = MakeManager(1.0f);
  Frames(2);
  const float t0 = Now();
  Goal();
  Miss();
  Final();
  RunNotingStarts(manager, 12);
  // The goal starts inside its own call at t0, the miss four frames later and the final stage
  // eight frames later, so twelve frames cover all three. Exact comparison works because 0.25 s
  // adds up without rounding.
  EXPECT_EQ(starts, (std::map<std::string, float>{{"Title/Goal", t0}, {"Title/Miss", t0 + 1.0f}, {"Title/Final", t0 + 2.0f}}));
}

TEST_F(GameplayMessagesTest, AMessageTooSoonWaitsOnlyTheRestOfTheDelay) {
  auto* manager = MakeManager(1.0f);
  Frames(2);
  const float t0 = Now();
  Goal();
  // Half a second passes before the miss arrives, so it has 0.5 s left to wait and starts at t0 +
  // 1.0. A full delay counted from its arrival would give t0 + 1.5.
  Frames(2);
  Miss();
  RunNotingStarts(manager, 8);
  EXPECT_EQ(starts["Title/Miss"], t0 + 1.0f);

  // Long after the last start a message shows at once.
  Frames(4);
  const float later = Now();
  // By now 2.5 s have passed since the miss started, more than the delay of one second, so the
  // message starts inside this call.
  Final();
  Note(manager);
  EXPECT_EQ(starts["Title/Final"], later);
}

TEST_F(GameplayMessagesTest, TheDelayStandsStillWhileGameTimeDoes) {
  auto* manager = MakeManager(1.0f);
  Goal();
  Miss();
  engine::Time::SetTimeScale(0.0f);
  // Forty frames would be ten seconds at normal scale, ten times the delay, yet the miss must
  // still be waiting.
  RunNotingStarts(manager, 40);
  EXPECT_EQ(starts.count("Title/Miss"), 0u);

  engine::Time::SetTimeScale(1.0f);
  const float resumed = Now();
  RunNotingStarts(manager, 4);
  // No part of the delay was used up during the stop, so the whole second is counted from
  // `resumed`.
  EXPECT_EQ(starts["Title/Miss"], resumed + 1.0f);
}

// ---- what a message shows ----

TEST_F(GameplayMessagesTest, AMessageShowsItsPresetAndDrawsItsTermOnlyWhenItStarts) {
  auto* manager = MakeManager(1.0f);
  EXPECT_EQ(goalTerms.DebugQueueCount(), 3) << "the order is made when the manager wakes";
  EXPECT_EQ(missTerms.DebugQueueCount(), 1);

  Goal();
  ASSERT_EQ(manager->RunningMessages().size(), 1u);
  const GameplayMessageController* goal = manager->RunningMessages()[0].Get();
  EXPECT_TRUE(goal->IsInProgress);
  EXPECT_EQ(TitleOf(goal), "Title/Goal");
  EXPECT_EQ(goal->MessageText->color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  // The start took one of the three terms, which leaves two in the queue.
  EXPECT_EQ(goalTerms.DebugQueueCount(), 2);

  Goal();
  EXPECT_EQ(goalTerms.DebugQueueCount(), 2) << "the second goal waits for its turn undrawn";
  // Four frames make up the delay. The checks need the first message to be listed still, although
  // its animation lasts a second too.
  Frames(4);
  ASSERT_EQ(manager->RunningMessages().size(), 2u);
  EXPECT_EQ(goalTerms.DebugQueueCount(), 1);
  const std::set<std::string> drawn{TermOf(manager->RunningMessages()[0].Get()), TermOf(manager->RunningMessages()[1].Get())};
  // A set drops duplicates, so a size of two proves that the terms differ.
  EXPECT_EQ(drawn.size(), 2u) << "one cycle does not repeat a term";
  for (const std::string& term : drawn) EXPECT_EQ(term.rfind("Goal/", 0), 0u);
}

TEST_F(GameplayMessagesTest, AMessageIsInvisibleUntilItsAnimationAndItsEndReturnsTheController) {
  auto* manager = MakeManager(1.0f, 1);
  GameplayMessageController* placed = manager->_preinstantiatedMessages[0].Get();
  // An idle message is hidden by a scale of zero while its object stays in the scene.
  EXPECT_EQ(placed->GetTransform()->localScale(), glm::vec3(0.0f));

  Goal();
  ASSERT_EQ(manager->RunningMessages().size(), 1u);
  EXPECT_EQ(manager->RunningMessages()[0].Get(), placed);
  EXPECT_TRUE(manager->PooledMessages().empty());
  ASSERT_TRUE(player->RunUntil([&] { return !placed->IsInProgress; }, 20));
  // The end of the animation clears IsInProgress and moves the controller from the running list to
  // the pool, so both lists are checked.
  EXPECT_TRUE(manager->RunningMessages().empty());
  ASSERT_EQ(manager->PooledMessages().size(), 1u);
  EXPECT_EQ(manager->PooledMessages()[0].Get(), placed);
}

// ---- controllers ----

TEST_F(GameplayMessagesTest, IdleControllersAreReusedLastInFirstOutAndMoreAreMadeWhenAllAreBusy) {
  // With no delay each event starts its message inside its own call, so the running list follows
  // the order of the events.
  auto* manager = MakeManager(0.0f, 2);
  GameplayMessageController* first = manager->_preinstantiatedMessages[0].Get();
  GameplayMessageController* second = manager->_preinstantiatedMessages[1].Get();

  Goal();
  Miss();
  Final();
  ASSERT_EQ(manager->RunningMessages().size(), 3u);
  // The idle stack holds first, then second on top: the goal takes second, the miss takes first,
  // and the final stage finds the stack empty and has one made from the template.
  EXPECT_EQ(manager->RunningMessages()[0].Get(), second);
  EXPECT_EQ(manager->RunningMessages()[1].Get(), first);
  GameplayMessageController* made = manager->RunningMessages()[2].Get();
  EXPECT_EQ(made->GetGameObject()->Name(), "made");
  EXPECT_EQ(made->GetTransform()->parent(), manager->GetTransform());

  // Ending the animations by hand gives full control over the order of return. The made controller
  // comes back last, so the next goal takes it and the one after takes first.
  first->OnAnimFinished();
  made->OnAnimFinished();
  EXPECT_EQ(manager->RunningMessages().size(), 1u);
  Goal();
  EXPECT_EQ(manager->RunningMessages().back().Get(), made);
  Goal();
  EXPECT_EQ(manager->RunningMessages().back().Get(), first);

  // A stray second end of the same animation does not put it in the stack twice.
  first->OnAnimFinished();
  first->OnAnimFinished();
  // The made controller is still running, so the pool should hold just first. A double entry would
  // let two messages share one controller.
  EXPECT_EQ(manager->PooledMessages().size(), 1u);
}

// ---- lifetime ----

TEST_F(GameplayMessagesTest, AManagerGoneBeforeAWaitingMessageStartsShowsNothing) {
  auto* manager = MakeManager(1.0f, 2);
  Goal();
  Miss();
  engine::Destroy(manager->GetGameObject());
  // The miss was due one second after the goal, and twelve frames are three seconds, so its turn
  // has clearly passed.
  Frames(12);
  // The manager is gone and cannot be asked, so the untouched term list serves as the evidence.
  EXPECT_EQ(missTerms.DebugQueueCount(), 1) << "no miss message was drawn";
}

TEST_F(GameplayMessagesTest, ADisabledManagerHearsNoEvents) {
  auto* manager = MakeManager(0.0f);
  manager->SetEnabled(false);
  Goal();
  Miss();
  EXPECT_TRUE(manager->RunningMessages().empty());
  manager->SetEnabled(true);
  Goal();
  // With no delay a stored event would show at once, so a count of one proves that the goal and
  // miss sent while disabled were dropped and not kept for later.
  EXPECT_EQ(manager->RunningMessages().size(), 1u);
}

}  // namespace
