/*
 * Checks the frame stepping of SpriteSheet on an image: looping, the ways a single run can end,
 * random starts, and its work beside a DynamicMaterial. Time is counted in sprite frames, and its
 * whole part selects the sprite. The tests either use the fixture's coarse step of 0.125 s, which
 * nearly crosses a four-frame sheet in one update, or set a fine one to watch single frames.
 */
#include "visuals/effects/sprite_sheet.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/visual_materials_fixture.h"
#include "visuals/framework/visual_context.h"

namespace {

using zindle::visuals::DynamicMaterial;
using zindle::visuals::SpriteSheet;

class SpriteSheetTest : public visualstest::VisualMaterialsTest {
 protected:
  // Builds a four-frame sheet and applies setUp before activation, because the start frame is read
  // when the sheet is enabled. The image member then points to the newest object, so a test with
  // two sheets must save the first pointer.
  SpriteSheet* Make(const std::function<void(SpriteSheet&)>& setUp = nullptr) {
    image = MakeRenderer("sheet");
    image->GetGameObject()->SetActive(false);
    SpriteSheet* sheet = image->GetGameObject()->AddComponent<SpriteSheet>();
    sheet->m_Sprites = {"f0", "f1", "f2", "f3"};
    if (setUp) setUp(*sheet);
    image->GetGameObject()->SetActive(true);
    return sheet;
  }
  engine::Image* image = nullptr;
};

TEST_F(SpriteSheetTest, ALoopingSheetShowsEachFrameThenRestartsAtExactlyZero) {
  player.SetManualDelta(0.03125f);  // 30 fps: 0.9375 frames per update
  SpriteSheet* sheet = Make();
  struct Step {
    const char* sprite;
    float time;
  };
  // Time advances before the sprite is chosen: the second update reaches 1.875 and shows f1. The
  // fifth would reach 4.6875, past the four frames, so it goes back to 0 and drops the 0.6875 left
  // over.
  const std::vector<Step> steps = {{"f0", 0.9375f}, {"f1", 1.875f}, {"f2", 2.8125f},
                                   {"f3", 3.75f},   {"f0", 0.0f},   {"f0", 0.9375f}};
  for (const Step& s : steps) {
    Frames(1);
    EXPECT_EQ(image->sprite(), s.sprite);
    EXPECT_FLOAT_EQ(sheet->currentTime(), s.time);
  }
}

TEST_F(SpriteSheetTest, ANonLoopingSheetHoldsItsLastFrameOrClearsIt) {
  SpriteSheet* held = Make([](SpriteSheet& s) { s.Loop = false; });
  Frames(4);  // 3.75 frames a frame at 0.125 s
  EXPECT_TRUE(held->completed());
  EXPECT_EQ(image->sprite(), "f3");
  engine::Image* first = image;
  SpriteSheet* cleared = Make([](SpriteSheet& s) {
    s.Loop = false;
    s.EndFrameDisable = true;
  });
  Frames(4);
  EXPECT_TRUE(cleared->completed());
  EXPECT_EQ(image->sprite(), "");
  // The second sheet's end leaves the first image alone.
  EXPECT_EQ(first->sprite(), "f3");
}

TEST_F(SpriteSheetTest, ADeactivatedEndRestartsAtTheStartFrameWhenActivatedAgain) {
  SpriteSheet* sheet = Make([](SpriteSheet& s) {
    s.Loop = false;
    s.EndFrameSetActiveFalse = true;
    s.StartFrame = 1;
  });
  // Starting at 1, the first update reaches 4.75 and already ends the run.
  Frames(4);
  EXPECT_FALSE(image->GetGameObject()->activeSelf());
  image->GetGameObject()->SetActive(true);
  EXPECT_FALSE(sheet->completed());
  // The start frame is shown on activation, before another update runs.
  EXPECT_EQ(image->sprite(), "f1");
  player.SetManualDelta(0.03125f);
  // 1 + 2 x 0.9375 = 2.875, which selects f2.
  Frames(2);  // from frame 1 on
  EXPECT_EQ(image->sprite(), "f2");
}

TEST_F(SpriteSheetTest, ARandomStartUsesTheFrameworksRandomAndCopesWithNoSprites) {
  zindle::visuals::VisualContext::Get().randomValue = [] { return 1.0f; };
  SpriteSheet* sheet = Make([](SpriteSheet& s) { s.StartFrame = -1; });
  Frames(1);  // the adapter is made at start
  sheet->SetFrame();
  // A random value of exactly 1 must give the last of the four sprites, not an index past it.
  EXPECT_EQ(image->sprite(), "f3");
  sheet->m_Sprites.clear();
  sheet->GotoAndPlayRandom();
  Frames(2);
  // With an empty list the sheet leaves the last sprite where it was.
  EXPECT_EQ(image->sprite(), "f3");
}

TEST_F(SpriteSheetTest, EachFrameHandsTheDynamicMaterialsMaterialBack) {
  image = MakeRenderer("tinted");
  image->GetGameObject()->SetActive(false);
  auto* dm = image->GetGameObject()->AddComponent<DynamicMaterial>();
  dm->Hue = 0.5f;
  auto* sheet = image->GetGameObject()->AddComponent<SpriteSheet>();
  sheet->m_Sprites = {"f0", "f1"};
  image->GetGameObject()->SetActive(true);
  Frames(1);
  // Taking the material off by hand shows that the next frame puts it back.
  image->SetMaterial(nullptr);
  Frames(1);
  EXPECT_EQ(image->material(), dm->GetMaterial());
}

}  // namespace
