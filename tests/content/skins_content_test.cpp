// The game's own skins as the booted game holds them: the lists the content files make, the
// defaults worn by the ball and the kicker, prices checked against the wallet, and the world skin
// of the first level on the pitch.

#include "content/skins_content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <typeindex>

#include "content/play/game_session.h"
#include "gameplay/ball/ball_view.h"
#include "gameplay/characters/character_view.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/skins/runtime_world_skin_switcher.h"
#include "gameplay/skins/skins_manager.h"
#include "gameplay/skins/world_skin_switcher.h"
#include "platform/engine/object.h"

namespace {

namespace fs = std::filesystem;
using zindle::BallSkinDefinition;
using zindle::CharacterSkinDefinition;
using zindle::SkinDefinition;
using zindle::SkinsManager;
using zindle::SkinUnlockType;

class GameSkinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "zindle-skins-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

// What a kind's list offers.
struct Offer {
  int skins = 0;
  std::set<SkinUnlockType> types;
  std::set<double> prices;
  int secrets = 0;
  SkinDefinition* defaultSkin = nullptr;
};

template <class TSkin>
Offer OfferOf() {
  Offer offer;
  zindle::ISkinsManager* manager = SkinsManager::GetSkinsManager<TSkin>();
  if (manager == nullptr) return offer;
  for (SkinDefinition* skin : manager->GetAllSkins()) {
    ++offer.skins;
    offer.types.insert(skin->UnlockType);
    if (skin->UnlockType == SkinUnlockType::Purchase) offer.prices.insert(skin->UnlockPrice.Value);
    if (skin->IsSecret) ++offer.secrets;
  }
  offer.defaultSkin = manager->ActiveSkin();
  return offer;
}

TEST_F(GameSkinsTest, TheBootedGameWearsTheDefaultsOfItsSkinLists) {
  zindle::content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());

  const Offer balls = OfferOf<BallSkinDefinition>();
  const Offer characters = OfferOf<CharacterSkinDefinition>();
  EXPECT_GE(balls.skins, 8);
  EXPECT_GE(characters.skins, 6);
  for (const Offer& offer : {balls, characters}) {
    ASSERT_NE(offer.defaultSkin, nullptr);
    EXPECT_EQ(offer.defaultSkin->UnlockType, SkinUnlockType::UnlockedByDefault);
    EXPECT_TRUE(offer.types.count(SkinUnlockType::Gift));
    EXPECT_GE(offer.prices.size(), 2u);
  }
  EXPECT_GE(balls.secrets + characters.secrets, 1);

  // The ball and the kicker wear them.
  auto* ball = engine::FindObjectOfType<zindle::BallView>();
  ASSERT_NE(ball, nullptr);
  auto* classic = dynamic_cast<BallSkinDefinition*>(balls.defaultSkin);
  EXPECT_EQ(ball->AppliedSkinDefinition.Get(), classic);
  EXPECT_EQ(ball->MeshFilter->sharedMesh(), classic->Mesh.Get());
  EXPECT_EQ(ball->ColorBleed->Color, classic->BleedColor);
  // The shadow under the ball carries the tint (its alpha fades with the ball's height).
  const glm::vec4 tint = ball->ColorBleed->Renderer->material()->GetColor(zindle::FlatShadow::ColorParam);
  EXPECT_EQ(glm::vec3(tint), glm::vec3(classic->BleedColor));
  auto* kicker = engine::FindObjectOfType<zindle::CharacterView>();
  ASSERT_NE(kicker, nullptr);
  EXPECT_EQ(kicker->HeadMeshRenderer->sharedMaterial(),
            dynamic_cast<CharacterSkinDefinition*>(characters.defaultSkin)->Material.Get());

  // A new player's 100 coins pay for the cheapest ball.
  SkinDefinition* best = nullptr;
  ASSERT_TRUE(SkinsManager::TryGetBestAffordableSkin(
      {std::type_index(typeid(BallSkinDefinition)), std::type_index(typeid(CharacterSkinDefinition))}, best));
  EXPECT_EQ(best->UnlockPrice.Value, 100.0);

  // The first level's world skin is on the pitch's shared material.
  zindle::WorldSkinSwitcher* switcher = zindle::GlobalManagers::WorldSkinSwitcher();
  ASSERT_NE(switcher, nullptr);
  ASSERT_NE(switcher->AppliedSkin(), nullptr);
  EXPECT_EQ(switcher->GroundMaterial->mainTexture(), switcher->AppliedSkin()->GroundTexture);
}

}  // namespace
