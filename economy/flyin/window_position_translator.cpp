/*
 * Points the translator at the window manager's root camera before the base class wakes up with
 * it.
 */
#include "economy/flyin/window_position_translator.h"

#include "platform/engine/rendering/camera.h"
#include "view/windows/window_manager.h"

namespace zindle {

void WindowPositionTranslator::Awake() {
  if (WindowManager* manager = AGame::Service<WindowManager>()) Camera = manager->RootCamera();
  CameraPositionTranslator::Awake();
}

}  // namespace zindle
