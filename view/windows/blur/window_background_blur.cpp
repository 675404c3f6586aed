/*
 * Renders the cameras of chosen layers into a downsized pooled texture, blurs it and shows it in a
 * raw image. CachedRenderTextures does the texture work through static methods and records what it
 * hands out in one shared list, which a domain reload empties. WindowBackgroundBlur is the
 * per-window side: it holds at most one picture, passes its public settings on and points the
 * image at the result. A picture leaves the list and returns to the pool through
 * ReleaseBackground, which the component calls before making a new picture and when it is
 * destroyed.
 */
#include "view/windows/blur/window_background_blur.h"

#include <algorithm>

#include "core/util/extension_methods.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rendering/shader.h"
#include "platform/engine/screen.h"

namespace zindle {

namespace {

// Initialising this constant is what registers the reload callback; its value carries no further
// meaning.
const bool kActiveTexturesReset = DomainReloadHandler::RegisterClearOnReload(
    "CachedRenderTextures._activeRenderTextures", [] { CachedRenderTextures::ResetStatics(); });

// Each kernel size owns two neighbouring shader passes, counted from base + 1: Small uses 1 and 2,
// Medium 3 and 4, Big 5 and 6.
int BasePass(CachedRenderTextures::BlurKernelSize kernelSize) {
  switch (kernelSize) {
    case CachedRenderTextures::BlurKernelSize::Small:
      return 0;
    case CachedRenderTextures::BlurKernelSize::Medium:
      return 2;
    case CachedRenderTextures::BlurKernelSize::Big:
      return 4;
  }
  return 0;
}

}  // namespace

// ---- CachedRenderTextures ----

std::vector<engine::Ref<engine::RenderTexture>>& CachedRenderTextures::_activeRenderTextures() {
  (void)kActiveTexturesReset;
  // Built on the first call, so the list is ready whenever another static initialiser or the
  // reload callback reaches for it.
  static std::vector<engine::Ref<engine::RenderTexture>> list = [] {
    std::vector<engine::Ref<engine::RenderTexture>> made;
    made.reserve(2);
    return made;
  }();
  return list;
}

int CachedRenderTextures::RadiusID() {
  static const int id = engine::Shader::PropertyToID(kRadiusProperty);
  return id;
}

// Only the references are dropped; no texture is handed back to the pool here.
void CachedRenderTextures::ResetStatics() { _activeRenderTextures().clear(); }

// Reading also prunes the shared list. The result is a separate snapshot, so callers may release
// pictures while walking it.
std::vector<engine::RenderTexture*> CachedRenderTextures::ActiveRenderTextures() {
  auto& list = _activeRenderTextures();
  // Textures the engine has since destroyed (a torn-down run) are forgotten here.
  std::erase_if(list, [](const engine::Ref<engine::RenderTexture>& r) { return !r; });
  std::vector<engine::RenderTexture*> out;
  out.reserve(list.size());
  for (const auto& r : list) out.push_back(r.Get());
  return out;
}

engine::RenderTexture* CachedRenderTextures::GetRenderTexture(int width, int height, int depthBuffer,
                                                              bool useDynamicScale) {
  engine::RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  d.depthBufferBits = depthBuffer;
  d.colorFormat = engine::RenderTextureFormat::Default;
  d.msaaSamples = 1;
  d.memoryless = false;
  d.vrUsage = false;
  d.useDynamicScale = useDynamicScale;
  engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(d);
  texture->SetAutoGenerateMips(false);
  _activeRenderTextures().emplace_back(texture);
  return texture;
}

// The list entry is optional: a texture that is not recorded still goes back to the pool.
void CachedRenderTextures::ReleaseBackground(engine::RenderTexture* renderTexture) {
  if (renderTexture == nullptr) return;
  auto& list = _activeRenderTextures();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Raw() == renderTexture; });
  if (it != list.end()) list.erase(it);
  engine::RenderTexture::ReleaseTemporary(renderTexture);
}

