#pragma once
// A still, blurred picture of everything behind a window: the cameras are rendered once into a
// small off-screen texture just before the window opens, blurred in a few ping-pong passes and
// shown by a raw image inside the window; the picture is handed back when the close ends.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/rendering/render_texture.h"
#include "platform/engine/ui/image.h"

namespace zindle {

// Hands out and takes back the blur pictures.
class CachedRenderTextures {
 public:
  enum class BlurKernelSize { Small = 0, Medium = 1, Big = 2 };

  static constexpr const char* kRadiusProperty = "_Radius";
  static constexpr const char* kGammaCorrectionKeyword = "GAMMA_CORRECTION";

  // A temporary texture of that size and depth (default format, anti-aliasing 1, dynamic scaling
  // as asked, no mip-map generation), kept in the active list until handed back.
  static engine::RenderTexture* GetRenderTexture(int width, int height, int depthBuffer, bool useDynamicScale);
  // Takes it out of the active list and back to the pool. Nothing for none.
  static void ReleaseBackground(engine::RenderTexture* renderTexture);
  // Renders every enabled camera on a layer of cameraLayerMask into a picture of the screen size
  // shifted right by downsample bits and blurs it in iterations rounds. None without a material.
  static engine::RenderTexture* CreateBackground(engine::Material* blurMaterial, int downsample, int iterations,
                                                 BlurKernelSize kernelSize, float interpolation, bool gammaCorrection,
                                                 int cameraLayerMask);

  // The pictures handed out and not yet taken back (destroyed ones left out).
  static std::vector<engine::RenderTexture*> ActiveRenderTextures();
  static int RadiusID();
  // Forgets every picture handed out (the reload reset).
  static void ResetStatics();

 private:
  static std::vector<engine::Ref<engine::RenderTexture>>& _activeRenderTextures();
};

// Needs a raw image on its object (added at wake when missing).
class WindowBackgroundBlur : public engine::Behaviour {
 public:
  // Without it no picture is made.
  engine::Ref<engine::Material> BlurMaterial;
  int Downsample = 2;
  int Iterations = 2;
  CachedRenderTextures::BlurKernelSize KernelSize = CachedRenderTextures::BlurKernelSize::Medium;
  float Interpolation = 1.0f;
  bool GammaCorrection = false;

  // Makes a picture and shows it; a picture held from before is handed back first.
  void CreateBackground(int cameraLayerMask);
  // Clears the raw image and hands the picture back. Nothing without a picture.
  void ReleaseBackground();

  // The picture shown now, or none.
  engine::RenderTexture* GetRenderTexture() const { return _renderTexture.Get(); }
  engine::RawImage* GetRawImage() const { return _rawImage.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RawImage> _rawImage;
  engine::Ref<engine::RenderTexture> _renderTexture;
};

}  // namespace zindle
