#pragma once
// The part of a virtual camera the game's code writes: its priority and its lens' vertical field
// of view. Which virtual camera drives the real one is the camera system's business.

#include "platform/engine/component.h"

namespace zindle {

struct LensSettings {
  // Vertical, in degrees.
  float FieldOfView = 60.0f;
};

class VirtualCamera : public engine::Behaviour {
 public:
  int Priority = 10;
  LensSettings Lens;
};

}  // namespace zindle
