// Off-screen textures: the temporary pool, the active target, cameras rendering into a texture,
// blits through a material pass and discards, all read back from the log.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/rendering/camera.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/engine/rendering/shader.h"
#include "rendering_test_support.h"

namespace {

using engine::Graphics;
using engine::RenderEvent;
using engine::RenderTexture;
using engine::RenderTextureDescriptor;
using engine::RenderTextureFormat;

class RenderTextureTest : public renderingtest::PlayerTest {
 protected:
  // The texture pool and the render log are static and shared by the tests, so the fixture resets
  // them both before and after each one. The destructor of this class runs before that of
  // PlayerTest, so the pool is emptied while the base fixture still stands.
  RenderTextureTest() { RenderTexture::Reset(); }
  ~RenderTextureTest() override { RenderTexture::Reset(); }

  engine::Camera* MakeCamera(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<engine::Camera>();
  }
};

TEST_F(RenderTextureTest, ThePoolHandsBackAFreeTextureOfTheSameDescriptionAndMakesOtherwise) {
  RenderTexture* a = RenderTexture::GetTemporary(64, 32, 24);
  RenderTexture* b = RenderTexture::GetTemporary(64, 32, 24);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 2);

  // Releasing puts the texture back in the pool without destroying it, so the pointer may still be
  // asked whether it is out, and the next request for 64 by 32 with 24 depth bits receives the
  // same object.
  RenderTexture::ReleaseTemporary(a);
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 1);
  EXPECT_FALSE(a->IsOut());
  EXPECT_EQ(RenderTexture::GetTemporary(64, 32, 24), a);

  // Another depth or size is another texture.
  RenderTexture::ReleaseTemporary(a);
  // Texture a is free at this point but has 24 depth bits, so it cannot serve a request for 0. The
  // pool makes a third: a, b and c are counted, with b and c out.
  RenderTexture* c = RenderTexture::GetTemporary(64, 32, 0);
  EXPECT_NE(c, a);
  EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
  EXPECT_EQ(RenderTexture::TemporaryCountOut(), 2);
}

TEST_F(RenderTextureTest, ReleasingTwiceOrReleasingAnOwnTextureIsIgnoredWithAWarning) {
  RenderTexture* a = RenderTexture::GetTemporary(8, 8);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture own(8, 8, 0);
  RenderTexture::ReleaseTemporary(&own);
  RenderTexture::ReleaseTemporary(nullptr);
  // Four calls could be wrong here but two warn: the second release of a and the release of a
  // texture that did not come from the pool. The first release is proper and the null one passes
  // in silence.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "ReleaseTemporary"), 2);
  // The double release did not put it in the pool twice: two requests get two textures.
  RenderTexture* x = RenderTexture::GetTemporary(8, 8);
  RenderTexture* y = RenderTexture::GetTemporary(8, 8);
  EXPECT_NE(x, y);
}

TEST_F(RenderTextureTest, TheDescriptionIsKeptAsMadeWithTheDefaultFormatAndDepthResolved) {
  RenderTextureDescriptor d;
  d.width = 270;
  d.height = 480;
  d.depthBufferBits = 24;
  d.useDynamicScale = true;
  RenderTexture* t = RenderTexture::GetTemporary(d);
  EXPECT_EQ(t->width(), 270);
  EXPECT_EQ(t->height(), 480);
  EXPECT_EQ(t->depth(), 24);
  // The descriptor never set a format or an anti-aliasing level, so these two checks read the
  // values filled in for it.
  EXPECT_EQ(t->format(), RenderTextureFormat::ARGB32);
  EXPECT_EQ(t->antiAliasing(), 1);
  EXPECT_TRUE(t->useDynamicScale());
  EXPECT_TRUE(t->autoGenerateMips());
  t->SetAutoGenerateMips(false);
  EXPECT_FALSE(t->autoGenerateMips());
  EXPECT_TRUE(t->IsTemporary());
  EXPECT_EQ(RenderTexture::FindByTextureId(t->TextureId()), t);
  // A depth of 7 bits is not kept as asked: the texture comes back with 16.
  EXPECT_EQ(RenderTexture::GetTemporary(4, 4, 7)->depth(), 16);
}

TEST_F(RenderTextureTest, ASizeBelowOnePixelIsRefused) {
  EXPECT_THROW(RenderTexture::GetTemporary(0, 10), std::invalid_argument);
  EXPECT_THROW(RenderTexture::GetTemporary(10, -1), std::invalid_argument);
  EXPECT_THROW(RenderTexture(0, 0, 0), std::invalid_argument);
  // The refusals happen before anything is entered in the pool, so a failed request leaves no
  // half-made texture in the count.
  EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
}

