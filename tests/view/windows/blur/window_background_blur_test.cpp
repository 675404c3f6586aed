// The blurred background: the picture's size, the cameras in it, the ping-pong passes with their
// radius, the keyword, handing pictures out and back, and the raw image showing them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "tests/view/windows/animation/window_animation_fixture.h"
#include "view/windows/animation/tween_animations.h"
#include "view/windows/animation/tween_window_animation.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/animation/window_animation_state.h"
#include "view/windows/blur/window_background_blur.h"

namespace {

using engine::Graphics;
using engine::RenderEvent;
using engine::RenderTexture;
using Kernel = zindle::CachedRenderTextures::BlurKernelSize;
using zindle::CachedRenderTextures;
using zindle::WindowBackgroundBlur;

// All bits set, so the mask takes in every layer.
constexpr int kEverything = ~0;

// Adds a reset screen, a shader and a material to the base fixture. Pictures a test does not
// release are cleared by the texture reset in the base class.
class BlurTest : public windowanimtest::WindowAnimationTest {
 protected:
  void SetUp() override {
    WindowAnimationTest::SetUp();
    engine::Screen::Reset();
    material.SetName("Blur");
  }
  void TearDown() override {
    engine::Screen::Reset();
    WindowAnimationTest::TearDown();
  }

  // The layer sits on the game object and decides whether a mask takes the camera in; the depth
  // decides its place in the render order.
  engine::Camera* MakeCamera(const std::string& name, int layer = 0, float depth = 0.0f) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->SetDepth(depth);
    return cam;
  }

  // The defaults give a quarter-size picture of every layer. Each iteration costs two blits, and
  // the picture counts as handed out until it is released or a reset forgets it.
  RenderTexture* Make(int iterations, Kernel kernel = Kernel::Medium, float interpolation = 1.0f, bool gamma = false,
                      int mask = kEverything, int downsample = 2) {
    return CachedRenderTextures::CreateBackground(&material, downsample, iterations, kernel, interpolation, gamma, mask);
  }

  // The shader pass of each blit in the order drawn, two for every iteration.
  std::vector<int> Passes() const {
    std::vector<int> out;
    for (const auto& e : Graphics::LogOf(RenderEvent::Kind::Blit)) out.push_back(e.pass);
    return out;
  }

  WindowBackgroundBlur* MakeBlur() {
    engine::GameObject* go = engine::GameObject::Create("background");
    auto* blur = go->AddComponent<WindowBackgroundBlur>();
    blur->BlurMaterial = &material;
    return blur;
  }

  // Lives in the fixture because a segment is given only its address, so it must outlast the
  // windows the tests build.
  zindle::TweenCanvasGroupAnimation fadeAsset;
  // Has to be declared before the material, which takes its address on construction; members are
  // built in the order they are declared.
  engine::Shader shader{"Hidden/Blur"};
  engine::Material material{&shader};
};

// On the 1080 by 1920 screen a downsample of 2 gives 1080 >> 2 = 270 and 1920 >> 2 = 480. For 33
// the count becomes 1, hence 540 by 960.
TEST_F(BlurTest, ThePictureIsTheScreenShiftedByTheDownsampleWithADepthBuffer) {
  struct Case {
    int downsample;
    int width, height;
  };
  // The shift count is taken modulo 32, as a shift of a 32-bit number does.
  for (const Case c : {Case{2, 270, 480}, Case{0, 1080, 1920}, Case{33, 540, 960}}) {
    SCOPED_TRACE(c.downsample);
    RenderTexture* t = Make(1, Kernel::Medium, 1.0f, false, kEverything, c.downsample);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), c.width);
    EXPECT_EQ(t->height(), c.height);
    EXPECT_EQ(t->depth(), 24);
    EXPECT_TRUE(t->useDynamicScale());
    EXPECT_FALSE(t->autoGenerateMips());
    EXPECT_EQ(t->antiAliasing(), 1);
    // Hands the picture back before the next case asks for one of another size.
    CachedRenderTextures::ReleaseBackground(t);
  }
}

