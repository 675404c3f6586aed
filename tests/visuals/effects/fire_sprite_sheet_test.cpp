/*
 * Checks which material a fire effect puts on its renderer and what it writes there frame by
 * frame. Enabling gives the renderer a material of the effect's own, and disabling swaps in a
 * default one. Setting or clearing ForceMaterial is noticed on the next frame. The tests cover
 * sprite renderers, images and an object with neither.
 */
#include "visuals/effects/fire_sprite_sheet.h"

#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "tests/support/visual_materials_fixture.h"

namespace {

using zindle::visuals::FireSpriteSheet;

class FireTest : public visualstest::VisualMaterialsTest {
 protected:
  // The sheet is registered before a test adds the effect, because the effect looks at it as soon
  // as it is enabled.
  FireTest() {
    engine::Resources::RegisterAsset<engine::Texture2D>("FireSheet", std::make_unique<engine::Texture2D>(512, 512));
  }
};

TEST_F(FireTest, TheOwnMaterialIsMadeOnceAndKeptAcrossEnables) {
  auto* sprite = MakeRenderer<engine::SpriteRenderer>("fire");
  auto* fire = sprite->GetGameObject()->AddComponent<FireSpriteSheet>();
  engine::Material* own = fire->tempMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(sprite->sharedMaterial(), own);
  EXPECT_EQ(own->GetTexture("_MainTex2"), "FireSheet");
  EXPECT_EQ(engine::Texture2D::Find("FireSheet")->wrapMode(), engine::TextureWrapMode::Repeat);
  // Counted after the first enable, so the loop proves that five further rounds create no material
  // at all, neither an own one nor a default one.
  const long made = engine::Material::CreatedCount();
  for (int i = 0; i < 5; ++i) {
    fire->SetEnabled(false);
    EXPECT_EQ(sprite->sharedMaterial()->shader()->Name(), "Sprites/Default");
    fire->SetEnabled(true);
    EXPECT_EQ(sprite->sharedMaterial(), own);
  }
  EXPECT_EQ(engine::Material::CreatedCount(), made);
}

TEST_F(FireTest, EachFrameWritesTheOpacityValuesAndTimeFactor) {
  engine::Image* image = MakeRenderer("fire");
  image->SetSprite("coin");
  auto* fire = image->GetGameObject()->AddComponent<FireSpriteSheet>();
  fire->Alpha = 0.25f;
  Frames(1);
  engine::Material* m = image->material();
  ASSERT_EQ(m, fire->tempMaterial());
  // The shader receives the opacity, 1 - 0.25 = 0.75, and not the Alpha field itself.
  EXPECT_FLOAT_EQ(m->GetFloat("_Alpha"), 0.75f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Value1"), 64.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_TimeS"), 1.0f);
  EXPECT_EQ(m->GetVector("_TexcoordAtlas"), glm::vec4(0.25f, 0.25f, 0.125f, 0.5f));
  engine::Time::SetTimeScale(2.0f);
  Frames(1);
  // The time factor does not follow the time scale one to one: doubling the scale raises it from 1
  // to 1.25.
  EXPECT_FLOAT_EQ(m->GetFloat("_TimeS"), 1.25f);
  engine::Time::SetTimeScale(1.0f);
  // Two frames have run but the atlas vector was written once, unlike the time factor, which is
  // refreshed as the scale changes.
  EXPECT_EQ(m->PropertyWriteCount("_TexcoordAtlas"), 1);
}

TEST_F(FireTest, AForcedMaterialTakesOverOnTheNextFrameAndClearingItGoesBack) {
  auto* sprite = MakeRenderer<engine::SpriteRenderer>("fire");
  auto* fire = sprite->GetGameObject()->AddComponent<FireSpriteSheet>();
  Frames(1);
  auto forced = engine::CreateMaterial("Sprites/Default");
  fire->ForceMaterial = forced;
  EXPECT_NE(sprite->sharedMaterial(), forced.get());
  Frames(1);
  EXPECT_EQ(sprite->sharedMaterial(), forced.get());
  // The effect changes the shader of the caller's material, which was created with
  // Sprites/Default. Its own material is given up meanwhile, so tempMaterial is null.
  EXPECT_EQ(forced->shader()->Name(), "qr/anim/FireSheet");
  EXPECT_EQ(fire->tempMaterial(), nullptr);
  // This drops the effect's share alone; the local pointer still keeps the forced material alive.
  // The next frame supplies an own material again.
  fire->ForceMaterial.reset();
  Frames(1);
  ASSERT_NE(fire->tempMaterial(), nullptr);
  EXPECT_EQ(sprite->sharedMaterial(), fire->tempMaterial());
}

TEST_F(FireTest, WithoutARendererNothingHappens) {
  engine::GameObject::Create("bare")->AddComponent<FireSpriteSheet>();
  Frames(2);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
