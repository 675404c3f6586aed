#pragma once
// The small components that read the canvas fit of the last refresh (canvas_scaler_custom.h):
//   ScaleConstantRatio    each frame, undoes the canvas's uneven stretch on its object, so the
//                         object keeps its aspect (z scale 0, as designed); nothing before a fit;
//   ScaleCustomByCanvas   when it starts, multiplies its object's scale by the canvas scale;
//   ScaleImageFullscreen  stretches its image over the whole screen (or the area between the
//                         strips), centred on it whatever the canvas shift; each frame with
//                         AutoUpdate.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"

namespace zindle::visuals {

class ScaleConstantRatio : public engine::Behaviour {
 public:
  bool Enabled = true;
  void Update() override;
};

class ScaleCustomByCanvas : public engine::Behaviour {
 public:
  bool Enabled = true;
  void Start() override;
};

class ScaleImageFullscreen : public engine::Behaviour {
 public:
  bool EnabledCanvasShift = false;
  bool AutoUpdate = true;
  engine::Ref<engine::Image> m_Image;

  void Awake() override;
  void Update() override;
  // Needs a fit; nothing without an image.
  void Refresh();
};

}  // namespace zindle::visuals