// The radius is the interpolation times the number of the round: with 1.5 the three rounds use
// 1.5, 3.0 and 4.5. Both blits of a round share one radius, and the kernel picks the pair of
// passes.
TEST_F(BlurTest, EveryRoundSetsTheRadiusAndPingPongsThroughTheKernelsPasses) {
  struct Case {
    Kernel kernel;
    int first, second;
  };
  for (const Case c : {Case{Kernel::Small, 1, 2}, Case{Kernel::Medium, 3, 4}, Case{Kernel::Big, 5, 6}}) {
    SCOPED_TRACE(static_cast<int>(c.kernel));
    // The log keeps growing across cases; without this the count of six blits would hold only for
    // the first kernel.
    Graphics::ClearLog();
    RenderTexture* source = Make(3, c.kernel, 1.5f);
    const auto blits = Graphics::LogOf(RenderEvent::Kind::Blit);
    ASSERT_EQ(blits.size(), 6u);
    const int radius = CachedRenderTextures::RadiusID();
    const float expected[] = {1.5f, 3.0f, 4.5f};
    for (int i = 0; i < 3; ++i) {
      // Round i owns entries 2i and 2i + 1. For i = 1 these are entries 2 and 3, both with radius
      // 3.0.
      const auto& there = blits[static_cast<std::size_t>(2 * i)];
      const auto& back = blits[static_cast<std::size_t>(2 * i + 1)];
      EXPECT_EQ(there.pass, c.first);
      EXPECT_EQ(back.pass, c.second);
      // Read from the properties recorded with the blit, since the material itself is overwritten
      // by each later round.
      EXPECT_FLOAT_EQ(there.materialProperties.GetFloat(radius), expected[i]);
      EXPECT_FLOAT_EQ(back.materialProperties.GetFloat(radius), expected[i]);
      EXPECT_EQ(there.sourceId, source->GetInstanceID());
      EXPECT_EQ(back.destinationId, source->GetInstanceID());
      // The texture written on the way there must be the one read on the way back, so each round
      // ends in the source again.
      EXPECT_EQ(there.destinationId, back.sourceId);
      EXPECT_EQ(there.materialId, material.GetInstanceID());
    }
    CachedRenderTextures::ReleaseBackground(source);
  }
}

TEST_F(BlurTest, EachCopyIsFollowedByDiscardingWhatWasCopiedFrom) {
  MakeCamera("World");
  RenderTexture* source = Make(1);
  std::vector<std::string> kinds;
  // Walks the whole log instead of one kind of event, because the order between renders, blits and
  // discards is what counts. A texture is discarded only after the blit that reads it.
  for (const auto& e : Graphics::Log()) {
    switch (e.kind) {
      case RenderEvent::Kind::CameraRender:
        kinds.push_back("render");
        break;
      case RenderEvent::Kind::Blit:
        kinds.push_back("blit " + std::to_string(e.pass));
        break;
      case RenderEvent::Kind::Discard:
        kinds.push_back(e.destinationId == source->GetInstanceID() ? "discard source" : "discard temp");
        break;
    }
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"render", "blit 3", "discard source", "blit 4", "discard temp"}));
}

// Blurring needs two textures, but only the picture may stay out: two exist and one is handed out.
// The second serves every round, so more iterations do not need more textures.
TEST_F(BlurTest, TheSecondTextureGoesBackToThePoolAndNoTargetStaysActive) {
  RenderTexture* source = Make(2);
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 1);
  EXPECT_EQ(RenderTexture::TemporaryCount(), 2);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(CachedRenderTextures::ActiveRenderTextures(), std::vector<RenderTexture*>{source});
  // The picture holds the camera renders after the blur (the copy back ends in it).
  const auto blits = Graphics::LogOf(RenderEvent::Kind::Blit);
  ASSERT_FALSE(blits.empty());
  EXPECT_EQ(blits.back().destinationId, source->GetInstanceID());
}

// Zero iterations still give a valid picture; it holds the camera render with no blit after it.
TEST_F(BlurTest, WithoutIterationsThePictureIsTheUnblurredRender) {
  engine::Camera* cam = MakeCamera("World");
  RenderTexture* source = Make(0);
  EXPECT_TRUE(Graphics::LogOf(RenderEvent::Kind::Blit).empty());
  EXPECT_EQ(source->RenderedCameras(), std::vector<int>{cam->GetInstanceID()});
}

