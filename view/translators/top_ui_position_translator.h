#pragma once
// A position translator through the camera that renders the top interface canvas, a service while
// its view is shown.
//
// The view-bound translators are services while shown, the plain one while it lives. Each registers
// under the key ServiceKey() gives: its own class; a subclass that is looked up under its own class
// overrides ServiceKey.

#include <glm/vec3.hpp>

#include "core/game/a_game.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace zindle {

// Through the camera that renders UICanvas; the zero vector when the canvas has none.
class TopUIPositionTranslator : public AViewBehaviour {
 public:
  virtual glm::vec3 WorldToViewport(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ViewportToWorld(const glm::vec3& viewportPosition) const;
  virtual glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ScreenToWorld(const glm::vec3& screenPosition) const;
  virtual ServiceType ServiceKey() const { return ServiceType::Of<TopUIPositionTranslator>(); }

  // Fills UICanvas from its own object when absent, then registers.
  void OnShow() override;
  // Unregisters (when it is the one registered) and forgets UICanvas.
  void OnHide() override;

  engine::Ref<engine::Canvas> UICanvas;

 private:
  engine::Camera* WorldCamera() const;
};

}  // namespace zindle
