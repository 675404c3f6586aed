/*
 * Checks how the canvas scaler turns the screen size, the aspect limits and the strips into a
 * canvas scale, a shift and black bars. Make builds a scaler from a settings object and steps one
 * frame, in which it refreshes, so the resolution and the settings must be in place before that
 * call. Later changes to the settings take effect through an explicit Refresh. Margins and shifts
 * are in pixels, while bar sizes and positions are in canvas units, which is why expected bar
 * values are divided by the scale.
 */
#include "visuals/canvas/canvas_scaler_custom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/sprite.h"
#include "visuals/canvas/screen_size_helper.h"

namespace {

using zindle::visuals::CanvasScalerCustom;
using zindle::visuals::CanvasScalerSettings;
using zindle::visuals::ScreenSizeHelper;

class CanvasScalerTest : public testing::Test {
 protected:
  CanvasScalerTest() {
    engine::Screen::SetResolution(1080, 1920);
    camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
  }
  ~CanvasScalerTest() override { engine::Screen::Reset(); }

  // The callback edits the default settings before they are registered, and an empty one keeps the
  // defaults. The canvas member then points at the newest canvas, so a second call in one test
  // would replace it.
  CanvasScalerCustom* Make(const std::function<void(CanvasScalerSettings&)>& setUp = {}) {
    auto settings = std::make_unique<CanvasScalerSettings>();
    if (setUp) setUp(*settings);
    CanvasScalerSettings* s =
        engine::Resources::RegisterAsset("settings" + std::to_string(++made), std::move(settings));
    engine::GameObject* go = engine::GameObject::Create("canvas");
    // The canvas, the camera and the settings are wired up while the object is inactive, so the
    // scaler does not start without them.
    go->SetActive(false);
    canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    auto* scaler = go->AddComponent<CanvasScalerCustom>();
    scaler->_Canvas = canvas;
    scaler->_Camera = camera;
    scaler->Settings = s;
    go->SetActive(true);
    player.Step();  // it refreshes when it starts
    return scaler;
  }
  static void ExpectBar(const engine::Ref<engine::SpriteRenderer>& bar, glm::vec2 size, glm::vec2 position) {
    // A failed ASSERT leaves just this helper, not the calling test.
    ASSERT_TRUE(bar);
    const engine::Transform* t = bar->GetTransform();
    EXPECT_NEAR(t->localScale().x, size.x, 1e-3f);
    EXPECT_NEAR(t->localScale().y, size.y, 1e-3f);
    EXPECT_NEAR(t->localPosition().x, position.x, 1e-3f);
    EXPECT_NEAR(t->localPosition().y, position.y, 1e-3f);
    EXPECT_FLOAT_EQ(t->localPosition().z, 90.0f);
    EXPECT_EQ(bar->sortingOrder(), 100);
    EXPECT_EQ(bar->color(), glm::vec4(0, 0, 0, 1));
  }

  engine::Player player;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  int made = 0;
};

TEST_F(CanvasScalerTest, TheDefaultsLimitATallScreenByTheMinimumAspect) {
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) { c.BlackBorder = true; });
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 960.0f);
  // The width fills the screen: 1080 / 540 = 2. The height is held to 720 pixels, so the y scale
  // is 720 / 960 = 0.75 and the margin is (1920 - 720) / 2 = 600.
  EXPECT_FLOAT_EQ(s->_CanvasScaleX, 2.0f);
  EXPECT_FLOAT_EQ(s->_CanvasScaleY, 0.75f);
  EXPECT_FLOAT_EQ(s->_DefaultOffsetY, 600.0f);
  EXPECT_FLOAT_EQ(s->_DefaultOffsetX, 0.0f);
  EXPECT_FLOAT_EQ(s->_ShiftY, 0.0f);
  EXPECT_EQ(canvas->GetTransform()->localScale(), glm::vec3(2, 0.75f, 0.75f));
  EXPECT_EQ(canvas->GetTransform()->localPosition(), glm::vec3(0, 0, 90));
  // Bars of 800 canvas units above and below the design area; no side bars.
  ExpectBar(s->m_Top, {540, 800}, {0, 880});
  ExpectBar(s->m_Bottom, {540, 800}, {0, -880});
  EXPECT_FALSE(s->m_Left);
  EXPECT_FALSE(s->m_Right);
  EXPECT_EQ(s->m_Top->GetGameObject()->Name(), "~Top");
  EXPECT_EQ(s->m_Top->GetTransform()->parent(), s->GetTransform());
  const engine::Sprite* sprite = engine::Sprite::Find(s->m_Top->sprite());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect(), (engine::Rect{0, 0, 1, 1}));
  EXPECT_EQ(s->m_Bottom->sprite(), s->m_Top->sprite());
  EXPECT_EQ(ScreenSizeHelper::GetCanvasScale(), glm::vec3(2, 0.75f, 0.75f));
}