// The cameras are made out of depth order, so the expected Back (-1) before World (1) comes from
// sorting and not from creation. Off, at depth 0, would fall between them if disabled cameras were
// rendered.
TEST_F(BlurTest, OnlyEnabledCamerasOnTheMaskedLayersAreRenderedInDepthOrderAndLetGoAfterwards) {
  engine::Camera* ui = MakeCamera("UI", 5, 10.0f);
  engine::Camera* world = MakeCamera("World", 0, 1.0f);
  engine::Camera* back = MakeCamera("Back", 0, -1.0f);
  engine::Camera* off = MakeCamera("Off", 0, 0.0f);
  off->SetEnabled(false);
  // Clears bit 5, the layer of the UI camera, and leaves all the others set.
  const int mask = kEverything & ~(1 << 5);

  RenderTexture* source = Make(1, Kernel::Medium, 1.0f, false, mask);
  std::vector<std::string> rendered;
  for (const auto& e : Graphics::LogOf(RenderEvent::Kind::CameraRender)) {
    rendered.push_back(e.cameraName);
    EXPECT_EQ(e.destinationId, source->GetInstanceID());
  }
  EXPECT_EQ(rendered, (std::vector<std::string>{"Back", "World"}));
  // A camera that kept the picture as its target would go on drawing into it instead of onto the
  // screen.
  EXPECT_EQ(world->targetTexture(), nullptr);
  EXPECT_EQ(back->targetTexture(), nullptr);
  EXPECT_EQ(source->RenderedCameras(), (std::vector<int>{back->GetInstanceID(), world->GetInstanceID()}));
  (void)ui;
}

// The keyword is global and outlives a picture, so a picture without gamma has to switch it off
// and not merely leave it alone. The keywords recorded with the first blit show that it was set
// before any blurring.
TEST_F(BlurTest, TheGammaKeywordFollowsEachPicture) {
  Make(1, Kernel::Medium, 1.0f, true);
  EXPECT_TRUE(engine::Shader::IsKeywordEnabled("GAMMA_CORRECTION"));
  const auto blits = Graphics::LogOf(RenderEvent::Kind::Blit);
  ASSERT_FALSE(blits.empty());
  EXPECT_EQ(blits.front().globalKeywords, std::vector<std::string>{"GAMMA_CORRECTION"});
  Make(1, Kernel::Medium, 1.0f, false);
  EXPECT_FALSE(engine::Shader::IsKeywordEnabled("GAMMA_CORRECTION"));
}

// The missing material is noticed before a texture is taken or a camera rendered, so a null result
// leaves nothing to release.
TEST_F(BlurTest, WithoutAMaterialNoPictureIsMade) {
  EXPECT_EQ(CachedRenderTextures::CreateBackground(nullptr, 2, 2, Kernel::Medium, 1.0f, false, kEverything), nullptr);
  EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
  EXPECT_TRUE(Graphics::Log().empty());
}

TEST_F(BlurTest, TheComponentShowsItsPictureAndHandsItBack) {
  WindowBackgroundBlur* blur = MakeBlur();
  // MakeBlur adds no image of its own; the component is expected to bring one along.
  engine::RawImage* image = blur->GetComponent<engine::RawImage>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(blur->Downsample, 2);
  EXPECT_EQ(blur->Iterations, 2);
  EXPECT_EQ(blur->KernelSize, Kernel::Medium);

  blur->CreateBackground(kEverything);
  RenderTexture* picture = blur->GetRenderTexture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(image->texture(), picture->TextureId());
  // Two iterations with the medium kernel, the component's defaults, make passes 3 and 4 twice
  // over.
  EXPECT_EQ(Passes(), (std::vector<int>{3, 4, 3, 4}));

  // Releasing has three sides that must agree: the image stops showing the picture, the component
  // forgets it, and the texture leaves the list and goes back to the pool.
  blur->ReleaseBackground();
  EXPECT_EQ(image->texture(), "");
  EXPECT_EQ(blur->GetRenderTexture(), nullptr);
  EXPECT_TRUE(CachedRenderTextures::ActiveRenderTextures().empty());
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 0);
  // Nothing held: a second release does nothing.
  blur->ReleaseBackground();
}

// When no picture can be made the image is not touched, so whatever it showed stays in place of a
// blank.
TEST_F(BlurTest, WithoutAMaterialTheImageKeepsWhatItShowed) {
  WindowBackgroundBlur* blur = MakeBlur();
  blur->BlurMaterial.Reset();
  blur->GetRawImage()->SetTexture("earlier");
  blur->CreateBackground(kEverything);
  EXPECT_EQ(blur->GetRawImage()->texture(), "earlier");
  EXPECT_EQ(blur->GetRenderTexture(), nullptr);
}

