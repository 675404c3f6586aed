#pragma once
// The settings asset of a canvas fit: the design size in canvas units, the screen strips kept free
// at the top and bottom (pixels), the depth of the canvas, the aspect limits and the black bars.

#include "platform/engine/object.h"

namespace zindle::visuals {

class CanvasScalerSettings : public engine::ScriptableObject {
 public:
  float RefrenceWidth = 540.0f;
  float RefrenceHeight = 960.0f;
  float ShiftYTop = 0.0f;
  float ShiftYBottom = 0.0f;
  float DefaultZ = 90.0f;
  // Width over usable height beyond which the width, or below which the height, is limited.
  float MaximumAspectRatio = 2.3f;
  float MinimumAspectRatio = 1.5f;
  bool BlackBorder = false;
};

}  // namespace zindle::visuals