TEST_F(CanvasScalerTest, WideLimitsFitTheDesignExactly) {
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) {
    c.MaximumAspectRatio = 0.7f;
    c.MinimumAspectRatio = 0.4f;
    c.BlackBorder = true;
  });
  // The screen's aspect is 1080 / 1920 = 0.5625, between the limits 0.4 and 0.7, so neither
  // applies. Both scales are 2 and no margin is left to cover.
  EXPECT_FLOAT_EQ(s->_CanvasScaleX, 2.0f);
  EXPECT_FLOAT_EQ(s->_CanvasScaleY, 2.0f);
  EXPECT_FLOAT_EQ(s->_DefaultOffsetY, 0.0f);
  EXPECT_FALSE(s->m_Top);
  EXPECT_FALSE(s->m_Bottom);
  EXPECT_FALSE(s->m_Left);
}

TEST_F(CanvasScalerTest, ABottomStripLiftsTheCanvas) {
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) {
    c.MaximumAspectRatio = 0.7f;
    c.MinimumAspectRatio = 0.4f;
    c.ShiftYBottom = 200.0f;
    c.BlackBorder = true;
  });
  EXPECT_FLOAT_EQ(s->_CanvasScaleX, 2.0f);
  // The strip leaves 1920 - 200 = 1720 pixels for the design. The margin is then 100 on both
  // sides, and the canvas moves up by those 100.
  EXPECT_NEAR(s->_CanvasScaleY, 1720.0f / 960.0f, 1e-5f);
  EXPECT_NEAR(s->_DefaultOffsetY, 100.0f, 1e-3f);
  EXPECT_NEAR(s->_ShiftY, 100.0f, 1e-3f);
  EXPECT_NEAR(canvas->GetTransform()->localPosition().y, 100.0f, 1e-3f);
  // No margin above is left once the canvas moves up; below, the strip's 200 pixels.
  EXPECT_FALSE(s->m_Top);
  // The gap below is the margin plus the shift, 100 + 100 = 200 pixels. At a scale of about 1.792
  // that is 111.6 units, centred at -(480 + 55.8) = -535.8.
  ExpectBar(s->m_Bottom, {540, 200.0f / (1720.0f / 960.0f)}, {0, -(100.0f / (1720.0f / 960.0f) * 1.0f + 480.0f)});
}

TEST_F(CanvasScalerTest, ATopStripLargerThanTheMarginMovesTheCanvasDown) {
  // A margin of 100: the design height fills 1720 of 1920 pixels.
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) {
    c.MaximumAspectRatio = 0.7f;
    c.MinimumAspectRatio = 0.4f;
    c.RefrenceHeight = 1720.0f / 2.0f;
    c.ShiftYTop = 150.0f;
  });
  // The usable height is 1770, so the margin is (1920 - 1770) / 2 = 75; the shift is -(150 - 75).
  EXPECT_NEAR(s->_DefaultOffsetY, 75.0f, 1e-3f);
  // The margin already covers 75 of the strip's 150 pixels, so the shift supplies just the rest.
  // Negative means down.
  EXPECT_NEAR(s->_ShiftY, -75.0f, 1e-3f);
}

TEST_F(CanvasScalerTest, AMarginOfAHundredUnderATopStripOfAHundredAndFiftyShiftsByMinusFifty) {
  // The minimum aspect limits the height to 1080 / (1080 / 1720) = 1720 pixels: a margin of 100.
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) {
    // A maximum of 10 keeps the upper limit out of play. The minimum is about 0.628, above the
    // screen's 0.5625, so it decides the height: 1720 is less than the 1770 that the strip leaves.
    c.MaximumAspectRatio = 10.0f;
    c.MinimumAspectRatio = 1080.0f / 1720.0f;
    c.ShiftYTop = 150.0f;
  });
  EXPECT_NEAR(s->_DefaultOffsetY, 100.0f, 1e-3f);
  EXPECT_NEAR(s->_ShiftY, -50.0f, 1e-3f);
}

