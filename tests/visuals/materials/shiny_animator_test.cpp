/*
 * Runs ShinyAnimator on an image that also carries a DynamicMaterial and checks the sweep from
 * start to end. The animator turns on the shiny part of the dynamic material's core, the image
 * then draws with a shiny shader, and the sweep's progress is written to that material as
 * properties. Texture choice is tested without frames, by editing the fields and calling
 * SetAllValues.
 */
#include "visuals/materials/shiny_animator.h"

#include <gtest/gtest.h>

#include "tests/support/visual_materials_fixture.h"

namespace {

using zindle::visuals::DynamicMaterial;
using zindle::visuals::ShinyAnimator;
using zindle::visuals::ShinyShared;
using zindle::visuals::ShinyType;
using zindle::visuals::TimeControler;

class ShinyTest : public visualstest::VisualMaterialsTest {
 protected:
  ShinyTest() {
    // The textures are registered by name so that lookups can find them. MyShine plays the one
    // that does not belong to the built-in set.
    for (const char* t : {"ShinyClassic", "ShinyLeft", "ShinyTop", "ShinyCenter", "MyShine"}) {
      engine::Resources::RegisterAsset<engine::Texture2D>(t, std::make_unique<engine::Texture2D>(64, 64));
    }
  }
  // An image with a dynamic material and a one-loop, two-second linear sweep.
  ShinyAnimator* Make() {
    image = MakeRenderer("window");
    image->SetSprite("coin");
    engine::GameObject* go = image->GetGameObject();
    go->SetActive(false);
    dm = go->AddComponent<DynamicMaterial>();
    ShinyAnimator* shiny = go->AddComponent<ShinyAnimator>();
    // Linear easing makes progress proportional to time, which lets a test work out how far the
    // distortion moves in a given number of frames.
    shiny->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
    shiny->GlobalTimeSettings.Duration = 2.0f;
    shiny->GlobalTimeSettings.Loops = 1;
    go->SetActive(true);
    return shiny;
  }
  engine::Image* image = nullptr;
  DynamicMaterial* dm = nullptr;
};

TEST_F(ShinyTest, ASweepDrawsWithTheShinyMaterialThenDropsBackToThePlainLook) {
  ShinyAnimator* shiny = Make();
  Frames(2);
  ASSERT_TRUE(dm->GetShaderCore()->shiny());
  engine::Material* m = image->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader()->Name(), "DynamicMaterial/ColorOperation/MaskShiny/NoAlphaAdditive");
  EXPECT_TRUE(m->IsKeywordEnabled("SHINY"));
  // The settings reached the shiny material once its key changed.
  Frames(1);
  EXPECT_FLOAT_EQ(m->GetFloat("_LightSize"), 0.25f);
  EXPECT_FLOAT_EQ(m->GetFloat("_LightBump"), 0.18f);
  EXPECT_EQ(m->GetTexture("_MainTex2"), "ShinyClassic");
  EXPECT_EQ(m->GetVector("_TexcoordAtlas"), glm::vec4(0.25f, 0.25f, 0.125f, 0.5f));
  // The distortion moves from 1.18 towards 0 with the progress.
  const float d1 = m->GetFloat("_Distortion");
  Frames(4);
  const float d2 = m->GetFloat("_Distortion");
  EXPECT_LT(d2, d1);
  // Four frames cover 4 * kFrame of the 2 seconds, and the full sweep spans 1.18, hence the
  // product.
  EXPECT_NEAR(d1 - d2, 1.18f * 4 * visualstest::kFrame / 2.0f, 1e-4f);
  Frames(16);
  EXPECT_FALSE(dm->GetShaderCore()->shiny());
  EXPECT_EQ(image->material(), shared().ALPHA.get());
  (void)shiny;
}

TEST_F(ShinyTest, ASpriteChangeResendsTheSettings) {
  Make();
  Frames(3);
  engine::Material* m = image->material();
  // Counting writes shows what the value alone cannot: an unchanged frame sends nothing, and a new
  // sprite sends the light size once more although its value is the same.
  const int sent = m->PropertyWriteCount("_LightSize");
  Frames(1);
  EXPECT_EQ(m->PropertyWriteCount("_LightSize"), sent);
  image->SetSprite("star");
  Frames(1);
  EXPECT_EQ(m->PropertyWriteCount("_LightSize"), sent + 1);
  EXPECT_EQ(m->GetVector("_TexcoordAtlas"), glm::vec4(0, 0, 0.5f, 1.0f));
}

TEST_F(ShinyTest, ADroppedTextureBecomesCustomAndIsRememberedWhenABuiltInOneIsChosenAgain) {
  ShinyAnimator* shiny = Make();
  shiny->ShinyType_ = ShinyType::TOP;
  shiny->SetAllValues();
  EXPECT_EQ(shiny->ShinyTexture, "ShinyTop");
  shiny->ShinyTexture = "MyShine";
  shiny->SetAllValues();
  EXPECT_EQ(shiny->ShinyType_, ShinyType::CUSTOM);
  EXPECT_EQ(shiny->CustomTexture, "MyShine");
  // Type and texture now form the same pair as before the second call, TOP with MyShine, yet the
  // result differs. What earlier calls remembered decides: a new texture makes the type CUSTOM, a
  // new type picks the texture.
  shiny->ShinyType_ = ShinyType::TOP;
  shiny->SetAllValues();
  EXPECT_EQ(shiny->ShinyTexture, "ShinyTop");
  EXPECT_EQ(shiny->CustomTexture, "MyShine");
  shiny->ShinyType_ = ShinyType::CUSTOM;
  shiny->SetAllValues();
  EXPECT_EQ(shiny->ShinyTexture, "MyShine");
  EXPECT_TRUE(ShinyShared::IsInDatabase("ShinyLeft"));
  EXPECT_FALSE(ShinyShared::IsInDatabase("MyShine"));
  EXPECT_EQ(engine::Texture2D::Find("ShinyTop")->wrapMode(), engine::TextureWrapMode::Repeat);
}

TEST_F(ShinyTest, WithoutADynamicMaterialTheSweepDoesNothing) {
  engine::Image* img = MakeRenderer("plain");
  img->GetGameObject()->AddComponent<ShinyAnimator>();
  Frames(3);
  EXPECT_EQ(img->material(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
