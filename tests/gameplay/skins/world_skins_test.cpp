// World skins on the scenery's shared materials: each texture's fallback to the default skin,
// the ground tiling, and the runtime switcher's wait for its asset.

#include "gameplay/skins/world_skin_switcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/root/global_managers.h"
#include "gameplay/skins/runtime_world_skin_switcher.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/resources.h"

namespace {

using zindle::WorldSkin;
using zindle::WorldSkinSwitcher;

class WorldSkinsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Called here and again once the player is gone. GlobalManagers::WorldSkinSwitcher() is
    // static, and a runtime test below expects it to be null at its start.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player_ = std::make_unique<engine::Player>();
    shader_ = engine::Resources::RegisterAsset("World", std::make_unique<engine::Shader>("World"));
    auto switcher = std::make_unique<WorldSkinSwitcher>();
    switcher->ObstaclesMaterial = Material("Obstacles");
    switcher->GroundMaterial = Material("Ground");
    switcher->FieldLinesMaterial = Material("Lines");
    // Names and tiling differ from those of the other skins, so each result tells whether it came
    // from the default.
    switcher->DefaultSkin = Skin("Default", "DefaultGround", 30, "DefaultObstacles", "DefaultLines");
    // The resources take ownership, and switcher_ only points at the asset. Its name is what
    // MakeRuntime passes as the reference.
    switcher_ = engine::Resources::RegisterAsset("Switcher", std::move(switcher));
  }
  void TearDown() override {
    // The player goes first, so whatever its objects do on their way out happens before the reset.
    player_.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  engine::Material* Material(const std::string& name) {
    return engine::Resources::RegisterAsset(name, std::make_unique<engine::Material>(shader_));
  }
  // An empty string stands for a missing texture. Each skin is registered as an asset, so the
  // returned pointer is not owned by the caller.
  static WorldSkin* Skin(const std::string& name, std::string ground, int tiling, std::string obstacles,
                         std::string lines) {
    auto skin = std::make_unique<WorldSkin>();
    skin->GroundTexture = std::move(ground);
    skin->GroundTiling = tiling;
    skin->ObstaclesTexture = std::move(obstacles);
    skin->FieldLinesTexture = std::move(lines);
    return engine::Resources::RegisterAsset(name, std::move(skin));
  }

  std::string Obstacles() const { return switcher_->ObstaclesMaterial->GetTexture(WorldSkinSwitcher::MainTexID); }
  std::string Ground() const { return switcher_->GroundMaterial->GetTexture(WorldSkinSwitcher::MainTexID); }
  std::string Lines() const { return switcher_->FieldLinesMaterial->GetTexture(WorldSkinSwitcher::MainTexID); }
  // Reads x alone; the first test checks that y gets the same value.
  float Tiling() const { return switcher_->GroundMaterial->GetTextureScale(WorldSkinSwitcher::MainTexID).x; }

  zindle::RuntimeWorldSkinSwitcher* MakeRuntime(const std::string& assetName) {
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    auto* go = engine::GameObject::Create("worldSkins");
    // Kept inactive until the asset name and the registration flag are set, because waking starts
    // the load that uses them.
    go->SetActive(false);
    auto* runtime = go->AddComponent<zindle::RuntimeWorldSkinSwitcher>();
    runtime->RegInGlobalManager = true;
    runtime->_worldSkinSwitcherAssetRef = assetName;
    go->SetActive(true);
    return runtime;
  }

  std::unique_ptr<engine::Player> player_;
  engine::Shader* shader_ = nullptr;
  WorldSkinSwitcher* switcher_ = nullptr;
};

TEST_F(WorldSkinsTest, ASkinsTexturesAndTilingGoOnTheSharedMaterials) {
  // One number tiles both axes: 24 becomes a texture scale of 24 by 24.
  switcher_->ApplySkin(Skin("Snow", "Snow", 24, "Frost", "Paint"));
  EXPECT_EQ(Obstacles(), "Frost");
  EXPECT_EQ(Ground(), "Snow");
  EXPECT_EQ(Tiling(), 24.0f);
  EXPECT_EQ(switcher_->GroundMaterial->GetTextureScale(WorldSkinSwitcher::MainTexID).y, 24.0f);
  EXPECT_EQ(Lines(), "Paint");
  EXPECT_EQ(switcher_->AppliedSkin()->Name(), "Snow");
}

