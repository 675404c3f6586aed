/*
 * Exercises how materials, shaders, sprites and textures are registered and looked up by name.
 * Assets go into Resources first, and the create, load and find calls then resolve names against
 * it. A failed shader or material lookup still yields a usable material and logs an error, while a
 * failed sprite or texture lookup gives null.
 */
#include "platform/engine/rendering/material_assets.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/rendering.h"

namespace {

class MaterialAssetsTest : public testing::Test {
 protected:
  engine::Player player;
  engine::ScopedLogCapture log;
};

TEST_F(MaterialAssetsTest, MaterialsAreCountedAndSharedUntilTheLastHolderLetsGo) {
  engine::Resources::RegisterAsset<engine::Shader>("qr/Fire", std::make_unique<engine::Shader>("qr/Fire"));
  // The counter is not reset for this test, so only the difference is checked.
  const long before = engine::Material::CreatedCount();
  auto material = engine::CreateMaterial("qr/Fire");
  EXPECT_EQ(engine::Material::CreatedCount(), before + 1);
  EXPECT_EQ(material->shader()->Name(), "qr/Fire");
  auto* go = engine::GameObject::Create("holder");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  sprite->SetSharedMaterial(material.get());
  // The renderer was given a plain pointer and does not keep the material alive. Once this holder
  // lets go, the renderer must answer null rather than a dangling pointer.
  material.reset();
  EXPECT_EQ(sprite->sharedMaterial(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MaterialAssetsTest, AMissingShaderOrMaterialIsLoggedAndStandsInWithTheErrorShader) {
  auto noShader = engine::CreateMaterial("qr/Missing");
  EXPECT_EQ(noShader->shader(), engine::ErrorShader());
  EXPECT_EQ(log.Count(engine::LogType::Error, "[Material] shader not found: qr/Missing"), 1);
  auto noAsset = engine::LoadMaterial("Materials/Missing");
  EXPECT_EQ(noAsset->shader()->Name(), engine::kErrorShaderName);
  EXPECT_EQ(noAsset->Name(), "Materials/Missing");
  EXPECT_EQ(log.Count(engine::LogType::Error, "[Resources] material not found: Materials/Missing"), 1);
  noAsset->SetColor("_Color", {1, 0, 0, 1});
  noAsset->EnableKeyword("TINT");
  EXPECT_EQ(noAsset->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(noAsset->IsKeywordEnabled("TINT"));
}

TEST_F(MaterialAssetsTest, ALoadedMaterialIsACopyOfTheAsset) {
  auto* shader = engine::Resources::RegisterAsset<engine::Shader>("qr/Tint", std::make_unique<engine::Shader>("qr/Tint"));
  auto* asset = engine::Resources::RegisterAsset<engine::Material>("Materials/Tint", std::make_unique<engine::Material>(shader));
  // The keyword is set before loading so that it can show up in the copy. The later change to the
  // copy must not reach the registered asset.
  asset->EnableKeyword("TINT");
  auto copy = engine::LoadMaterial("Materials/Tint");
  EXPECT_NE(copy.get(), asset);
  EXPECT_TRUE(copy->IsKeywordEnabled("TINT"));
  copy->SetFloat("_Hue", 1.0f);
  EXPECT_FALSE(asset->HasFloat("_Hue"));
}

TEST_F(MaterialAssetsTest, SpritesAndTexturesAreFoundById) {
  // The first argument is 0, yet the width read back below is 1, so a texture never reports an
  // empty width here.
  engine::Resources::RegisterAsset<engine::Texture2D>("atlas", std::make_unique<engine::Texture2D>(0, 64));
  engine::Resources::RegisterAsset<engine::Sprite>("coin", std::make_unique<engine::Sprite>("atlas", engine::Rect{0, 0, 1, 1}, true));
  ASSERT_NE(engine::Sprite::Find("coin"), nullptr);
  // The sprite names its texture by id, and the lookup leads to the same registered object.
  EXPECT_EQ(engine::Sprite::Find("coin")->textureAsset(), engine::Texture2D::Find("atlas"));
  EXPECT_EQ(engine::Texture2D::Find("atlas")->width(), 1);
  EXPECT_EQ(engine::Sprite::Find(""), nullptr);
  EXPECT_EQ(engine::Texture2D::Find("nothing"), nullptr);
}

}  // namespace
