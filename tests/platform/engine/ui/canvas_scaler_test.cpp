/*
 * Checks the scale factor that a CanvasScaler gives to the Canvas on the same object, stepping the
 * player so that changed settings reach the canvas.
 */
#include "platform/engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/ui/canvas.h"

namespace {

TEST(CanvasScalerTest, ScreenSizeModeBlendsWidthAndHeightMatches) {
  engine::Player player;
  engine::Screen::SetResolution(1080, 1920);
  engine::GameObject* go = engine::GameObject::Create("ui");
  auto* canvas = go->AddComponent<engine::Canvas>();
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({540, 1280});
  player.Step();
  // Width gives 1080 / 540 = 2 and height 1920 / 1280 = 1.5. The initial match value follows width
  // alone.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  scaler->SetMatchWidthOrHeight(1.0f);
  player.Step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  scaler->SetMatchWidthOrHeight(0.5f);
  // Halfway is the geometric mean, sqrt(2 * 1.5) = sqrt(3), not the average 1.75. The scaler is
  // asked directly, so no step is needed.
  EXPECT_NEAR(scaler->CurrentScaleFactor(), std::sqrt(3.0f), 1e-5f);
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(1.25f);
  player.Step();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
  // The resolution is static state and would otherwise carry over into later tests.
  engine::Screen::Reset();
}

}  // namespace