// Creating twice without a release in between must not lose the first picture. One entry in the
// list and one texture out show that it went back; a lost one would make both counts 2.
TEST_F(BlurTest, APictureHeldFromBeforeIsHandedBackBeforeItIsReplaced) {
  WindowBackgroundBlur* blur = MakeBlur();
  blur->CreateBackground(kEverything);
  engine::Ref<RenderTexture> first(blur->GetRenderTexture());
  blur->CreateBackground(kEverything);
  EXPECT_EQ(CachedRenderTextures::ActiveRenderTextures().size(), 1u);
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 1);
  EXPECT_EQ(blur->GetRawImage()->texture(), blur->GetRenderTexture()->TextureId());
  blur->ReleaseBackground();
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 0);
}

// The object is inactive from before the image is added, so the image has never been enabled. The
// picture must reach it even so.
TEST_F(BlurTest, AnImageNotYetEnabledStillShowsThePicture) {
  engine::GameObject* go = engine::GameObject::Create("background");
  go->SetActive(false);
  go->AddComponent<engine::RawImage>();
  auto* blur = go->AddComponent<WindowBackgroundBlur>();
  blur->BlurMaterial = &material;
  blur->CreateBackground(kEverything);
  ASSERT_NE(blur->GetRenderTexture(), nullptr);
  EXPECT_EQ(go->GetComponent<engine::RawImage>()->texture(), blur->GetRenderTexture()->TextureId());
}

// The owner may go away without calling ReleaseBackground, so destruction has to hand the picture
// back; otherwise the texture would stay out with nobody holding it.
TEST_F(BlurTest, DestroyingTheComponentHandsItsPictureBack) {
  WindowBackgroundBlur* blur = MakeBlur();
  blur->CreateBackground(kEverything);
  engine::DestroyImmediate(blur);
  EXPECT_TRUE(CachedRenderTextures::ActiveRenderTextures().empty());
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 0);
}

TEST_F(BlurTest, AWindowClosedImmediatelyDuringItsOpeningLeavesNoPictureOut) {
  // As the window controller drives them: the picture before the opening, a close without
  // animation that finishes the opening first, and the release at the end of the close.
  WindowBackgroundBlur* blur = MakeBlur();
  engine::GameObject* window = engine::GameObject::Create("window");
  // Kept inactive until the segment, its target, the canvas group and the controller's list are
  // all in place.
  window->SetActive(false);
  auto* segment = window->AddComponent<zindle::WindowTweenSegment>();
  auto* fade = &fadeAsset;
  fade->Duration = {0.0f, 0.25f};
  segment->AnimationTarget = window;
  segment->TweenAnimation = fade;
  window->AddComponent<engine::CanvasGroup>();
  auto* animation = window->AddComponent<zindle::WindowAnimationController>();
  animation->AnimationSegments.emplace_back(segment);
  window->SetActive(true);
  // The release hangs on the close signal alone, so the picture goes back only if the closing
  // really reaches its end.
  animation->OnCloseAnimationFinishedSignal().Connect(this, [blur] { blur->ReleaseBackground(); });

  blur->CreateBackground(kEverything);
  animation->StartOpenAnimation(nullptr);
  Frames(1);
  // The order matters: the opening is finished first, then the closing is started and finished in
  // turn. No frame passes between these calls, and the state is Closed straight after them.
  animation->FinishAnimation();
  animation->StartCloseAnimation(nullptr);
  animation->FinishAnimation();
  EXPECT_EQ(animation->GetWindowAnimationState(), zindle::WindowAnimationState::Closed);
  // Gives a late start or a leftover tween time to show itself. The window must still be Closed
  // afterwards, with no tween active and no texture out.
  Frames(6);
  EXPECT_TRUE(CachedRenderTextures::ActiveRenderTextures().empty());
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 0);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
  EXPECT_EQ(animation->GetWindowAnimationState(), zindle::WindowAnimationState::Closed);
}

// The list of pictures handed out is static and would carry over from one run to the next; the
// reload reset is what empties it.
TEST_F(BlurTest, TheReloadResetForgetsThePicturesHandedOut) {
  Make(1);
  ASSERT_EQ(CachedRenderTextures::ActiveRenderTextures().size(), 1u);
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_TRUE(CachedRenderTextures::ActiveRenderTextures().empty());
}

// Here only the textures are torn down, without the reload reset, so the list has to leave out
// pictures that no longer exist.
TEST_F(BlurTest, PicturesOfATornDownRunAreNotListedAsHandedOut) {
  Make(1);
  RenderTexture::Reset();
  EXPECT_TRUE(CachedRenderTextures::ActiveRenderTextures().empty());
}

}  // namespace
