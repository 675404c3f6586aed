#pragma once
// The raycaster of a canvas: it hits the graphics whose nearest canvas is its own (a nested canvas
// needs a raycaster of its own for its graphics to be hit). A graphic is hit when it takes part in
// the hit test (graphic.h) and the pointer is over its rectangle as the canvas's event camera
// sees it; with ignoreReversedGraphics, graphics turned away from the viewer are left out. Hits
// come out topmost first.

#include <vector>

#include "platform/engine/ui/raycaster.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
 public:
  // Adds a Canvas to the object when it has none.
  GraphicRaycaster();

  bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
  void SetIgnoreReversedGraphics(bool value) { ignoreReversedGraphics_ = value; }

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* eventCamera() const override;
  // Overlay canvases sort by their sorting order, then by the order of their roots.
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;

  Canvas* canvas() const;

 private:
  bool IsOverlay() const;

  bool ignoreReversedGraphics_ = true;
};

}  // namespace engine
