/*
 * Keeps a registry of live canvases, works out which canvas is nested in which, and fits
 * screen-space root canvases to the screen or to a camera. OnEnable, LateUpdate,
 * ForceUpdateCanvases and the setters that affect layout lead to UpdateDrivenLayout, which returns
 * early for nested and world-space canvases. Sorting, root and event camera queries climb through
 * ParentCanvas, whose answer is cached against the hierarchy version.
 */
#include "platform/engine/ui/canvas.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/rect.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace engine {

namespace {
detail::KnownComponents& KnownCanvases() {
  // Built on first use, so a canvas created during static initialization still finds it ready.
  static detail::KnownComponents known;
  return known;
}
}  // namespace

Canvas::Canvas() {
  KnownCanvases().Add(this);
  RectTransform::Ensure(GetGameObject());
}

Canvas::~Canvas() { KnownCanvases().Remove(this); }

std::vector<Canvas*> Canvas::All(bool includeInactive) {
  std::vector<Canvas*> out;
  // The downcast holds because only the Canvas constructor adds to this registry.
  for (Component* c : KnownCanvases().InFindOrder(includeInactive)) out.push_back(static_cast<Canvas*>(c));
  return out;
}

Canvas* Canvas::ParentCanvas() const {
  // Every canvas asks this every frame, and the walk casts each component above it.
  const std::uint64_t version = detail::HierarchyVersion();
  // Null is a valid cached answer, so the flag, not the pointer, tells whether a lookup has been
  // made.
  if (!parentCanvasKnown_ || parentCanvasVersion_ != version) {
    const Transform* parent = GetTransform()->parent();
    // Starting one object up keeps this canvas from being found as its own parent.
    parentCanvas_ = parent != nullptr ? parent->GetGameObject()->GetComponentInParent<Canvas>(true) : nullptr;
    parentCanvasVersion_ = version;
    parentCanvasKnown_ = true;
  }
  return parentCanvas_;
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  if (IsActiveAndEnabled()) UpdateDrivenLayout();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  if (IsActiveAndEnabled()) UpdateDrivenLayout();
}

void Canvas::SetScaleFactor(float factor) {
  // The negated test also catches NaN, which fails every comparison. The layout divides by this
  // factor.
  if (!(factor > 0.0f) || !std::isfinite(factor)) {
    Log::Warning("[Canvas] SetScaleFactor() - " + std::to_string(factor) + " is not a scale above 0; ignored");
    return;
  }
  scaleFactor_ = factor;
  if (IsActiveAndEnabled()) UpdateDrivenLayout();
}

void Canvas::SetPlaneDistance(float distance) {
  planeDistance_ = distance;
  if (IsActiveAndEnabled()) UpdateDrivenLayout();
}

int Canvas::EffectiveSortingOrder() const {
  const Canvas* parent = ParentCanvas();
  // A nested canvas with order 5 under a root with order 2 draws with 2, or with 5 once it
  // overrides sorting.
  return parent == nullptr || overrideSorting_ ? sortingOrder_ : parent->EffectiveSortingOrder();
}

int Canvas::EffectiveSortingLayerID() const {
  const Canvas* parent = ParentCanvas();
  return parent == nullptr || overrideSorting_ ? sortingLayerID_ : parent->EffectiveSortingLayerID();
}

bool Canvas::isRootCanvas() const { return ParentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
  const Canvas* at = this;
  while (const Canvas* up = at->ParentCanvas()) at = up;
  return const_cast<Canvas*>(at);
}

int Canvas::renderOrder() const {
  const Canvas* root = rootCanvas();
  int order = 0;
  // Inactive roots are counted too, so switching one off does not renumber those after it.
  for (const Canvas* c : All(true)) {
    if (!c->isRootCanvas()) continue;
    if (c == root) return order;
    ++order;
  }
  return -1;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera();
    case RenderMode::WorldSpace:
      if (Camera* c = root->worldCamera()) return c;
      return Camera::main();
  }
  return nullptr;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : All()) {
    if (c->IsActiveAndEnabled() && c->isRootCanvas()) c->UpdateDrivenLayout();
  }
}

void Canvas::OnEnable() { UpdateDrivenLayout(); }

void Canvas::LateUpdate() { UpdateDrivenLayout(); }

void Canvas::UpdateDrivenLayout() {
  if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = GetComponent<RectTransform>();
  if (rt == nullptr) return;

  const float s = scaleFactor_;
  glm::vec2 size;
  glm::vec3 position;
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  float worldScale = s;
  const Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
  if (camera == nullptr) {
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // With a 1920 by 1080 screen and a factor of 2 the size is 960 by 540, and the scale of 2
    // brings it back to the screen's pixels.
    size = screen / s;
    position = glm::vec3(screen * 0.5f, 0.0f);
  } else {
    const Rect pixels = camera->pixelRect();
    size = glm::vec2(pixels.width, pixels.height) / s;
    const float d = planeDistance_;
    position = camera->ViewportToWorldPoint(glm::vec3(0.5f, 0.5f, d));
    // Scaled so that the canvas's height spans the camera's view at that distance.
    const float viewHeight = glm::length(camera->ViewportToWorldPoint(glm::vec3(0.5f, 1.0f, d)) -
                                         camera->ViewportToWorldPoint(glm::vec3(0.5f, 0.0f, d)));
    // A view 10.8 units high and a canvas 540 units high give a scale of 0.02; a height of zero
    // must not be divided by.
    worldScale = size.y > 0.0f ? viewHeight / size.y : 1.0f;
    rotation = camera->GetTransform()->rotation();
  }

  rt->SetAnchorMin(glm::vec2(0.0f));
  rt->SetAnchorMax(glm::vec2(0.0f));
  // The position worked out above is the centre of the canvas, so the pivot has to be the middle.
  rt->SetPivot(glm::vec2(0.5f));
  rt->SetSizeDelta(size);

  Transform* t = GetTransform();
  // This runs every frame, and a write would mark hasChanged and drop the kept world poses below,
  // so equal values are not written.
  if (t->position() != position) t->SetPosition(position);
  if (t->rotation() != rotation) t->SetRotation(rotation);
  glm::vec3 local(worldScale);
  if (const Transform* parent = t->parent()) {
    const glm::vec3 ps = parent->lossyScale();
    for (int i = 0; i < 3; ++i) {
      // Cancels the parent's scale: a world scale of 1 under a parent scaled by 2 needs 0.5. No
      // local value can make up for a parent scale of zero, so that axis keeps worldScale.
      if (ps[i] != 0.0f) local[i] = worldScale / ps[i];
    }
  }
  if (t->localScale() != local) t->SetLocalScale(local);
}

}  // namespace engine
