#pragma once
// Off-screen pictures and what is drawn into them. Nothing is drawn: cameras rendering into a
// texture, blits through a material pass and discards are recorded, so that code making pictures
// can be read back.
//
// Temporary textures come from one process-wide pool: GetTemporary hands out a free texture of
// the same description when there is one, else makes a new one; ReleaseTemporary puts it back.
// The pool, the active render target and the log are emptied when the player is torn down (and by
// RenderTexture::Reset); every texture then reads as destroyed through its handles.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"

namespace engine {

class Camera;

enum class RenderTextureFormat { Default = 0, ARGB32 = 1, ARGBHalf = 2, RGB565 = 3, R8 = 4 };

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  // Bits of the depth buffer: 0, 16 or 24 (anything else is taken as the next of these up).
  int depthBufferBits = 0;
  RenderTextureFormat colorFormat = RenderTextureFormat::Default;
  int msaaSamples = 1;
  bool useDynamicScale = false;
  bool useMipMap = false;
  bool autoGenerateMips = true;
  bool memoryless = false;
  bool vrUsage = false;

  friend bool operator==(const RenderTextureDescriptor&, const RenderTextureDescriptor&) = default;
};

class RenderTexture final : public Object {
 public:
  // A texture owned by whoever made it (temporaries are owned by the pool). Throws
  // std::invalid_argument for a width or height below 1.
  explicit RenderTexture(const RenderTextureDescriptor& descriptor);
  RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format = RenderTextureFormat::Default);
  ~RenderTexture() override;

  // The pool. Throws std::invalid_argument for a width or height below 1.
  static RenderTexture* GetTemporary(const RenderTextureDescriptor& descriptor);
  static RenderTexture* GetTemporary(int width, int height, int depthBufferBits = 0,
                                     RenderTextureFormat format = RenderTextureFormat::Default);
  // Puts a texture handed out by GetTemporary back; its contents are lost. Nothing for none; a
  // texture that is not out is logged and left alone.
  static void ReleaseTemporary(RenderTexture* texture);
  // Temporaries handed out and not yet given back, and all the pool holds.
  static int TemporaryCountOut();
  static int TemporaryCount();

  // The render target of the drawing calls; none is the screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* texture);

  // Destroys every pooled texture and empties the active target and the log.
  static void Reset();

  const RenderTextureDescriptor& descriptor() const { return descriptor_; }
  int width() const { return descriptor_.width; }
  int height() const { return descriptor_.height; }
  int depth() const { return descriptor_.depthBufferBits; }
  // The format it was made in (Default is made as ARGB32).
  RenderTextureFormat format() const { return descriptor_.colorFormat; }
  int antiAliasing() const { return descriptor_.msaaSamples; }
  bool useDynamicScale() const { return descriptor_.useDynamicScale; }
  bool useMipMap() const { return descriptor_.useMipMap; }
  void SetUseMipMap(bool use) { descriptor_.useMipMap = use; }
  bool autoGenerateMips() const { return descriptor_.autoGenerateMips; }
  void SetAutoGenerateMips(bool generate) { descriptor_.autoGenerateMips = generate; }

  // The id under which a raw image or a material shows this texture.
  const std::string& TextureId() const { return textureId_; }
  // The texture of that id, while it lives; none otherwise.
  static RenderTexture* FindByTextureId(const std::string& id);

  bool IsTemporary() const { return temporary_; }
  // Handed out by the pool and not given back.
  bool IsOut() const { return out_; }

  // What the picture holds: the instance ids of the cameras rendered into it since its contents
  // were last discarded (a blit copies its source's).
  const std::vector<int>& RenderedCameras() const { return cameras_; }
  void DiscardContents();
  int DiscardCount() const { return discards_; }

 private:
  friend class Graphics;
  friend class Camera;

  RenderTextureDescriptor descriptor_;
  std::string textureId_;
  std::vector<int> cameras_;
  int discards_ = 0;
  bool temporary_ = false;
  bool out_ = false;
};

// One drawing call, as the log keeps it.
struct RenderEvent {
  enum class Kind { CameraRender, Blit, Discard };
  Kind kind = Kind::CameraRender;
  // CameraRender: the camera; its target (0 for the screen).
  int cameraId = 0;
  std::string cameraName;
  // Blit: source and destination (0 for the screen); Discard: the texture in destinationId.
  int sourceId = 0;
  int destinationId = 0;
  // Blit: the material, its values at the moment of the call, and the pass (-1: every pass).
  int materialId = 0;
  std::string materialName;
  MaterialProperties materialProperties;
  int pass = -1;
  // The global shader keywords enabled at the moment of the call.
  std::vector<std::string> globalKeywords;
};

class Graphics {
 public:
  // Copies source into destination (none: the screen) through the material's pass and makes the
  // destination the active target. A null material copies as is. A source of none is logged and
  // nothing is done.
  static void Blit(RenderTexture* source, RenderTexture* destination, const Material* material = nullptr,
                   int pass = -1);

  // Every drawing call since the last reset, in order.
  static const std::vector<RenderEvent>& Log();
  static void ClearLog();
  // The log entries of one kind.
  static std::vector<RenderEvent> LogOf(RenderEvent::Kind kind);

 private:
  friend class Camera;
  friend class RenderTexture;
  static void Record(RenderEvent event);
};

}  // namespace engine
