// The kicker: the kick blended by the aim, the reset to the stage's kicker origin, and the
// celebration with its camera on the goal of the level's last stage only.

#include "gameplay/characters/player_character_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/characters/animator_celebration_behaviour.h"
#include "gameplay/root/zindle_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using namespace zindle;
using engine::AnimatorControllerParameterType;
using engine::AnimatorParameterWrite;

// Wires a kicker by hand to a small animator, a camera and three shared variables, then drives it
// through the event bus as the game would. Tests read the outcome from the animator's parameters,
// the camera's priority and the mixer's list of played groups. The kicker is never called
// directly, so it has to be active and listening before an event is raised.
class KickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    engine::AudioMixer::ResetShared();
    engine::AudioMixer::Shared().RegisterGroup("Goal_Final", {});
    player = std::make_unique<engine::Player>();

    engine::AnimatorController controller;
    // The animator starts with the parameters the kicker writes: three triggers, the "Random" pick
    // and the "Aim" blend.
    for (const char* trigger : {"Kick", "Celebrate", "Reset"}) controller.AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    controller.AddParameter("Random", AnimatorControllerParameterType::Int);
    controller.AddParameter("Aim", AnimatorControllerParameterType::Float);
    controller.AddState("Idle", 1.0f, true);
    // The behaviour on this state is what IsCelebrationInProgress reports on, so the state has to
    // be entered for the flag to rise.
    controller.AddState("Celebration", 2.0f, false).AddStateMachineBehaviour<AnimatorCelebrationBehaviour>();
    // Any-state transitions let "Celebrate" and "Reset" act from whichever state is playing.
    // "Kick" has no transition here, so its trigger stays set until something resets it.
    controller.BaseLayer().AddAnyStateTransition("Celebration").AddCondition(engine::AnimatorConditionMode::If, 0.0f, "Celebrate");
    controller.BaseLayer().AddAnyStateTransition("Idle").AddCondition(engine::AnimatorConditionMode::If, 0.0f, "Reset");

    engine::GameObject* go = engine::GameObject::Create("Kicker");
    // The object stays inactive while its fields are filled, so the kicker first becomes active
    // with its animator, variables and camera in place.
    go->SetActive(false);
    kicker = go->AddComponent<PlayerCharacterController>();
    engine::GameObject* character = engine::GameObject::Create("Character", go->GetTransform());
    kicker->Character = character->GetTransform();
    kicker->CharacterAnimator = character->AddComponent<engine::Animator>();
    kicker->CharacterAnimator->SetRuntimeAnimatorController(controller);
    kicker->CurrentAim = &aim;
    kicker->_currentStage = &stageVariable;
    kicker->_currentStageCount = &stageCount;
    kicker->_celebrationCamera = engine::GameObject::Create("CelebrationCamera")->AddComponent<VirtualCamera>();
    // A known starting priority, so the tests can tell the raise to 20 and the return to 0 apart.
    kicker->_celebrationCamera->Priority = 0;
    go->SetActive(true);

    engine::GameObject* stageObject = engine::GameObject::Create("Stage");
    stage = stageObject->AddComponent<Stage>();
    engine::GameObject* origin = engine::GameObject::Create("KickerOrigin", stageObject->GetTransform());
    origin->GetTransform()->SetPosition(glm::vec3(2.0f, 0.0f, -3.0f));
    // Offset and turned by 90 degrees, so a kicker left at its default pose cannot pass the reset
    // test by chance.
    origin->GetTransform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    stage->PlayerCharacterOrigin = origin->GetTransform();
    stageVariable.SetValue(stage);
  }

  void TearDown() override {
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::AudioMixer::ResetShared();
  }

  engine::Animator& Animator() { return *kicker->CharacterAnimator; }
  EventAggregator& Bus() { return *ZindleGame::EventAggregator(); }
  // Adds one for every play of the final goal sound, so a repeated celebration would show as 2.
  int Celebrations() const {
    int n = 0;
    for (const std::string& g : engine::AudioMixer::Shared().PlayedGroups()) n += g == "Goal_Final";
    return n;
  }

  std::unique_ptr<engine::Player> player;
  PlayerCharacterController* kicker = nullptr;
  Stage* stage = nullptr;
  FloatVariable aim{"CurrentAim", 0.0f};
  StageVariable stageVariable{"CurrentStage", {}};
  // With three stages the last index is 2; goals at 0 and 1 must not celebrate.
  IntVariable stageCount{"CurrentStageCount", 3};
};

