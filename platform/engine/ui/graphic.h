#pragma once
// Graphics: the interface components that are drawn (images, texts, invisible hit areas). Nothing
// is drawn here; what a graphic offers is its look as data and its part in the pointer hit test.
//
// A graphic is drawn when it is enabled and active, its renderer is not culled and it sits under a
// canvas whose canvases are all enabled. Its depth is its place in its root canvas's drawing order
// (see canvas.h); -1 when it is not drawn. A graphic takes part in the hit test when it is drawn,
// is a raycast target, lies under the pointer and no canvas group above it stops blocking
// (Raycast). Its colour's alpha does not matter for the hit test: a fully transparent graphic
// still catches the pointer.
//
// Colours are (r, g, b, a) in 0..1.

#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/rendering/material.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Camera;

// What the renderer of a graphic holds apart from the graphic: an alpha of its own (faded by
// toggles and transitions without touching the colour) and the cull flag.
class CanvasRenderer final : public Component {
 public:
  CanvasRenderer() = default;
  float GetAlpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  bool cull() const { return cull_; }
  void SetCull(bool cull) { cull_ = cull; }

 private:
  float alpha_ = 1.0f;
  bool cull_ = false;
};

class Graphic : public Behaviour {
 public:
  // Adds a RectTransform and a CanvasRenderer to the object when it has none.
  Graphic();

  const glm::vec4& color() const { return color_; }
  virtual void SetColor(const glm::vec4& color);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // The material it would be drawn with; none means the interface's default one.
  Material* material() const { return material_.Get(); }
  void SetMaterial(Material* material) {
    if (material_ == material) return;
    material_ = material;
    SetMaterialDirty();
  }

  RectTransform* rectTransform() const;
  CanvasRenderer* canvasRenderer() const;
  // The nearest canvas on this object or above it.
  Canvas* canvas() const;
  int depth() const;

  // Whether the canvas groups above let the pointer hit this graphic (see canvas_group.h); the
  // walk also ends at a canvas that overrides sorting.
  virtual bool Raycast(glm::vec2 screenPoint, const Camera* eventCamera) const;

  // The look changed and would be rebuilt before drawing; counted so that it can be checked.
  virtual void SetVerticesDirty() { ++verticesDirty_; }
  virtual void SetMaterialDirty() { ++materialDirty_; }
  void SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
  }
  int verticesDirtyCount() const { return verticesDirty_; }
  int materialDirtyCount() const { return materialDirty_; }

 private:
  glm::vec4 color_{1.0f};
  Ref<Material> material_;
  bool raycastTarget_ = true;
  int verticesDirty_ = 0;
  int materialDirty_ = 0;
};

namespace detail {
struct DrawnGraphic {
  Graphic* graphic;
  int depth;
  // The nearest canvas of the graphic: the one whose raycaster may hit it.
  Canvas* canvas;
};
// Every graphic a root canvas draws, in drawing order (depth 0 first). Nothing for a canvas that is
// not an enabled root canvas.
std::vector<DrawnGraphic> DrawnGraphics(const Canvas* root);
}  // namespace detail

}  // namespace engine
