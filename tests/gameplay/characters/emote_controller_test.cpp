// The figures' emotes: which moments reach which figure, the chance draw, the on-screen test
// (a figure behind the camera included), the random delay and the three-second lock, and the
// figure's own end cutting its pending reactions.

#include "gameplay/characters/emote_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/events/event_aim_result.h"
#include "gameplay/events/event_character_collision.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/events/event_stage_begin.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/camera.h"
#include "platform/physics/physics.h"

namespace {

using namespace zindle;

// Places figures before a camera, raises events on the game's bus, and recognises a reaction by
// the "Bubble_Pop" sounds played and the sprite left on a figure's image. Time moves in frames of
// 0.1 seconds, so delays and the lock can be checked on both sides of their end. A figure's random
// numbers come from a queue, which a test fills before raising an event because both draws are
// made while the event is handled.
constexpr float kFrame = 0.1f;

class EmoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    // The mixer is shared by the whole process and Bubbles() reads its record of played groups, so
    // it has to start empty.
    engine::AudioMixer::ResetShared();
    engine::AudioMixer::Shared().RegisterGroup("Bubble_Pop", {});
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(kFrame);
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<engine::Camera>();

    // One personality serves all figures from MakeFigure, so a change made by a test reaches every
    // one of them, even those already created.
    personality = std::make_unique<EmotePersonalityPreset>();
    for (EmoteReactionPreset* p : {&personality->CollisionSelfReactions, &personality->CollisionOtherReactions,
                                   &personality->GoalReactions, &personality->KickReactions,
                                   &personality->MissReactions, &personality->StageBeginReactions}) {
      // With a chance of 1 any draw from 0 to 1 leads to a reaction; tests lower it where the
      // chance itself matters.
      p->ChanceToReact = 1.0f;
      p->Reactions = std::vector<std::string>{"Emotes/Smile"};
    }
    stage = engine::GameObject::Create("Stage")->AddComponent<Stage>();
    otherStage = engine::GameObject::Create("OtherStage")->AddComponent<Stage>();
  }

  void TearDown() override {
    // The player ends first, while the personality and the queue of draws that the figures point
    // to still exist.
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::AudioMixer::ResetShared();
  }

  // A figure of the stage, 10 units in front of the camera unless placed elsewhere; every draw it
  // makes is taken from draws (the chance first, then the delay), 0 once they run out.
  EmoteController* MakeFigure(Stage* of, glm::vec3 at = glm::vec3(0.0f, 0.0f, 10.0f)) {
    engine::GameObject* go = engine::GameObject::Create("Figure");
    // Inactive while it is wired up, so that the controller wakes with its obstacle, personality,
    // image and stage already in place.
    go->SetActive(false);
    go->GetTransform()->SetPosition(at);
    auto* figure = go->AddComponent<EmoteController>();
    figure->ObstacleComponent = MakeObstacle(go);
    figure->PersonalityPreset = personality.get();
    figure->EmoteImage = engine::GameObject::Create("Bubble", go->GetTransform())->AddComponent<engine::Image>();
    figure->RandomRange = [this](float min, float max) {
      drawnRanges.push_back({min, max});
      // The fallback of 0 passes whatever chance is set and then serves as a delay of 0, even
      // though that lies below MinDelay. Tests that leave the queue empty therefore get their
      // bubble almost at once.
      if (draws.empty()) return 0.0f;
      const float d = draws.front();
      draws.pop_front();
      return d;
    };
    figure->SetParentStage(of);
    go->SetActive(true);
    return figure;
  }

  // A standing figure's body: animated, its body kinematic, so a hit reaches its collision signal.
  static Obstacle* MakeObstacle(engine::GameObject* go) {
    go->AddComponent<engine::BoxCollider>();
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    auto* obstacle = go->AddComponent<Obstacle>();
    obstacle->_drivenBy = ObstaclePhysicsState::AnimationOrKinematic;
    obstacle->_rigidbodies.emplace_back(body);
    return obstacle;
  }

  // Drops a stone on the figure; it lands within the second.
  void Hit(EmoteController* figure) {
    engine::GameObject* stone = engine::GameObject::Create("Stone");
    stone->GetTransform()->SetPosition(figure->GetTransform()->position() + glm::vec3(0.0f, 1.2f, 0.0f));
    stone->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    stone->AddComponent<engine::Rigidbody>();
    // Five frames run before Hit returns, so the impact and any reaction without a delay have
    // already happened when the caller checks.
    Seconds(0.5f);
  }

  // Counts the pops since SetUp, not those sounding now, so callers compare with an earlier count
  // or with a running total.
  int Bubbles() const {
    int n = 0;
    for (const std::string& g : engine::AudioMixer::Shared().PlayedGroups()) n += g == "Bubble_Pop";
    return n;
  }
  // Adding 0.5 rounds to the nearest frame: 0.9 seconds gives about 9.5, cut to 9. A plain cast
  // would lose a frame whenever the division lands just under a whole number.
  void Seconds(float s) { player->RunFrames(static_cast<int>(s / kFrame + 0.5f)); }
  EventAggregator& Bus() { return *ZindleGame::EventAggregator(); }
  void Goal(Stage* on) { Bus().Trigger(EventGoalScored(0, on)); }

  std::unique_ptr<engine::Player> player;
  engine::Camera* camera = nullptr;
  std::unique_ptr<EmotePersonalityPreset> personality;
  Stage* stage = nullptr;
  Stage* otherStage = nullptr;
  std::deque<float> draws;
  // The bounds of each draw in the order asked for, so a test can check the requested range as
  // well as the outcome.
  std::vector<std::pair<float, float>> drawnRanges;
};

