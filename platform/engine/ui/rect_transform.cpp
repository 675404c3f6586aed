/*
 * Computes rectangles from anchors, pivot and size delta, and converts between them and screen
 * points. No rectangle is stored: rect() works up the parent chain on each call, and the anchored
 * position is the Transform's local position less the anchor point. The layout setters therefore
 * go through ChangeLayout, which saves the anchored positions of the subtree, makes the change and
 * writes them back. The utility functions build on one another: screen point to ray, ray to point
 * on the plane, then to local point and containment test.
 */
#include "platform/engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"

namespace engine {

namespace {

// The overlay "camera" looks from in front of the screen along +Z.
constexpr float kOverlayRayBack = 100.0f;
// Compared with the dot product of the rectangle's normal and the ray direction, which nears zero
// as the ray runs along the plane.
constexpr float kRayAlongRect = 1e-6f;

// Gathers the rectangle and its descendants depth first. The descent stops at a child without a
// RectTransform, because parentRect() looks only at the direct parent, so rectangles below such a
// child do not depend on this one.
void CollectLayout(RectTransform* rt, std::vector<std::pair<RectTransform*, glm::vec3>>& out) {
  out.emplace_back(rt, rt->anchoredPosition3D());
  for (Transform* child : rt->GetTransform()->children()) {
    if (auto* c = child->GetGameObject()->GetComponent<RectTransform>()) CollectLayout(c, out);
  }
}

}  // namespace

template <class F>
void RectTransform::ChangeLayout(F&& change) {
  // Rectangles depend only on sizes, anchors and pivots up the chain, never on positions, so the
  // anchored positions can be put back in any order.
  std::vector<std::pair<RectTransform*, glm::vec3>> kept;
  // This must come before the change: anchored positions are derived from the anchor point, so
  // reading them afterwards would give values already shifted by the new layout.
  CollectLayout(this, kept);
  change();
  for (auto& [rt, position] : kept) rt->SetAnchoredPosition3D(position);
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  return Ensure(GameObject::Create(std::move(name), parent));
}

RectTransform* RectTransform::Ensure(GameObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* rt = object->GetComponent<RectTransform>()) return rt;
  return object->AddComponent<RectTransform>();
}

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
  if (anchor == anchorMin_) return;
  ChangeLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
  if (anchor == anchorMax_) return;
  ChangeLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(glm::vec2 pivot) {
  if (pivot == pivot_) return;
  ChangeLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
  if (size == sizeDelta_) return;
  ChangeLayout([&] { sizeDelta_ = size; });
}

// The lookup is repeated only when the hierarchy version has moved on. A null result is cached
// too, and the initial version of UINT64_MAX makes the first call look up the parent.
RectTransform* RectTransform::parentRect() const {
  const std::uint64_t version = detail::HierarchyVersion();
  if (parentRectVersion_ != version) {
    const Transform* parent = GetTransform()->parent();
    parentRect_ = parent != nullptr ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
    parentRectVersion_ = version;
  }
  return parentRect_;
}

Canvas* RectTransform::canvas() const { return GetGameObject()->GetComponentInParent<Canvas>(true); }

glm::vec2 RectTransform::AnchorPoint() const {
  const RectTransform* parent = parentRect();
  // Without a parent rectangle the anchored position equals the local position.
  if (parent == nullptr) return glm::vec2(0.0f);
  const Rect p = parent->rect();
  // The pivot picks the point between the two anchors. With anchors 0 and 1, pivot 0.25 and a
  // parent 200 wide, the anchor point lies 50 from the parent's left edge.
  const glm::vec2 reference = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return RectMin(p) + reference * RectSize(p);
}

