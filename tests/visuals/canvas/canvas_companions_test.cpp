/*
 * Checks the components that adapt an object to a canvas fit: one undoes the uneven stretch, one
 * multiplies the scale in, one makes an image fill the screen. No real scaler runs here. A test
 * writes a hand-made fit into the shared VisualContext, steps the player and reads the transform
 * back. The tests of the state before a fit need that context to hold none when they begin.
 */
#include "visuals/canvas/canvas_companions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/sprite.h"
#include "visuals/framework/visual_context.h"

namespace {

using zindle::visuals::CanvasFit;
using zindle::visuals::ScaleConstantRatio;
using zindle::visuals::ScaleCustomByCanvas;
using zindle::visuals::ScaleImageFullscreen;
using zindle::visuals::VisualContext;

class CanvasCompanionsTest : public testing::Test {
 protected:
  // The resolution is global state, so the destructor resets it for the tests that follow.
  CanvasCompanionsTest() { engine::Screen::SetResolution(1080, 1920); }
  ~CanvasCompanionsTest() override { engine::Screen::Reset(); }

  // The fit of a 540 x 960 design on 1080 x 1920 under the default limits, with a strip.
  static void Fit(float shiftY = 0.0f, float top = 0.0f, float bottom = 0.0f) {
    // The numbers belong together: 540 * 2 fills the width of 1080, while 960 * 0.75 = 720 leaves
    // (1920 - 720) / 2 = 600 pixels above and below.
    VisualContext::Get().canvasScale = glm::vec3(2, 0.75f, 0.75f);
    VisualContext::Get().canvasFit = CanvasFit{2, 0.75f, 0, 600, shiftY, top, bottom, 1080, 1920};
  }

  engine::Player player;
};

TEST_F(CanvasCompanionsTest, ConstantRatioUndoesTheUnevenStretch) {
  auto* c = engine::GameObject::Create("ratio")->AddComponent<ScaleConstantRatio>();
  player.Step();
  // Before any fit nothing is written (no 0 / 0).
  EXPECT_EQ(c->GetTransform()->localScale(), glm::vec3(1));
  Fit();
  player.Step();
  // x becomes 0.75 / 2 = 0.375, so after the canvas scale both axes measure 0.75. z is written as
  // 0 and stays 0 after disabling, which restores x alone.
  EXPECT_EQ(c->GetTransform()->localScale(), glm::vec3(0.375f, 1, 0));
  c->Enabled = false;
  player.Step();
  EXPECT_EQ(c->GetTransform()->localScale(), glm::vec3(1, 1, 0));
}

TEST_F(CanvasCompanionsTest, CustomByCanvasMultipliesOnceWhenItStarts) {
  Fit();
  engine::GameObject* go = engine::GameObject::Create("scaled");
  go->GetTransform()->SetLocalScale({2, 2, 2});
  go->AddComponent<ScaleCustomByCanvas>();
  // Three frames show that the factor is applied once: (2, 2, 2) times (2, 0.75, 0.75) gives (4,
  // 1.5, 1.5), and a second pass would give x = 8.
  player.RunFrames(3);
  EXPECT_EQ(go->GetTransform()->localScale(), glm::vec3(4, 1.5f, 1.5f));
}

TEST_F(CanvasCompanionsTest, AFullscreenImageCoversTheScreenWhateverTheShift) {
  engine::Resources::RegisterAsset("bg-texture", std::make_unique<engine::Texture2D>(512, 1024));
  engine::Resources::RegisterAsset("bg", std::make_unique<engine::Sprite>("bg-texture", engine::Rect{0, 0, 270, 480}));
  Fit(100.0f, 0.0f, 200.0f);
  engine::GameObject* go = engine::GameObject::Create("background");
  // The object stays inactive until the sprite is set, because the component computes its fit on
  // activation; the first checks run without a frame.
  go->SetActive(false);
  go->AddComponent<engine::Image>()->SetSprite("bg");
  auto* f = go->AddComponent<ScaleImageFullscreen>();
  go->SetActive(true);
  engine::Transform* t = go->GetTransform();
  EXPECT_EQ(f->m_Image->rectTransform()->sizeDelta(), glm::vec2(270, 480));
  EXPECT_NEAR(t->localScale().x, 1080.0f / 270.0f / 2.0f, 1e-5f);
  EXPECT_NEAR(t->localScale().y, 1920.0f / 480.0f / 0.75f, 1e-5f);
  // The canvas was lifted by 100 pixels, so the image moves back by 100 / 0.75 canvas units to
  // stay centred on the screen.
  EXPECT_NEAR(t->localPosition().y, -100.0f / 0.75f, 1e-4f);
  // Over the area between the strips instead.
  f->EnabledCanvasShift = true;
  player.Step();
  // The 200 pixel strip leaves 1920 - 200 = 1720 pixels. That area's centre lies 200 / 2 = 100
  // pixels up, which the shift of 100 already covers, so y is 0.
  EXPECT_NEAR(t->localScale().y, 1720.0f / 480.0f / 0.75f, 1e-5f);
  EXPECT_NEAR(t->localPosition().y, (100.0f - 100.0f) / 0.75f, 1e-4f);
}

TEST_F(CanvasCompanionsTest, AFullscreenImageWithoutSpriteTakesTheScreenSize) {
  Fit();
  engine::GameObject* go = engine::GameObject::Create("plain");
  go->AddComponent<engine::Image>();
  auto* f = go->AddComponent<ScaleImageFullscreen>();
  // Without a sprite the size carries the fit and the scale stays 1: 1080 / 2 = 540 and 1920 /
  // 0.75 = 2560.
  EXPECT_EQ(f->m_Image->rectTransform()->sizeDelta(), glm::vec2(540, 2560));
  EXPECT_EQ(go->GetTransform()->localScale(), glm::vec3(1));
}

TEST_F(CanvasCompanionsTest, WithoutAFitOrAnImageNothingIsWritten) {
  engine::GameObject* go = engine::GameObject::Create("early");
  go->GetTransform()->SetLocalScale({3, 3, 3});
  go->AddComponent<engine::Image>();
  go->AddComponent<ScaleImageFullscreen>();
  player.Step();
  EXPECT_EQ(go->GetTransform()->localScale(), glm::vec3(3));
  Fit();
  auto* bare = engine::GameObject::Create("bare")->AddComponent<ScaleImageFullscreen>();
  player.Step();
  EXPECT_EQ(bare->GetTransform()->localScale(), glm::vec3(1));
}

}  // namespace