struct ChanceCase {
  float chance;
  float draw;
  bool reacts;
};

TEST_F(EmoteTest, AFigureReactsWhenTheDrawIsAtMostTheChance) {
  // Draws on the limit and just past it: 0.5 against a chance of 0.5 reacts, 0.51 does not.
  // Because the limit is included, even a chance of 0 reacts to a draw of exactly 0.
  for (const ChanceCase c : {ChanceCase{0.0f, 0.0f, true}, ChanceCase{0.0f, 0.01f, false}, ChanceCase{0.5f, 0.5f, true},
                             ChanceCase{0.5f, 0.51f, false}, ChanceCase{1.0f, 1.0f, true}}) {
    personality->GoalReactions.ChanceToReact = c.chance;
    EmoteController* figure = MakeFigure(stage);
    const int before = Bubbles();
    // The second number is the delay, short enough for the bubble to be out within the 0.5 seconds
    // below. Assigning the queue also discards whatever the previous case left unread.
    draws = {c.draw, 0.3f};
    Goal(stage);
    Seconds(0.5f);
    EXPECT_EQ(Bubbles() - before, c.reacts ? 1 : 0) << c.chance << " " << c.draw;
    EXPECT_EQ(figure->EmoteImage->sprite(), c.reacts ? "Emotes/Smile" : "") << c.chance << " " << c.draw;
    engine::Destroy(figure->GetGameObject());
    Seconds(3.0f);
  }
}

TEST_F(EmoteTest, OnlyAFigureInFrontOfTheCameraAndInsideTheViewIsOnScreen) {
  struct Place {
    glm::vec3 at;
    bool onScreen;
  };
  // The second and third places are behind the camera, the last two beside and below the view: 40
  // units off at a depth of 10 is about 76 degrees from the axis.
  for (const Place p : {Place{{0.0f, 0.0f, 10.0f}, true}, Place{{0.0f, 0.0f, -10.0f}, false},
                        Place{{1.0f, 1.0f, -10.0f}, false}, Place{{40.0f, 0.0f, 10.0f}, false},
                        Place{{0.0f, -40.0f, 10.0f}, false}}) {
    EmoteController* figure = MakeFigure(stage, p.at);
    // Behind the camera the point projects (mirrored) into the view: only the depth tells.
    EXPECT_EQ(figure->IsOnScreen(), p.onScreen) << p.at.x << "," << p.at.y << "," << p.at.z;
    const int before = Bubbles();
    Goal(stage);
    Seconds(1.0f);
    EXPECT_EQ(Bubbles() - before, p.onScreen ? 1 : 0) << p.at.z;
    engine::Destroy(figure->GetGameObject());
    Seconds(3.0f);
  }
  // The figure made next stands at the default place, which was in view above, so only the missing
  // camera can put it off screen.
  camera->SetEnabled(false);
  EXPECT_FALSE(MakeFigure(stage)->IsOnScreen()) << "without a main camera nothing is on screen";
}