Rect RectTransform::rect() const {
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent != nullptr ? RectSize(parent->rect()) : glm::vec2(0.0f);
  // The size delta adds to the span between the anchors. With anchors 0 and 1, a parent 200 wide
  // and a delta of -20, the width is 180, and a pivot of 0.5 puts x at -90. When the anchors
  // coincide, the delta is the whole size.
  const glm::vec2 size = sizeDelta_ + (anchorMax_ - anchorMin_) * parentSize;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::anchoredPosition() const {
  return glm::vec2(GetTransform()->localPosition()) - AnchorPoint();
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  SetAnchoredPosition3D(glm::vec3(position, GetTransform()->localPosition().z));
}

glm::vec3 RectTransform::anchoredPosition3D() const {
  return glm::vec3(anchoredPosition(), GetTransform()->localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& position) {
  const glm::vec3 local(AnchorPoint() + glm::vec2(position), position.z);
  // An unchanged pose is not written, so restoring a subtree touches only the transforms whose
  // anchor point really moved.
  if (local != GetTransform()->localPosition()) GetTransform()->SetLocalPosition(local);
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

void RectTransform::SetOffsetMin(glm::vec2 offset) {
  const glm::vec2 change = offset - offsetMin();
  // Moves the lower-left corner while the upper-right one stays. With pivot 0.5, size delta 100
  // and position 0, raising the offset from -50 to -30 is a change of 20: the position becomes 10
  // and the size delta 80, so the upper offset is still 10 + 40 = 50.
  const glm::vec2 position = anchoredPosition() + change * (glm::vec2(1.0f) - pivot_);
  SetSizeDelta(sizeDelta_ - change);
  SetAnchoredPosition(position);
}

glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
  const glm::vec2 change = offset - offsetMax();
  // The mirror case: moving by the pivot's share of the change cancels the growth on the
  // lower-left side, so that corner stays where it was.
  const glm::vec2 position = anchoredPosition() + change * pivot_;
  SetSizeDelta(sizeDelta_ + change);
  SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  const glm::vec2 parentSize = parent != nullptr ? RectSize(parent->rect()) : glm::vec2(0.0f);
  glm::vec2 delta = sizeDelta_;
  // Solves the size formula of rect() for the delta. With anchors 0 and 1 and a parent 200 wide,
  // asking for 150 gives -50. The other axis keeps its delta.
  delta[i] = size - (anchorMax_[i] - anchorMin_[i]) * parentSize[i];
  SetSizeDelta(delta);
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  const glm::vec2 lo = RectMin(r);
  const glm::vec2 hi = RectMax(r);
  return {glm::vec3(lo.x, lo.y, 0.0f), glm::vec3(lo.x, hi.y, 0.0f), glm::vec3(hi.x, hi.y, 0.0f),
          glm::vec3(hi.x, lo.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
  std::array<glm::vec3, 4> corners = GetLocalCorners();
  const glm::mat4 world = GetTransform()->localToWorldMatrix();
  for (glm::vec3& c : corners) c = glm::vec3(world * glm::vec4(c, 1.0f));
  return corners;
}

Rect RectTransform::GetScreenRect() const {
  const Canvas* c = canvas();
  const Camera* camera = c != nullptr ? c->eventCamera() : nullptr;
  // The bounds start inverted, so the first corner replaces both. All four corners are needed
  // because a rotated rectangle can have its extremes at any of them.
  glm::vec2 lo(std::numeric_limits<float>::max());
  glm::vec2 hi(std::numeric_limits<float>::lowest());
  for (const glm::vec3& corner : GetWorldCorners()) {
    const glm::vec2 p = RectTransformUtility::WorldToScreenPoint(camera, corner);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// ---- RectTransformUtility ----

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint) {
  if (camera != nullptr) return camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f));
  return Ray{glm::vec3(screenPoint, -kOverlayRayBack), glm::vec3(0.0f, 0.0f, 1.0f)};
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint) {
  if (camera == nullptr) return glm::vec2(worldPoint);
  return glm::vec2(camera->WorldToScreenPoint(worldPoint));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
  if (rect == nullptr) return false;
  const Transform* t = rect->GetTransform();
  const Ray ray = ScreenPointToRay(camera, screenPoint);
  const glm::vec3 normal = t->rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
  const float facing = glm::dot(normal, ray.direction);
  // Checked before the division below, which would otherwise blow up for a nearly edge-on plane.
  if (std::abs(facing) < kRayAlongRect) return false;
  // Distance along the ray to the plane. For an unrotated overlay rectangle at z 0 the ray starts
  // at z -100, so this is -100 / -1 = 100.
  const float distance = glm::dot(normal, t->position() - ray.origin) / facing;
  // The overlay has no eye: its plane is reached wherever it lies.
  if (camera != nullptr && distance < 0.0f) return false;
  worldPoint = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
  glm::vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const glm::mat4 toWorld = rect->GetTransform()->localToWorldMatrix();
  // A rectangle scaled to nothing has no inside.
  if (glm::determinant(glm::mat3(toWorld)) == 0.0f) return false;
  localPoint = glm::vec2(glm::inverse(toWorld) * glm::vec4(world, 1.0f));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  return RectContains(rect->rect(), local);
}

}  // namespace engine
