/*
 * Converts points through the camera of a canvas and offers itself as a service between OnShow and
 * OnHide. Each conversion asks the canvas for its camera again and passes it to CameraConversions,
 * so a camera changed on the canvas is picked up at the next call.
 */
#include "view/translators/top_ui_position_translator.h"

#include "core/game/a_game.h"
#include "platform/engine/rendering/camera.h"
#include "platform/engine/ui/canvas.h"
#include "view/translators/camera_conversions.h"

namespace zindle {

engine::Camera* TopUIPositionTranslator::WorldCamera() const {
  engine::Canvas* canvas = UICanvas.Get();
  return canvas != nullptr ? canvas->worldCamera() : nullptr;
}

glm::vec3 TopUIPositionTranslator::WorldToViewport(const glm::vec3& p) const {
  return CameraConversions::WorldToViewport(WorldCamera(), p);
}

glm::vec3 TopUIPositionTranslator::ViewportToWorld(const glm::vec3& p) const {
  return CameraConversions::ViewportToWorld(WorldCamera(), p);
}

glm::vec3 TopUIPositionTranslator::WorldToScreen(const glm::vec3& p) const {
  return CameraConversions::WorldToScreen(WorldCamera(), p);
}

glm::vec3 TopUIPositionTranslator::ScreenToWorld(const glm::vec3& p) const {
  return CameraConversions::ScreenToWorld(WorldCamera(), p);
}

void TopUIPositionTranslator::OnShow() {
  // A canvas assigned beforehand is kept; OnHide clears it, so a later show takes the one on its
  // own object unless it is assigned again.
  if (!UICanvas) UICanvas = GetComponent<engine::Canvas>();
  AGame::RegisterService(ServiceKey(), this);
}

void TopUIPositionTranslator::OnHide() {
  // Only its own registration: another translator of the type shown later stays the service.
  AGame::UnregisterService(ServiceKey(), this);
  UICanvas.Reset();
}

}  // namespace zindle