TEST_F(EmoteTest, TheBubbleComesAfterTheDrawnDelayEvenWhenTheFigureLeftTheScreenMeanwhile) {
  personality->MinDelay = 0.3f;
  personality->MaxDelay = 1.0f;
  EmoteController* figure = MakeFigure(stage);
  draws = {0.0f, 0.6f};
  Goal(stage);
  // Both numbers are drawn before a frame has run: first the chance, from 0 to 1, then the delay,
  // between the personality's two limits.
  ASSERT_EQ(drawnRanges.size(), 2u);
  EXPECT_EQ(drawnRanges[0], (std::pair{0.0f, 1.0f}));
  EXPECT_EQ(drawnRanges[1], (std::pair{0.3f, 1.0f}));
  // Moved behind the camera once the reaction is already pending. The on-screen test belongs to
  // the moment of the event and is not repeated when the bubble is due.
  figure->GetTransform()->SetPosition(glm::vec3(0.0f, 0.0f, -10.0f));
  // Still short of the 0.6 drawn; the later 0.2 brings the total to 0.7. In between the figure
  // does not count as playing, so the lock starts with the bubble and not with the event.
  Seconds(0.5f);
  EXPECT_EQ(Bubbles(), 0);
  EXPECT_FALSE(figure->IsReactionPlaying());
  Seconds(0.2f);
  EXPECT_EQ(Bubbles(), 1);
  EXPECT_TRUE(figure->IsReactionPlaying());
}

TEST_F(EmoteTest, ABubbleLocksTheFigureForThreeSecondsAndReactionsDueMeanwhileAreDropped) {
  EmoteController* figure = MakeFigure(stage);
  // The bubble is out before a frame has run, which makes this call the zero point for the times
  // below.
  figure->PlayReactionImmediate(personality->GoalReactions);
  EXPECT_EQ(Bubbles(), 1);
  Seconds(1.0f);
  Goal(stage);  // due at once (delay 0), inside the lock
  Seconds(1.0f);
  EXPECT_EQ(Bubbles(), 1);
  // Now 2.9 seconds after the bubble, just inside the lock; the next 0.2 makes it 3.1, just past
  // it.
  Seconds(0.9f);
  EXPECT_TRUE(figure->IsReactionPlaying());
  Seconds(0.2f);
  EXPECT_FALSE(figure->IsReactionPlaying());
  Goal(stage);
  Seconds(0.1f);
  // Two and not three: the goal heard during the lock was dropped, not kept until the lock ended.
  EXPECT_EQ(Bubbles(), 2);
}

