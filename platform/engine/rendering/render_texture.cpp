/*
 * Records drawing calls instead of performing them, and lends out temporary textures from a pool.
 * The pool, the active target and the event log share one process-wide state. A temporary is
 * marked out by GetTemporary and free again by ReleaseTemporary, but the pool owns it until Reset
 * destroys it. Blits and discards append an event through Graphics::Record and update the
 * textures' camera lists; a blit also changes the active target.
 */
#include "platform/engine/rendering/render_texture.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/engine/frame_drivers.h"
#include "platform/engine/log.h"
#include "platform/engine/rendering/shader.h"

namespace engine {

namespace {

struct RenderTextureState {
  Ref<RenderTexture> active;
  std::vector<RenderEvent> log;
  // Every temporary the pool made, out or free. Last, so that it goes first: a texture's
  // destructor looks at the active target.
  std::vector<std::unique_ptr<RenderTexture>> pool;
};

// Built on first use, so it is ready whichever caller comes first, even during static
// initialisation.
RenderTextureState& RenderTextureS() {
  static RenderTextureState state;
  return state;
}

// Pictures of one run must not be handed out in the next.
const bool kPoolReset = FrameDrivers::Add(FrameDriver{nullptr, nullptr, &RenderTexture::Reset});

// For example 1 becomes 16, 17 becomes 24 and 32 is held at 24; a negative value counts as no
// depth buffer.
int NormalisedDepth(int bits) {
  if (bits <= 0) return 0;
  if (bits <= 16) return 16;
  return 24;
}

// Gives requests that mean the same one form, so that the pool's equality test can match them:
// Default equals ARGB32, and depth 10 equals 16. Applying it twice changes nothing, which matters
// because GetTemporary passes an already normalised description to the constructor.
RenderTextureDescriptor Normalised(RenderTextureDescriptor d) {
  d.depthBufferBits = NormalisedDepth(d.depthBufferBits);
  if (d.colorFormat == RenderTextureFormat::Default) d.colorFormat = RenderTextureFormat::ARGB32;
  d.msaaSamples = std::max(1, d.msaaSamples);
  return d;
}

void RequireSize(int width, int height, const char* call) {
  if (width < 1 || height < 1) {
    throw std::invalid_argument(std::string("[RenderTexture] ") + call + " - the size " + std::to_string(width) + " x " +
                                std::to_string(height) + " is not usable");
  }
}

int IdOf(const RenderTexture* t) { return t != nullptr ? t->GetInstanceID() : 0; }

}  // namespace

// ---- RenderTexture ----

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : Object("RenderTexture") {
  (void)kPoolReset;
  // A throw here leaves the constructor, so the destructor does not run for this object.
  RequireSize(descriptor.width, descriptor.height, "RenderTexture()");
  descriptor_ = Normalised(descriptor);
  textureId_ = "RenderTexture#" + std::to_string(GetInstanceID());
}

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format)
    : RenderTexture([&] {
        RenderTextureDescriptor d;
        d.width = width;
        d.height = height;
        d.depthBufferBits = depthBufferBits;
        d.colorFormat = format;
        return d;
      }()) {}

RenderTexture::~RenderTexture() {
  RenderTextureState& s = RenderTextureS();
  // A texture being destroyed must not remain the active target; drawing falls back to the screen.
  if (s.active.Raw() == this) s.active.Reset();
  MarkDead();
}