TEST_F(KickerTest, TheKickSetsTheAimBlendBeforeTheKickTrigger) {
  aim.SetValue(-0.4f);
  // Drops the writes made while the animator was set up, so the two counted below come from the
  // shot alone.
  Animator().ClearParameterWrites();
  Bus().Trigger(EventShotTriggered());
  const auto& writes = Animator().ParameterWrites();
  // The order matters: "Aim" has to be in place when "Kick" fires, or the kick would start with
  // the blend of an earlier aim.
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].name, "Aim");
  EXPECT_FLOAT_EQ(writes[0].value, -0.4f);
  EXPECT_EQ(writes[1].kind, AnimatorParameterWrite::Kind::Trigger);
  EXPECT_EQ(writes[1].name, "Kick");
  EXPECT_TRUE(Animator().GetBool("Kick"));
}

TEST_F(KickerTest, AStageResetPutsTheKickerAtTheOriginAndTheCharacterBackInPlace) {
  kicker->Character->SetLocalPosition(glm::vec3(0.0f, 0.0f, 1.5f));
  kicker->Character->SetLocalEulerAngles(glm::vec3(0.0f, 45.0f, 0.0f));
  // Leaves "Kick" and "Celebrate" both pending, with no player step to consume them. The reset
  // must clear them, or an old kick or celebration could start after the kicker is back at the
  // origin.
  Bus().Trigger(EventShotTriggered());
  Animator().SetTrigger("Celebrate");
  Bus().Trigger(EventResetStage(stage));
  const glm::vec3 at = kicker->GetTransform()->position();
  EXPECT_NEAR(glm::distance(at, glm::vec3(2.0f, 0.0f, -3.0f)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(kicker->GetTransform()->rotation(), stage->PlayerCharacterOrigin->rotation())), 1.0f, 1e-5f);
  EXPECT_EQ(kicker->Character->localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(kicker->Character->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_FALSE(Animator().GetBool("Kick"));
  EXPECT_FALSE(Animator().GetBool("Celebrate"));
  // Still set because no frame has run; the next step would take the animator back to "Idle".
  EXPECT_TRUE(Animator().GetBool("Reset"));
}

TEST_F(KickerTest, OnlyTheLastStagesGoalCelebratesWithTheCameraUntilTheLevelChanges) {
  for (const int stageIndex : {0, 1}) {
    Bus().Trigger(EventGoalScored(stageIndex, stage));
    EXPECT_EQ(kicker->_celebrationCamera->Priority, 0) << stageIndex;
    EXPECT_FALSE(Animator().GetBool("Celebrate")) << stageIndex;
  }
  EXPECT_EQ(Celebrations(), 0);

  Bus().Trigger(EventGoalScored(2, stage));
  EXPECT_EQ(kicker->_celebrationCamera->Priority, 20);
  EXPECT_EQ(Celebrations(), 1);
  // The pick selects one of thirteen animations, so valid values run from 0 to 12.
  const int pick = Animator().GetInteger("Random");
  EXPECT_GE(pick, 0);
  EXPECT_LT(pick, 13);
  // The state change and its behaviour's callback need a frame; before this step only the trigger
  // is set.
  player->Step();
  EXPECT_TRUE(Animator().GetCurrentAnimatorStateInfo(0).IsName("Celebration"));
  EXPECT_TRUE(AnimatorCelebrationBehaviour::IsCelebrationInProgress());

  // A stage reset ends the kicker's animation but not the camera shot; the event announcing a
  // level change is what lowers the priority.
  Bus().Trigger(EventResetStage(stage));
  EXPECT_EQ(kicker->_celebrationCamera->Priority, 20) << "the camera stays until the level changes";
  Bus().Trigger(EventLevelWillChange(1, nullptr));
  EXPECT_EQ(kicker->_celebrationCamera->Priority, 0);
}

// Checks the range from both ends by drawing many times. If the picks are even, one given
// animation is missed in 400 draws with a chance of (12/13)^400, about 1e-14, so a zero count
// points to a value that cannot be drawn.
TEST_F(KickerTest, TheCelebrationDrawsEveryOneOfTheThirteenAnimations) {
  std::array<int, 13> seen{};
  for (int i = 0; i < 400; ++i) {
    Bus().Trigger(EventGoalScored(2, stage));
    ++seen[static_cast<std::size_t>(Animator().GetInteger("Random"))];
  }
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_GT(seen[i], 0) << i;
}

}  // namespace
