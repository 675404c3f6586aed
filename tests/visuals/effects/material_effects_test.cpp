/*
 * Checks three effects that animate an image through a material of their own: an endless scroll,
 * an alpha mask and a rotating clip. Make attaches an effect to a new image, then the tests
 * advance fixed frames and read the material's properties. Some values are written frame by frame,
 * others wait for Refresh, and the tests pin down which. Disabling and destroying are covered too,
 * since both can change the renderer's material.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/visual_materials_fixture.h"
#include "visuals/effects/alpha_mask_basic.h"
#include "visuals/effects/clip_rotation.h"
#include "visuals/effects/infinite_move.h"

namespace {

using zindle::visuals::AlphaMaskBasic;
using zindle::visuals::ClipRotation;
using zindle::visuals::InfiniteMove;

class MaterialEffectTest : public visualstest::VisualMaterialsTest {
 protected:
  // The image is inactive while setUp runs, so the effect enables with its fields already set. The
  // image member is overwritten, so it refers to the latest effect's image.
  template <class T>
  T* Make(const std::string& name, const std::function<void(T&)>& setUp) {
    image = MakeRenderer(name);
    image->GetGameObject()->SetActive(false);
    T* effect = image->GetGameObject()->AddComponent<T>();
    setUp(*effect);
    image->GetGameObject()->SetActive(true);
    return effect;
  }
  engine::Image* image = nullptr;
};

TEST_F(MaterialEffectTest, AnEndlessScrollWrapsOnlyPastItsZoneInTheDirectionOfItsSpeed) {
  struct Case {
    float speed;
    glm::vec2 zone;
    int frames;
    float expected;
  };
  // 0.5 units a second, 0.125 s frames: 1/16 a frame.
  const std::vector<Case> cases = {
      {0.5f, {1, 0}, 16, 1.0f},         // exactly at the limit: not past it
      {0.5f, {1, 0}, 17, 0.0f},         // just past: back to the restart value
      {0.5f, {1, 0}, 18, 0.0625f},
      {-0.5f, {-1, 0}, 17, 0.0f},
      {0.5f, {0, 0}, 40, 2.5f},          // no zone
      {0.0f, {-1, 0.5f}, 10, 0.0f},     // no speed: never wraps
  };
  for (const Case& c : cases) {
    InfiniteMove* move = Make<InfiniteMove>("scroll", [&c](InfiniteMove& m) {
      m.OffsetXSpeed = c.speed;
      m.ZoneX = c.zone;
    });
    Frames(c.frames);
    EXPECT_FLOAT_EQ(move->OffsetX, c.expected) << c.speed << " " << c.frames;
    EXPECT_FLOAT_EQ(move->material()->mainTextureOffset().x, c.expected);
    // The frame after Destroy removes this case's image before the next one is built.
    engine::Destroy(image->GetGameObject());
    Frames(1);
  }
}

TEST_F(MaterialEffectTest, InfiniteMoveWritesItsMaskKeywordAndBlendFactors) {
  InfiniteMove* move = Make<InfiniteMove>("masked", [](InfiniteMove& m) {
    m.Mask = "whole";
    m.BlendModeAdd = true;
    m.ScaleX = 2;
  });
  EXPECT_EQ(image->material(), move->material());
  EXPECT_EQ(move->material()->shader()->Name(), "qr/anim/InfiniteMove2");
  // The keyword, the texture and the blend factor are in place on activation, before a frame has
  // run. The texture scale is checked after one.
  EXPECT_TRUE(move->material()->IsKeywordEnabled("ALPHA_MASK"));
  EXPECT_EQ(move->material()->GetTexture("_MainTex2"), "whole");
  EXPECT_EQ(move->material()->GetInt("MyDstMode"), 1);
  Frames(1);
  EXPECT_EQ(move->material()->mainTextureScale(), glm::vec2(2, 1));
  move->Mask.clear();
  // Clearing the field is followed by Refresh, which switches the keyword off again.
  move->Refresh();
  EXPECT_FALSE(move->material()->IsKeywordEnabled("ALPHA_MASK"));
}

TEST_F(MaterialEffectTest, DisablingPutsTheSharedAlphaBackAndEnablingResumesOnTheSameMaterial) {
  AlphaMaskBasic* mask = Make<AlphaMaskBasic>("mask", [](AlphaMaskBasic& m) { m.OffsetXSpeed = 1.0f; });
  engine::Material* own = mask->material();
  Frames(2);
  // Two frames of 0.125 s at speed 1 give 0.25.
  EXPECT_FLOAT_EQ(own->GetFloat("_OffestX"), 0.25f);
  (void)shared();
  // Counted after shared() has run, so anything that call creates is already in the total.
  const long made = engine::Material::CreatedCount();
  mask->SetEnabled(false);
  EXPECT_EQ(image->material(), shared().ALPHA.get());
  Frames(2);
  mask->SetEnabled(true);
  EXPECT_EQ(image->material(), own);
  Frames(1);
  // The two frames spent disabled add nothing: 0.25 plus one frame is 0.375, where a running
  // offset would have reached 0.625.
  EXPECT_FLOAT_EQ(own->GetFloat("_OffestX"), 0.375f);
  EXPECT_EQ(own->GetInt("MySrcMode"), 5);
  EXPECT_EQ(own->GetInt("MyDstMode"), 10);
  EXPECT_EQ(engine::Material::CreatedCount(), made);
}

TEST_F(MaterialEffectTest, DestroyingAnEffectThatNeverEnabledLeavesTheRendererAlone) {
  engine::Image* img = MakeRenderer("untouched");
  auto custom = engine::CreateMaterial("qr/anim/FireSheet");
  img->SetMaterial(custom.get());
  img->GetGameObject()->SetActive(false);
  // The component is disabled before its object becomes active, so it is never enabled. Destroying
  // it must then not put a default material in place of the custom one.
  img->GetGameObject()->AddComponent<ClipRotation>()->SetEnabled(false);
  img->GetGameObject()->SetActive(true);
  engine::Destroy(img->GetGameObject()->GetComponent<ClipRotation>());
  Frames(1);
  EXPECT_EQ(img->material(), custom.get());
}

TEST_F(MaterialEffectTest, TheClipHeightIsWrittenOnlyByRefresh) {
  ClipRotation* clip = Make<ClipRotation>("clip", [](ClipRotation& c) {
    c.ClipY = 0.5f;
    c.RotationSpeed = 2.0f;
  });
  Frames(1);
  EXPECT_FLOAT_EQ(clip->material()->GetFloat("_ClipY"), 0.5f);
  // The rotation advances with the frames, 2 * 0.125 = 0.25, while the clip height keeps its old
  // 0.5 after the field changes until Refresh copies it.
  EXPECT_FLOAT_EQ(clip->material()->GetFloat("_Rotation"), 0.25f);
  clip->ClipY = 0.9f;
  Frames(1);
  EXPECT_FLOAT_EQ(clip->material()->GetFloat("_ClipY"), 0.5f);
  clip->Refresh();
  EXPECT_FLOAT_EQ(clip->material()->GetFloat("_ClipY"), 0.9f);
}

}  // namespace
