#pragma once
// The rectangle of an interface object, laid out in its parent's rectangle.
//
// An interface object is an ordinary GameObject that also carries a RectTransform component
// (RectTransform::Create makes one; canvases, graphics and selectables add it themselves when it is
// missing). The object's Transform stays the one truth for its pose: the RectTransform reads and
// writes the Transform's local position, so moving the transform moves the rectangle and setting
// the anchored position moves the transform.
//
// Layout, per axis, with P the parent's rectangle in the parent's local space (an empty rectangle
// at the origin when the parent has no RectTransform):
//   size           = sizeDelta + (anchorMax - anchorMin) * P.size
//   rect           = (-pivot * size, size), in the object's own local space
//   anchor point   = P.min + lerp(anchorMin, anchorMax, pivot) * P.size
//   localPosition  = anchor point + anchoredPosition
// A change of anchors, pivot or size keeps the anchored position of the rectangle and of every
// rectangle below it, so children follow their anchors when a parent resizes. Moving a rectangle
// keeps its children's anchored positions by construction. Re-parenting keeps what the Transform
// keeps (the world pose, or the local one), and the anchored position follows from it.
//
// Corners are listed bottom-left, top-left, top-right, bottom-right.

#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/rect.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/screen.h"

namespace engine {

class Canvas;

inline glm::vec2 RectMin(const Rect& r) { return {r.x, r.y}; }
inline glm::vec2 RectMax(const Rect& r) { return {r.x + r.width, r.y + r.height}; }
inline glm::vec2 RectCenter(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
inline glm::vec2 RectSize(const Rect& r) { return {r.width, r.height}; }
// The minimum edges are inside, the maximum edges outside, so that rectangles side by side never
// both hold a point.
inline bool RectContains(const Rect& r, glm::vec2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  // A new interface object (active, with a RectTransform) under parent, or a root object.
  static RectTransform* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The object's RectTransform, added when it has none.
  static RectTransform* Ensure(GameObject* object);

  const glm::vec2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(glm::vec2 anchor);
  const glm::vec2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(glm::vec2 anchor);
  const glm::vec2& pivot() const { return pivot_; }
  void SetPivot(glm::vec2 pivot);
  const glm::vec2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 size);

  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);
  // The anchored position with the local z.
  glm::vec3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const glm::vec3& position);

  // The lower-left and upper-right corners relative to the anchors.
  glm::vec2 offsetMin() const;
  void SetOffsetMin(glm::vec2 offset);
  glm::vec2 offsetMax() const;
  void SetOffsetMax(glm::vec2 offset);

  // The rectangle in the object's own local space.
  Rect rect() const;
  // Sets the size along one axis, keeping the anchors (the size delta takes up the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  std::array<glm::vec3, 4> GetLocalCorners() const;
  std::array<glm::vec3, 4> GetWorldCorners() const;
  // The smallest screen rectangle (pixels, origin bottom-left) holding the corners as the
  // object's canvas shows them: directly for an overlay canvas, else through its camera. The
  // world corners as they are when the object is under no canvas.
  Rect GetScreenRect() const;

  // The parent's RectTransform, if the parent has one.
  RectTransform* parentRect() const;
  // The nearest canvas on this object or above it.
  Canvas* canvas() const;

 private:
  // The anchor point in the parent's local space.
  glm::vec2 AnchorPoint() const;
  // Runs a change of anchors, pivot or size and puts this rectangle and every rectangle below it
  // back at their anchored positions.
  template <class F>
  void ChangeLayout(F&& change);

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  // parentRect() as found while the hierarchy stays as it was.
  mutable RectTransform* parentRect_ = nullptr;
  mutable std::uint64_t parentRectVersion_ = UINT64_MAX;
};

// Conversions between screen points and rectangles. A null camera stands for an overlay canvas,
// whose world space is the screen's pixels.
class RectTransformUtility {
 public:
  static Ray ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint);
  static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& worldPoint);
  // The point of the rectangle's plane under the screen point; false when the plane is edge-on
  // or behind the camera.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                 const Camera* camera, glm::vec3& worldPoint);
  // The same in the rectangle's own local space.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, glm::vec2 screenPoint,
                                                 const Camera* camera, glm::vec2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, glm::vec2 screenPoint, const Camera* camera);
};

}  // namespace engine