TEST_F(RenderTextureTest, ACameraRendersOnceIntoItsTargetAndTheTextureKnowsIt) {
  engine::Camera* cam = MakeCamera("World");
  RenderTexture* t = RenderTexture::GetTemporary(16, 16, 24);
  cam->SetTargetTexture(t);
  EXPECT_EQ(cam->targetTexture(), t);
  cam->Render();
  // Without a target the camera no longer draws into t, and the log marks that second render with
  // destination 0. The texture therefore still lists the camera once after two renders.
  cam->SetTargetTexture(nullptr);
  cam->Render();

  const auto renders = Graphics::LogOf(RenderEvent::Kind::CameraRender);
  ASSERT_EQ(renders.size(), 2u);
  EXPECT_EQ(renders[0].cameraId, cam->GetInstanceID());
  EXPECT_EQ(renders[0].cameraName, "World");
  EXPECT_EQ(renders[0].destinationId, t->GetInstanceID());
  EXPECT_EQ(renders[1].destinationId, 0);
  EXPECT_EQ(t->RenderedCameras(), std::vector<int>{cam->GetInstanceID()});
}

TEST_F(RenderTextureTest, ABlitRecordsTheMaterialAsItWasAndCopiesTheContents) {
  engine::Shader shader("Blur");
  engine::Material material(&shader);
  material.SetName("BlurMat");
  engine::Camera* cam = MakeCamera("World");
  RenderTexture* src = RenderTexture::GetTemporary(16, 16, 24);
  RenderTexture* dst = RenderTexture::GetTemporary(16, 16, 0);
  cam->SetTargetTexture(src);
  cam->Render();
  engine::Shader::EnableKeyword("GAMMA_CORRECTION");

  // The log entry must hold its own copy of the material's values. The radius is 1.5 at the blit
  // and 3.0 right after it, so an entry that merely pointed at the material would read 3.0 below.
  material.SetFloat("_Radius", 1.5f);
  Graphics::Blit(src, dst, &material, 3);
  material.SetFloat("_Radius", 3.0f);

  const auto blits = Graphics::LogOf(RenderEvent::Kind::Blit);
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].sourceId, src->GetInstanceID());
  EXPECT_EQ(blits[0].destinationId, dst->GetInstanceID());
  EXPECT_EQ(blits[0].materialId, material.GetInstanceID());
  EXPECT_EQ(blits[0].materialName, "BlurMat");
  EXPECT_EQ(blits[0].pass, 3);
  EXPECT_FLOAT_EQ(blits[0].materialProperties.GetFloat(engine::Shader::PropertyToID("_Radius")), 1.5f);
  EXPECT_EQ(blits[0].globalKeywords, std::vector<std::string>{"GAMMA_CORRECTION"});
  EXPECT_EQ(RenderTexture::active(), dst);
  // No camera drew into dst, so its list can only have come from src with the blit. This has to be
  // compared before the discard below, which empties the list of src.
  EXPECT_EQ(dst->RenderedCameras(), src->RenderedCameras());

  src->DiscardContents();
  EXPECT_TRUE(src->RenderedCameras().empty());
  EXPECT_EQ(src->DiscardCount(), 1);
  ASSERT_EQ(Graphics::Log().back().kind, RenderEvent::Kind::Discard);
  // A discard has no source and destination pair, so the entry names the discarded texture in its
  // destination field.
  EXPECT_EQ(Graphics::Log().back().destinationId, src->GetInstanceID());
}

TEST_F(RenderTextureTest, ABlitWithoutSourceDoesNothing) {
  RenderTexture* dst = RenderTexture::GetTemporary(4, 4);
  // A null source is reported as an error and the call stops there: nothing is logged as a blit,
  // and dst does not become the active target as it would after a successful one.
  Graphics::Blit(nullptr, dst);
  EXPECT_TRUE(Graphics::Log().empty());
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error, "Blit"), 1);
}

TEST_F(RenderTextureTest, ReleasingTheActiveTargetClearsIt) {
  RenderTexture* t = RenderTexture::GetTemporary(4, 4);
  RenderTexture::SetActive(t);
  RenderTexture::ReleaseTemporary(t);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  // The texture is back in the pool, not destroyed, so only the static active pointer had to be
  // cleared.
  EXPECT_TRUE(t->IsAlive());
}

TEST_F(RenderTextureTest, ResetDestroysThePoolAndEmptiesTheLog) {
  engine::Camera* cam = MakeCamera("World");
  RenderTexture* t = RenderTexture::GetTemporary(4, 4);
  engine::Ref<RenderTexture> handle(t);
  cam->SetTargetTexture(t);
  cam->Render();
  RenderTexture::SetActive(t);

  RenderTexture::Reset();
  // Reset destroys t, so the raw pointer must not be used from here on. The Ref turns null by
  // itself, which is why the test looks through the handle.
  EXPECT_FALSE(handle);
  EXPECT_EQ(cam->targetTexture(), nullptr);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
  EXPECT_TRUE(Graphics::Log().empty());
}

TEST(RenderTextureRuns, APlayerTornDownLeavesNoTextureForTheNextRun) {
  // This test uses no fixture, so it clears what earlier tests may have left and makes its own
  // player in the inner scope.
  RenderTexture::Reset();
  engine::Ref<RenderTexture> handle;
  {
    engine::Player player;
    handle = engine::Ref<RenderTexture>(RenderTexture::GetTemporary(4, 4));
    Graphics::Blit(handle.Get(), nullptr);
  }
  // Nothing calls Reset after the scope: the end of the player alone has to destroy the texture
  // and empty the log.
  EXPECT_FALSE(handle);
  EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
  EXPECT_TRUE(Graphics::Log().empty());
}

}  // namespace
