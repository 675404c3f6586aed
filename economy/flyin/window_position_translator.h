#pragma once
// A position translator through the window manager's root camera, registered under its own class.

#include "view/translators/camera_position_translator.h"

namespace zindle {

class WindowPositionTranslator : public CameraPositionTranslator {
 public:
  // Takes the root camera of the window manager (when there is one), then registers.
  void Awake() override;
  ServiceType ServiceKey() const override { return ServiceType::Of<WindowPositionTranslator>(); }
};

}  // namespace zindle