TEST_F(EmoteTest, StageMomentsReachOnlyTheStagesFiguresAndHitsReachTheFigureHitAndItsStageMates) {
  // Apart, so that their bodies do not touch.
  EmoteController* here = MakeFigure(stage, glm::vec3(-2.0f, 0.0f, 10.0f));
  EmoteController* mate = MakeFigure(stage, glm::vec3(2.0f, 0.0f, 10.0f));
  EmoteController* away = MakeFigure(otherStage, glm::vec3(0.0f, 3.0f, 10.0f));
  // Different sprites for the two sides of a hit, since the count of bubbles alone could not tell
  // who was hit and who looked on.
  personality->CollisionSelfReactions.Reactions = std::vector<std::string>{"Emotes/Ouch"};
  personality->CollisionOtherReactions.Reactions = std::vector<std::string>{"Emotes/Laugh"};

  // Waits out the three-second lock, which would swallow the next reaction, and clears the sprites
  // so that an old one is not taken for a new one.
  const auto reset = [&] {
    Seconds(3.5f);
    for (EmoteController* f : {here, mate, away}) f->EmoteImage->SetSprite("");
  };
  Bus().Trigger(EventMissedGoal(stage, 0, 0));
  Seconds(0.2f);
  EXPECT_EQ(Bubbles(), 2) << "the miss reaches the two figures of the stage";
  EXPECT_EQ(away->EmoteImage->sprite(), "");
  reset();

  Bus().Trigger(EventAimResult(stage, 0, 0, true));
  Seconds(0.2f);
  EXPECT_EQ(Bubbles(), 2) << "a cancelled aim is no kick";
  // Both events reach the figure of the other stage, but the bubble of the first locks it and the
  // second is dropped. The total therefore rises by one, from 2 to 3.
  Bus().Trigger(EventAimResult(otherStage, 0, 0, false));
  Bus().Trigger(EventStageBegin(otherStage, 0, 1));
  Seconds(0.2f);
  EXPECT_EQ(Bubbles(), 3);
  EXPECT_EQ(away->EmoteImage->sprite(), "Emotes/Smile");
  reset();

  // The figure's obstacle is hit: it raises the collision event, with itself and its stage.
  std::vector<const EmoteController*> hit;
  Bus().Register<EventCharacterCollision>(EventHandler<EventCharacterCollision>(
      this, engine::SlotId{9}, [&](EventCharacterCollision& e) { hit.push_back(e.EmoteController); }));
  Hit(here);
  // A stone may touch more than once, so the number of events is left open and only the first is
  // examined.
  ASSERT_FALSE(hit.empty());
  EXPECT_EQ(hit.front(), here);
  EXPECT_EQ(here->EmoteImage->sprite(), "Emotes/Ouch");
  EXPECT_EQ(mate->EmoteImage->sprite(), "Emotes/Laugh");
  EXPECT_EQ(away->EmoteImage->sprite(), "");
}

TEST_F(EmoteTest, ADisabledFigureStillShowsItsPendingBubbleAndADestroyedOneNothing) {
  EmoteController* disabled = MakeFigure(stage);
  draws = {0.0f, 0.5f};
  Goal(stage);
  // Disabled after the delay has begun: the pending reaction is tied to the figure's existence,
  // not to its being enabled.
  disabled->SetEnabled(false);
  Seconds(0.6f);
  EXPECT_EQ(Bubbles(), 1);
  engine::Destroy(disabled->GetGameObject());
  Seconds(3.0f);

  EmoteController* doomed = MakeFigure(stage);
  draws = {0.0f, 0.5f};
  Goal(stage);
  // Destroyed with 0.5 seconds still to wait. The count below stays at the one bubble of the first
  // figure, so the pending reaction ended with its owner.
  engine::Destroy(doomed->GetGameObject());
  Seconds(1.0f);
  EXPECT_EQ(Bubbles(), 1);
  Goal(stage);
  Seconds(1.0f);
  EXPECT_EQ(Bubbles(), 1) << "its handlers left the bus with it";
}

TEST_F(EmoteTest, AFigureWithoutAPersonalityOnlyReportsItsHits) {
  EmoteController* figure = MakeFigure(stage);
  // Built by hand because MakeFigure would give it a personality. It also gets no image and no
  // source of numbers, so a hit has to be reported without using any of them.
  engine::GameObject* go = engine::GameObject::Create("Plain");
  go->SetActive(false);
  // Three units to the side of the other figure, so that the stone dropped here strikes this one.
  go->GetTransform()->SetPosition(glm::vec3(3.0f, 0.0f, 10.0f));
  auto* plain = go->AddComponent<EmoteController>();
  plain->ObstacleComponent = MakeObstacle(go);
  plain->SetParentStage(stage);
  go->SetActive(true);
  int raised = 0;
  Bus().Register<EventCharacterCollision>(
      EventHandler<EventCharacterCollision>(this, engine::SlotId{9}, [&](EventCharacterCollision&) { ++raised; }));
  Hit(plain);
  EXPECT_GE(raised, 1);
  EXPECT_EQ(Bubbles(), 1) << "only the stage-mate with a personality reacts";
  EXPECT_FALSE(plain->IsReactionPlaying());
  (void)figure;
}

}  // namespace
