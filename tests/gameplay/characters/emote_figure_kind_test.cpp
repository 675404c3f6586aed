// The "EmoteFigure" level kind: a figure that carries its emotes, its stage and its bubble.

#include "gameplay/characters/emote_figure_kind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/characters/emote_controller.h"
#include "gameplay/levels/level.h"
#include "gameplay/levels/level_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/serialization/serializer.h"

namespace {

using namespace zindle;

// Runs the kind through the real path: a small level file is parsed, registered as a template and
// instantiated, and the tests then read the EmoteController found below the level root. SetUp
// registers one personality preset, so a test picks a known or an unknown personality by name
// alone.
class EmoteFigureKindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    RegisterObstacleKinds();
    RegisterEmoteFigureKind();
    // Registered before a level is built, since the figure looks its preset up by this resource
    // path; a name such as "Nobody" has no asset behind it.
    engine::Resources::RegisterAsset("Emotes/Personalities/Shy", std::make_unique<EmotePersonalityPreset>());
  }
  void TearDown() override {
    player.reset();
    DomainReloadHandler::OnRuntimeLoad();
    engine::json::TypeRegistry::Reset();
  }
  // Splices the personality unescaped into the JSON, so it must not hold quotes or backslashes.
  // Returns the level root, not the figure.
  static engine::GameObject* Build(const std::string& personality) {
    const std::string text = R"({"guid": "emote-1", "name": "Emotes", "Stages": [{"name": "Stage 1",
      "BoundingVolume": {"center": {"x": 0, "y": 0, "z": 0}, "size": {"x": 40, "y": 20, "z": 40}},
      "Objects": [{"$type": "EmoteFigure", "name": "fan", "Personality": ")" +
                             personality + R"(", "Height": 1.5}]}]})";
    auto data = std::make_shared<const LevelData>(LevelLoader::ParseLevel(text, "emotes.json"));
    return engine::Instantiate(LevelLoader::RegisterLevel(data, "emotes.json").TemplatePath);
  }
  std::unique_ptr<engine::Player> player;
};

TEST_F(EmoteFigureKindTest, AFigureCarriesItsPersonalityItsStageAndItsBubble) {
  engine::GameObject* level = Build("Shy");
  level->GetComponent<Level>()->SetupStageBehaviours();  // as the level manager does
  auto* emotes = level->GetComponentInChildren<EmoteController>();
  ASSERT_NE(emotes, nullptr);
  EXPECT_EQ(emotes->PersonalityPreset.Get(), engine::Resources::Load<EmotePersonalityPreset>("Emotes/Personalities/Shy"));
  EXPECT_EQ(emotes->ObstacleComponent.Get(), emotes->GetComponent<Obstacle>());
  EXPECT_TRUE(emotes->ObstacleComponent->_isNPC);
  EXPECT_EQ(emotes->ParentStage(), level->GetComponent<Level>()->Stages.at(0).Get());
  ASSERT_NE(emotes->EmoteImage.Get(), nullptr);
  // The level text gives Height 1.5, and the bubble is expected 0.4 above that, at 1.9.
  EXPECT_FLOAT_EQ(emotes->EmoteImage->GetTransform()->localPosition().y, 1.9f);
  // SetTrigger only arms the transition; the animator reaches "Shown" during the player step that
  // follows.
  emotes->EmoteAnimator->SetTrigger("Show");
  player->Step();
  EXPECT_TRUE(emotes->EmoteAnimator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
}

TEST_F(EmoteFigureKindTest, AnUnknownPersonalityLeavesAFigureThatOnlyReportsItsHits) {
  auto* emotes = Build("Nobody")->GetComponentInChildren<EmoteController>();
  ASSERT_NE(emotes, nullptr);
  EXPECT_EQ(emotes->PersonalityPreset.Get(), nullptr);
}

}  // namespace
