/*
 * Keeps the registry of raycasters and hit-tests the graphics of one canvas. Raycast narrows the
 * root canvas's drawn graphics to its own ones under the pointer, sorts them by depth, then
 * intersects the pointer ray with each graphic's plane and appends the results. Overlay canvases
 * report distance 0 and take their priorities from sorting and render order.
 */
#include "platform/engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

namespace {

constexpr float kRayAlongGraphic = 1e-6f;

bool InsideInclusive(const Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

namespace {
// Built on first use, so a raycaster constructed during static initialisation still finds it.
detail::KnownComponents& KnownRaycasters() {
  static detail::KnownComponents known;
  return known;
}
}  // namespace

BaseRaycaster::BaseRaycaster() { KnownRaycasters().Add(this); }

BaseRaycaster::~BaseRaycaster() { KnownRaycasters().Remove(this); }

std::vector<BaseRaycaster*> BaseRaycaster::All(bool includeInactive) {
  std::vector<BaseRaycaster*> out;
  // The cast holds because only the BaseRaycaster constructor adds to this registry.
  for (Component* c : KnownRaycasters().InFindOrder(includeInactive)) out.push_back(static_cast<BaseRaycaster*>(c));
  return out;
}

BaseRaycaster* BaseRaycaster::rootRaycaster() const {
  const std::vector<BaseRaycaster*> chain = GetGameObject()->GetComponentsInParent<BaseRaycaster>(true);
  return chain.empty() ? const_cast<BaseRaycaster*>(this) : chain.back();
}

GraphicRaycaster::GraphicRaycaster() {
  GameObject* go = GetGameObject();
  if (go->GetComponent<Canvas>() == nullptr) go->AddComponent<Canvas>();
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

bool GraphicRaycaster::IsOverlay() const {
  const Canvas* c = canvas();
  if (c == nullptr) return false;
  const Canvas* root = c->rootCanvas();
  // A camera canvas with no camera assigned counts as overlay.
  return root->renderMode() == RenderMode::ScreenSpaceOverlay ||
         (root->renderMode() == RenderMode::ScreenSpaceCamera && root->worldCamera() == nullptr);
}

Camera* GraphicRaycaster::eventCamera() const {
  const Canvas* c = canvas();
  return c != nullptr ? c->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
  // IsOverlay is false without a canvas, so canvas() is not null in the overlay branch.
  return IsOverlay() ? canvas()->EffectiveSortingOrder() : BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
  return IsOverlay() ? canvas()->rootCanvas()->renderOrder() : BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* own = canvas();
  if (own == nullptr || !own->IsActiveAndEnabled()) return;
  const Camera* camera = eventCamera();
  const glm::vec2 point = eventData.position;
  const Rect view = camera != nullptr ? camera->pixelRect()
                                      : Rect{0.0f, 0.0f, static_cast<float>(Screen::width()),
                                             static_cast<float>(Screen::height())};
  if (!InsideInclusive(view, point)) return;

  std::vector<detail::DrawnGraphic> hits;
  for (const detail::DrawnGraphic& d : detail::DrawnGraphics(own->rootCanvas())) {
    const Graphic* g = d.graphic;
    if (d.canvas != own || !g->raycastTarget()) continue;
    const RectTransform* rt = g->rectTransform();
    if (rt == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(rt, point, camera)) continue;
    // Measures the graphic's own position, not the hit point, so a tilted graphic is kept or
    // dropped as a whole.
    if (camera != nullptr && camera->WorldToScreenPoint(rt->GetTransform()->position()).z > camera->farClipPlane()) {
      continue;
    }
    if (!g->Raycast(point, camera)) continue;
    hits.push_back(d);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.depth > b.depth; });

  const Ray ray = RectTransformUtility::ScreenPointToRay(camera, point);
  const bool overlay = IsOverlay();
  for (const detail::DrawnGraphic& d : hits) {
    const Transform* t = d.graphic->GetTransform();
    const glm::vec3 forward = t->forward();
    if (ignoreReversedGraphics_) {
      const glm::vec3 viewerForward = camera != nullptr ? camera->GetTransform()->forward() : glm::vec3(0, 0, 1);
      // With no camera, an unrotated graphic gives 1 and stays; turned 180 degrees about y it
      // gives -1, and edge-on it gives 0, so both are skipped.
      if (glm::dot(viewerForward, forward) <= 0.0f) continue;
    }
    float distance = 0.0f;
    glm::vec3 hitPoint(point, t->position().z);
    const float facing = glm::dot(forward, ray.direction);
    if (std::abs(facing) >= kRayAlongGraphic) {
      // Ray and plane intersection: with forward (0, 0, 1), a graphic at z = 10 and a ray from z =
      // 0 along +z, along is 10 / 1 = 10. The threshold keeps the divisor away from zero.
      const float along = glm::dot(forward, t->position() - ray.origin) / facing;
      if (!overlay) {
        // The plane lies behind the ray's start.
        if (along < 0.0f) continue;
        distance = along;
      }
      hitPoint = ray.GetPoint(along);
    } else if (!overlay) {
      // A ray running along the plane has no single hit point; an overlay canvas keeps the pointer
      // position set above instead.
      continue;
    }
    RaycastResult r;
    r.gameObject = d.graphic->GetGameObject();
    r.module = this;
    r.distance = distance;
    // Taken before the push, so numbering continues from the results already in the vector.
    r.index = static_cast<int>(results.size());
    r.depth = d.depth;
    r.sortingLayer = own->EffectiveSortingLayerID();
    r.sortingOrder = own->EffectiveSortingOrder();
    r.worldPosition = hitPoint;
    r.worldNormal = -forward;
    r.screenPosition = point;
    results.push_back(r);
  }
}

}  // namespace engine