RenderTexture* RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
  RequireSize(descriptor.width, descriptor.height, "GetTemporary()");
  const RenderTextureDescriptor wanted = Normalised(descriptor);
  RenderTextureState& s = RenderTextureS();
  for (auto& t : s.pool) {
    // A texture still out is passed over, so two callers do not share one.
    if (t->out_) continue;
    // A texture given back with other mip-map settings is still the same picture memory.
    RenderTextureDescriptor have = t->descriptor_;
    // Overwriting these two fields in the copy takes them out of the comparison; all other fields
    // must match. A free 256 x 256 texture with depth 16 and mip maps thus serves a request for
    // depth 10 without them, and then takes on the requested settings.
    have.useMipMap = wanted.useMipMap;
    have.autoGenerateMips = wanted.autoGenerateMips;
    if (have == wanted) {
      t->descriptor_ = wanted;
      t->out_ = true;
      return t.get();
    }
  }
  auto made = std::make_unique<RenderTexture>(wanted);
  made->temporary_ = true;
  made->out_ = true;
  // Taken before the move, which leaves made empty. The pointer stays valid when the pool grows,
  // because only the owning pointers move, not the textures.
  RenderTexture* raw = made.get();
  s.pool.push_back(std::move(made));
  return raw;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBufferBits, RenderTextureFormat format) {
  RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  d.depthBufferBits = depthBufferBits;
  d.colorFormat = format;
  return GetTemporary(d);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (texture == nullptr || !texture->IsAlive()) return;
  // The first test catches textures constructed directly, the second a repeated release.
  if (!texture->temporary_ || !texture->out_) {
    Log::Warning("[RenderTexture] ReleaseTemporary() - '" + texture->TextureId() +
                 "' was not handed out by GetTemporary; ignored");
    return;
  }
  // The object stays alive in the pool and may go to another caller next, so the releasing code
  // must stop using its pointer.
  texture->out_ = false;
  texture->cameras_.clear();
  if (RenderTextureS().active.Get() == texture) RenderTextureS().active.Reset();
}

int RenderTexture::TemporaryCountOut() {
  int n = 0;
  for (const auto& t : RenderTextureS().pool) n += t->out_ ? 1 : 0;
  return n;
}

int RenderTexture::TemporaryCount() { return static_cast<int>(RenderTextureS().pool.size()); }

RenderTexture* RenderTexture::active() { return RenderTextureS().active.Get(); }

void RenderTexture::SetActive(RenderTexture* texture) { RenderTextureS().active = Ref<RenderTexture>(texture); }

void RenderTexture::Reset() {
  RenderTextureState& s = RenderTextureS();
  s.active.Reset();
  s.log.clear();
  // Moved out first: the destructors look at the state.
  auto pool = std::move(s.pool);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before the textures
  // are destroyed.
  s.pool.clear();
  pool.clear();
}

RenderTexture* RenderTexture::FindByTextureId(const std::string& id) {
  for (const auto& t : RenderTextureS().pool) {
    if (t->textureId_ == id) return t.get();
  }
  return nullptr;
}

void RenderTexture::DiscardContents() {
  cameras_.clear();
  ++discards_;
  RenderEvent e;
  e.kind = RenderEvent::Kind::Discard;
  e.destinationId = GetInstanceID();
  Graphics::Record(std::move(e));
}

// ---- Graphics ----

void Graphics::Blit(RenderTexture* source, RenderTexture* destination, const Material* material, int pass) {
  if (source == nullptr || !source->IsAlive()) {
    engine::Log::Error("[Graphics] Blit() - no source texture");
    return;
  }
  // A destroyed destination is treated as none, so the blit is recorded as going to the screen.
  if (destination != nullptr && !destination->IsAlive()) destination = nullptr;
  RenderEvent e;
  e.kind = RenderEvent::Kind::Blit;
  e.sourceId = IdOf(source);
  e.destinationId = IdOf(destination);
  // The name and values are copied into the event, so later edits to the material do not alter the
  // log. A destroyed material is recorded like none, with id 0.
  if (material != nullptr && material->IsAlive()) {
    e.materialId = material->GetInstanceID();
    e.materialName = material->Name();
    e.materialProperties = material->properties();
  }
  e.pass = pass;
  e.globalKeywords = Shader::GlobalKeywords();
  Record(std::move(e));
  // Copied first: source and destination may be the same texture.
  if (destination != nullptr) {
    std::vector<int> copied = source->cameras_;
    destination->cameras_ = std::move(copied);
  }
  // Runs for a null destination too, which makes the screen the active target.
  RenderTexture::SetActive(destination);
}

// A reference to the live log: recording another event can move its entries, so don't hold on to
// an element across drawing calls. LogOf returns copies instead.
const std::vector<RenderEvent>& Graphics::Log() { return RenderTextureS().log; }

void Graphics::ClearLog() { RenderTextureS().log.clear(); }

std::vector<RenderEvent> Graphics::LogOf(RenderEvent::Kind kind) {
  std::vector<RenderEvent> out;
  for (const auto& e : RenderTextureS().log) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

void Graphics::Record(RenderEvent event) { RenderTextureS().log.push_back(std::move(event)); }

}  // namespace engine