TEST_F(WorldSkinsTest, AMissingTextureFallsBackToTheDefaultsWhileTheSkinsOwnTilingApplies) {
  // Ground and obstacles are empty and fall back one by one, while the lines keep their own
  // texture. The tiling stays 12 and not the default's 30, although the ground texture it scales
  // is the default's.
  switcher_->ApplySkin(Skin("Night", "", 12, "", "Glow"));
  EXPECT_EQ(Obstacles(), "DefaultObstacles");
  EXPECT_EQ(Ground(), "DefaultGround");
  EXPECT_EQ(Tiling(), 12.0f);
  EXPECT_EQ(Lines(), "Glow");
}

TEST_F(WorldSkinsTest, NoSkinAppliesTheDefaultSkinWhole) {
  // Another skin goes on first, so the defaults below must have been written by the null
  // application.
  switcher_->ApplySkin(Skin("Snow", "Snow", 24, "Frost", "Paint"));
  switcher_->ApplySkin(nullptr);
  EXPECT_EQ(Obstacles(), "DefaultObstacles");
  EXPECT_EQ(Ground(), "DefaultGround");
  // Here the tiling is the default's as well, because the default skin is applied as a whole and
  // not just as a source of missing textures.
  EXPECT_EQ(Tiling(), 30.0f);
  EXPECT_EQ(Lines(), "DefaultLines");
  // The switcher records the skin it really applied, not the null it was given.
  EXPECT_EQ(switcher_->AppliedSkin(), switcher_->DefaultSkin.Get());
}

TEST_F(WorldSkinsTest, WithoutADefaultAMissingTextureIsNoneAndAMissingMaterialIsSkipped) {
  switcher_->DefaultSkin = nullptr;
  // From here on Obstacles() must not be called, as it reads through this material.
  switcher_->ObstaclesMaterial = nullptr;
  switcher_->ApplySkin(Skin("Bare", "", 5, "", ""));
  EXPECT_EQ(Ground(), "");
  // The tiling is written even though the ground has no texture to scale.
  EXPECT_EQ(Tiling(), 5.0f);
  switcher_->ApplySkin(nullptr);  // no skin, no default: the tiling stays
  EXPECT_EQ(Tiling(), 5.0f);
}

// ---- the runtime switcher ----

TEST_F(WorldSkinsTest, ApplicationsBeforeTheAssetHasLoadedRunInOrderOnceItHas) {
  // Activating the object only begins the load; it completes at the next step, so nothing is
  // registered globally yet.
  zindle::RuntimeWorldSkinSwitcher* runtime = MakeRuntime("Switcher");
  EXPECT_EQ(zindle::GlobalManagers::WorldSkinSwitcher(), nullptr);
  WorldSkin* first = Skin("First", "One", 10, "", "");
  WorldSkin* second = Skin("Second", "Two", 20, "", "");
  runtime->ApplySkin(first);
  runtime->ApplySkin(second);
  // Both applications are waiting, and the shared material is still untouched.
  EXPECT_EQ(Ground(), "");
  // Cleared so that the count below covers only the replay of the two waiting skins.
  switcher_->GroundMaterial->ClearWriteCounts();

  player_->Step();
  ASSERT_TRUE(runtime->IsInitialized());
  EXPECT_EQ(zindle::GlobalManagers::WorldSkinSwitcher(), switcher_);
  // Keeping just the latest request would give 2 writes, so 4 shows that both ran, first before
  // second.
  EXPECT_EQ(switcher_->GroundMaterial->PropertyWriteCount(WorldSkinSwitcher::MainTexID), 4);  // texture and scale, twice
  EXPECT_EQ(Ground(), "Two");
  EXPECT_EQ(Tiling(), 20.0f);
  runtime->ApplySkin(first);  // at once now
  EXPECT_EQ(Ground(), "One");
}

TEST_F(WorldSkinsTest, AFailedLoadStillEndsTheWaitAndApplicationsDoNothing) {
  engine::ScopedLogCapture log;
  // No asset is registered under this name, so the load fails during the step below.
  zindle::RuntimeWorldSkinSwitcher* runtime = MakeRuntime("Missing");
  runtime->ApplySkin(Skin("Queued", "Queued", 10, "", ""));
  player_->Step();
  // Initialized means that the wait is over, not that there is a switcher. Code that uses
  // Switcher() has to expect null.
  EXPECT_TRUE(runtime->IsInitialized());
  EXPECT_EQ(runtime->Switcher(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Missing"), 1);
  runtime->ApplySkin(Skin("Later", "Later", 10, "", ""));
  // Neither the waiting skin nor the later one reached the ground material, and neither call
  // threw.
  EXPECT_EQ(Ground(), "");
}

}  // namespace