engine::RenderTexture* CachedRenderTextures::CreateBackground(engine::Material* blurMaterial, int downsample,
                                                              int iterations, BlurKernelSize kernelSize,
                                                              float interpolation, bool gammaCorrection,
                                                              int cameraLayerMask) {
  if (blurMaterial == nullptr || !blurMaterial->IsAlive()) return nullptr;
  // A shift of a 32-bit value takes its count modulo 32; a picture is at least one pixel.
  const unsigned shift = static_cast<unsigned>(downsample) & 31u;
  // With downsample 2, a 1920x1080 screen gives 480x270. With 12 both shifts reach 0 and are
  // raised to 1.
  const int width = std::max(1, engine::Screen::width() >> shift);
  const int height = std::max(1, engine::Screen::height() >> shift);

  // Cameras need a depth buffer to sort what they draw, hence the 24 bits; the blur's second
  // texture below is only blitted to and asks for none.
  engine::RenderTexture* source = GetRenderTexture(width, height, 24, true);
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (!LayerMaskExtensions::Contains(cameraLayerMask, camera->GetGameObject()->layer())) continue;
    camera->SetTargetTexture(source);
    camera->Render();
    camera->SetTargetTexture(nullptr);
  }

  // The keyword is set on the shader system, not on this material, so both branches are needed:
  // otherwise the choice made for an earlier picture would carry over.
  if (gammaCorrection) {
    engine::Shader::EnableKeyword(kGammaCorrectionKeyword);
  } else {
    engine::Shader::DisableKeyword(kGammaCorrectionKeyword);
  }

  // Same size and format as the source, so the passes can swap between the two. It bypasses
  // GetRenderTexture and therefore the active list, because it is released before this method
  // returns.
  engine::RenderTexture* temp = engine::RenderTexture::GetTemporary(width, height, 0, source->format());
  temp->SetAutoGenerateMips(false);
  const int base = BasePass(kernelSize);
  // The radius grows each round: interpolation 1.0 and two iterations give 1.0, then 2.0. Every
  // round ends in source, so source is the right texture to return after any count, and with zero
  // iterations it is returned unblurred.
  for (int i = 0; i < iterations; ++i) {
    blurMaterial->SetFloat(RadiusID(), interpolation * static_cast<float>(i + 1));
    engine::Graphics::Blit(source, temp, blurMaterial, base + 1);
    // Already copied into temp, and the next blit rewrites it, so the old pixels need not be kept.
    source->DiscardContents();
    engine::Graphics::Blit(temp, source, blurMaterial, base + 2);
    temp->DiscardContents();
  }
  engine::RenderTexture::ReleaseTemporary(temp);
  // Leaves no blur texture set as the active target, so later drawing does not land in the
  // picture.
  engine::RenderTexture::SetActive(nullptr);
  return source;
}

// ---- WindowBackgroundBlur ----

void WindowBackgroundBlur::Awake() {
  if (GetComponent<engine::RawImage>() == nullptr) GetGameObject()->AddComponent<engine::RawImage>();
}

void WindowBackgroundBlur::OnEnable() { _rawImage = GetComponent<engine::RawImage>(); }

// Without a material this returns before the release, so a picture already shown stays. Otherwise
// the old one is handed back before the new one is made.
void WindowBackgroundBlur::CreateBackground(int cameraLayerMask) {
  engine::Material* material = BlurMaterial.Get();
  if (material == nullptr) return;
  // A picture still held would otherwise never go back to the pool.
  ReleaseBackground();
  _renderTexture = CachedRenderTextures::CreateBackground(material, Downsample, Iterations, KernelSize, Interpolation,
                                                          GammaCorrection, cameraLayerMask);
  // An instance that has not been enabled yet (a window opened by activating it) has not fetched
  // its image; without this its first picture would be made but never shown.
  if (!_rawImage) _rawImage = GetComponent<engine::RawImage>();
  if (engine::RawImage* image = _rawImage.Get()) {
    engine::RenderTexture* texture = _renderTexture.Get();
    image->SetTexture(texture != nullptr ? texture->TextureId() : std::string());
  }
}

void WindowBackgroundBlur::ReleaseBackground() {
  if (_renderTexture.Raw() == nullptr) return;
  // The image must let go first: once back in the pool, the texture can be handed out again and
  // filled with something else.
  if (engine::RawImage* image = _rawImage.Get()) image->SetTexture(std::string());
  CachedRenderTextures::ReleaseBackground(_renderTexture.Get());
  _renderTexture.Reset();
}

// Without this release a window destroyed while open would leave its picture checked out of the
// pool.
void WindowBackgroundBlur::OnDestroy() {
  ReleaseBackground();
  BlurMaterial.Reset();
}

}  // namespace zindle
