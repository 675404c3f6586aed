// Skin definitions and their lists: the look-up by asset name, the thumbnails, the analytics ids
// and the quality filter.

#include "gameplay/skins/skin_definitions.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/player.h"
#include "platform/engine/resources.h"

namespace {

using zindle::BallSkinDefinition;
using zindle::CharacterSkinDefinition;
using zindle::SkinQuality;
using zindle::SkinQualityFlags;

// The out-parameter is part of the contract: a hit overwrites it, and a miss sets it to null
// instead of leaving the caller's old value in place.
TEST(SkinDefinitionsTest, AnItemIsFoundOnlyByItsExactNameAndTheDefaultOnlyAmongTheItems) {
  engine::Player player;
  auto* classic = engine::Resources::RegisterAsset("Classic", std::make_unique<BallSkinDefinition>());
  auto* twin = engine::Resources::RegisterAsset("Classic2", std::make_unique<BallSkinDefinition>());
  auto* hidden = engine::Resources::RegisterAsset("Hidden", std::make_unique<BallSkinDefinition>());
  zindle::BallSkinDefinitions list;
  list.Items = {classic, twin};
  list.Default = hidden;

  // It starts at a skin that no look-up here may return, so both a hit and a miss have to write it
  // to pass.
  BallSkinDefinition* found = hidden;
  ASSERT_TRUE(list.TryGetItemByName("Classic", found));
  EXPECT_EQ(found, classic);
  // The first three differ from "Classic" only by letter case or a trailing space, so nothing is
  // folded or trimmed. "Hidden" is the name of the list's Default, which is not searched because
  // it is missing from Items.
  for (const char* name : {"classic", "CLASSIC", "Classic ", "", "Hidden"}) {
    EXPECT_FALSE(list.TryGetItemByName(name, found)) << name;
    EXPECT_EQ(found, nullptr) << name;
  }
}

TEST(SkinDefinitionsTest, ThumbnailsAndAnalyticsIdsComeFromTheKindsOwnFields) {
  engine::Player player;
  auto* shader = engine::Resources::RegisterAsset("S", std::make_unique<engine::Shader>("S"));
  auto* first = engine::Resources::RegisterAsset("First", std::make_unique<engine::Material>(shader));
  auto* second = engine::Resources::RegisterAsset("Second", std::make_unique<engine::Material>(shader));
  auto* ballMesh = engine::Resources::RegisterAsset("BallMesh", std::make_unique<engine::Mesh>());
  auto* head = engine::Resources::RegisterAsset("Head", std::make_unique<engine::Mesh>());

  BallSkinDefinition ball;
  EXPECT_EQ(ball.GetThumbnailMaterial(), nullptr);  // no materials
  EXPECT_EQ(ball.BleedColor, glm::vec4(0.0f));
  ball.Mesh = ballMesh;
  // Order matters here: the thumbnail takes the first entry, so reordering a ball's materials
  // changes its picture.
  ball.Materials = {first, second};
  EXPECT_EQ(ball.GetThumbnailMesh(), ballMesh);
  EXPECT_EQ(ball.GetThumbnailMaterial(), first);
  EXPECT_EQ(ball.SkinTypeIDForAnalytics(), "ball");

  CharacterSkinDefinition character;
  character.HeadMesh = head;
  // Head and body get different meshes, so the check below can tell which of the two the thumbnail
  // uses.
  character.BodyMesh = ballMesh;
  character.Material = second;
  EXPECT_EQ(character.GetThumbnailMesh(), head);
  EXPECT_EQ(character.GetThumbnailMaterial(), second);
  EXPECT_EQ(character.SkinTypeIDForAnalytics(), "character");
}

TEST(SkinDefinitionsTest, AQualityMatchesAFilterHoldingItsBit) {
  // The two bits are joined through int, giving one filter that accepts either quality.
  const SkinQualityFlags threeOrFour =
      static_cast<SkinQualityFlags>(static_cast<int>(SkinQualityFlags::Q3Star) | static_cast<int>(SkinQualityFlags::Q4Star));
  EXPECT_TRUE(zindle::SkinQualityMatches(threeOrFour, SkinQuality::Q3Star));
  EXPECT_TRUE(zindle::SkinQualityMatches(threeOrFour, SkinQuality::Q4Star));
  EXPECT_FALSE(zindle::SkinQualityMatches(threeOrFour, SkinQuality::Q5Star));
  EXPECT_TRUE(zindle::SkinQualityMatches(SkinQualityFlags::Any, SkinQuality::Q1Star));
  // Undefined shares no bit with Any, so a skin without a quality fails even the widest filter.
  EXPECT_FALSE(zindle::SkinQualityMatches(SkinQualityFlags::Any, SkinQuality::Undefined));
  // The value must stay a single bit, 16 being 1 << 4. With consecutive numbers qualities would
  // overlap: 5 is 4 | 1 and would match filters meant for others.
  EXPECT_EQ(static_cast<int>(SkinQuality::Q5Star), 16);
}

}  // namespace
