#pragma once
// A canvas: the surface interface objects are drawn on. A canvas with no canvas above it is a root
// canvas; canvases below it are nested and are drawn as part of the root's picture.
//
// A root canvas in screen space drives its own RectTransform so that it covers the screen:
//   ScreenSpaceOverlay  size = screen size / scaleFactor, centred on the screen, scaled by
//                       scaleFactor, so its world space is the screen's pixels;
//   ScreenSpaceCamera   size = the camera's pixel rectangle / scaleFactor, facing the camera at
//                       planeDistance in front of it and scaled to fill its view; without a
//                       camera it behaves as an overlay;
//   WorldSpace          nothing is driven: the canvas sits where its transform puts it.
// The drive follows the screen and the camera at the end of each frame (LateUpdate), when the
// canvas is enabled or a setting changes, and at ForceUpdateCanvases (the event system calls it
// before it hit-tests). Nested canvases take the render mode, camera and scale of their root.
//
// Drawing order: overlay canvases draw over camera and world canvases; among overlays the greater
// sortingOrder draws on top, then the later root canvas (renderOrder). A nested canvas sorts with
// its root unless overrideSorting, when its own sorting layer and order count. Inside a canvas
// objects draw in hierarchy order: a parent before its children, earlier siblings first, so the
// later ones are on top. A disabled canvas draws nothing, nested canvases below it included.

#include <cstdint>
#include <vector>

#include "platform/engine/rendering/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // FindObjectsOfType<Canvas>(includeInactive), without a walk over every object.
  static std::vector<Canvas*> All(bool includeInactive = false);

  // The mode set on this canvas; a nested canvas is shown in its root's mode.
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* camera);
  // Canvas units per pixel of the screen; a value that is not a finite number above 0 is logged
  // and ignored.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int layer) { sortingLayerID_ = layer; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  // The order and layer the canvas is drawn with: its own for a root canvas or one that
  // overrides sorting, else those of the canvas above it.
  int EffectiveSortingOrder() const;
  int EffectiveSortingLayerID() const;

  bool isRootCanvas() const;
  // The topmost canvas of this canvas's hierarchy (this one for a root canvas).
  Canvas* rootCanvas() const;
  // Position of the root canvas among all root canvases (creation order); later ones draw later.
  int renderOrder() const;
  // The camera through which the pointer sees this canvas: none for an overlay (or a camera
  // canvas without camera), the world camera for a camera canvas, and for a world canvas its
  // world camera or else the main camera.
  Camera* eventCamera() const;

  // Brings the drive of every enabled root canvas up to date with the screen and the cameras.
  static void ForceUpdateCanvases();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void UpdateDrivenLayout();
  // The nearest canvas above this one (inactive ones count), kept while the hierarchy holds.
  Canvas* ParentCanvas() const;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float scaleFactor_ = 1.0f;
  float planeDistance_ = 100.0f;
  int sortingOrder_ = 0;
  int sortingLayerID_ = 0;
  bool overrideSorting_ = false;
  mutable Canvas* parentCanvas_ = nullptr;
  mutable std::uint64_t parentCanvasVersion_ = 0;
  mutable bool parentCanvasKnown_ = false;
};

}  // namespace engine