TEST_F(CanvasScalerTest, SwitchingTheBordersOffRemovesTheBars) {
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) { c.BlackBorder = true; });
  // A Ref to the object itself shows that the bar is destroyed and not merely dropped from m_Top.
  // The frame after Refresh lets the destruction finish before the check.
  const engine::Ref<engine::GameObject> top(s->m_Top->GetGameObject());
  s->Settings->BlackBorder = false;
  s->Refresh();
  player.Step();
  EXPECT_FALSE(top);
  EXPECT_FALSE(s->m_Top);
}

TEST_F(CanvasScalerTest, SideBarsCoverAWideScreen) {
  // This replaces the fixture's tall screen and has to come before Make, which already computes
  // the fit.
  engine::Screen::SetResolution(1920, 1080);
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) {
    c.RefrenceWidth = 960.0f;
    c.RefrenceHeight = 540.0f;
    c.MaximumAspectRatio = 1.5f;
    c.MinimumAspectRatio = 1.0f;
    c.BlackBorder = true;
  });
  // a = 1.778 > 1.5: the width is limited to 1.5 / 1.778 of 2.
  EXPECT_NEAR(s->_CanvasScaleX, 1.6875f, 1e-4f);
  EXPECT_NEAR(s->_DefaultOffsetX, 150.0f, 1e-3f);
  ExpectBar(s->m_Left, {150.0f / 1.6875f, 540}, {-(150.0f / 1.6875f / 2 + 480), 0});
  ExpectBar(s->m_Right, {150.0f / 1.6875f, 540}, {150.0f / 1.6875f / 2 + 480, 0});
}

TEST_F(CanvasScalerTest, AMissingCameraOrCanvasWarnsAndChangesNothing) {
  engine::ScopedLogCapture log;
  CanvasScalerCustom* s = Make();
  s->_Camera.Reset();
  // A marker that no fit here produces: a Refresh that got as far as writing would put 2 back. The
  // camera is restored before the canvas is cleared, so that the second warning can only come from
  // the canvas check.
  s->_CanvasScaleX = 7.0f;
  s->Refresh();
  EXPECT_EQ(log.Count(engine::LogType::Warning, "Camera object not setup"), 1);
  s->_Camera = camera;
  s->_Canvas.Reset();
  s->Refresh();
  EXPECT_EQ(log.Count(engine::LogType::Warning, "Canvas object not setup"), 1);
  EXPECT_FLOAT_EQ(s->_CanvasScaleX, 7.0f);
}

TEST_F(CanvasScalerTest, StripsThatLeaveNoHeightChangeNothing) {
  // The capture must exist before Make, since the warning is logged during the refresh inside it.
  engine::ScopedLogCapture log;
  // 1920 - 2000 is negative, so there is no height to divide among the design units and the canvas
  // keeps its scale of 1.
  CanvasScalerCustom* s = Make([](CanvasScalerSettings& c) { c.ShiftYBottom = 2000.0f; });
  EXPECT_FLOAT_EQ(s->_CanvasScaleY, 0.0f);
  EXPECT_EQ(canvas->GetTransform()->localScale(), glm::vec3(1));
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[CanvasScalerCustom]"), 1);
}

TEST_F(CanvasScalerTest, TheScaleBeforeAnyRefreshIsOneAndOutlivesTheScaler) {
  EXPECT_EQ(ScreenSizeHelper::GetCanvasScale(), glm::vec3(1));
  CanvasScalerCustom* s = Make();
  EXPECT_EQ(CanvasScalerCustom::Instance(), s);
  engine::Destroy(s->GetGameObject());
  // Destruction takes effect during the frame. After it the instance is null, but the last
  // published scale remains readable.
  player.Step();
  EXPECT_EQ(CanvasScalerCustom::Instance(), nullptr);
  EXPECT_EQ(ScreenSizeHelper::GetCanvasScale(), glm::vec3(2, 0.75f, 0.75f));
}

}  // namespace
