// The character skin view and the emote presets.

#include "gameplay/characters/character_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "gameplay/characters/emote_personality_preset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"

namespace {

// Dresses a hand-built character in a skin made from registered assets, and draws reactions from a
// preset under a fixed seed. The two tests share no state: the first creates a player before its
// game objects, while the second works on plain values and needs none.
TEST(CharacterViewTest, ASkinDressesTheBodyAndTheHeadInItsMaterial) {
  engine::Player player;
  auto* shader = engine::Resources::RegisterAsset("S", std::make_unique<engine::Shader>("S"));
  auto skin = std::make_unique<zindle::CharacterSkinDefinition>();
  skin->BodyMesh = engine::Resources::RegisterAsset("Body", std::make_unique<engine::Mesh>());
  skin->HeadMesh = engine::Resources::RegisterAsset("Head", std::make_unique<engine::Mesh>());
  skin->Material = engine::Resources::RegisterAsset("Kit", std::make_unique<engine::Material>(shader));
  // Ownership passes to the resource registry here, so the skin is filled in beforehand and
  // reached only through the returned pointer afterwards.
  auto* keeper = engine::Resources::RegisterAsset("Keeper", std::move(skin));

  engine::GameObject* go = engine::GameObject::Create("Character");
  auto* view = go->AddComponent<zindle::CharacterView>();
  view->BodyMeshRenderer = go->AddComponent<engine::SkinnedMeshRenderer>();
  engine::GameObject* head = engine::GameObject::Create("Head", go->GetTransform());
  view->HeadMeshFilter = head->AddComponent<engine::MeshFilter>();
  view->HeadMeshRenderer = head->AddComponent<engine::MeshRenderer>();
  view->_animator = go->AddComponent<engine::Animator>();

  // Handed over as the base type, so the view has to recover the character skin, with its separate
  // body and head meshes, by itself.
  view->ApplySkin(static_cast<zindle::SkinDefinition*>(keeper));
  EXPECT_EQ(view->BodyMeshRenderer->sharedMesh(), keeper->BodyMesh.Get());
  EXPECT_EQ(view->HeadMeshFilter->sharedMesh(), keeper->HeadMesh.Get());
  EXPECT_EQ(view->BodyMeshRenderer->sharedMaterial(), keeper->Material.Get());
  EXPECT_EQ(view->HeadMeshRenderer->sharedMaterial(), keeper->Material.Get());
  EXPECT_EQ(view->Animator(), view->_animator.Get());
  EXPECT_EQ(view->GetSkinType(), typeid(zindle::CharacterSkinDefinition));
}

TEST(EmotePresetsTest, AReactionIsDrawnAmongTheBubblesAndNoneFromAnEmptyList) {
  zindle::EmoteReactionPreset preset;
  // A new preset holds no reactions; the draw has to cope with that instead of indexing into an
  // empty list.
  EXPECT_EQ(preset.GetRandomReaction(), "");
  preset.Reactions = std::vector<std::string>{"Laugh", "Cry", "Wow"};
  // The seed makes the run repeatable. With even draws, one given name would be missing after 60
  // tries with a chance of (2/3)^60, about 3 in 100 billion, so the full set can be expected.
  engine::Random::InitState(7);
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) seen.insert(preset.GetRandomReaction());
  EXPECT_EQ(seen, (std::set<std::string>{"Cry", "Laugh", "Wow"}));

  const zindle::EmotePersonalityPreset personality;
  EXPECT_FLOAT_EQ(personality.MinDelay, 0.3f);
  EXPECT_FLOAT_EQ(personality.MaxDelay, 1.0f);
  EXPECT_FLOAT_EQ(personality.GoalReactions.ChanceToReact, 0.5f);
}

}  // namespace
