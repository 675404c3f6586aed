#pragma once
// A position translator through a view's own camera, a service while its view is shown.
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
}  // namespace engine

namespace zindle {

class ViewCameraPositionTranslator : public AViewBehaviour {
 public:
  virtual glm::vec3 WorldToViewport(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ViewportToWorld(const glm::vec3& viewportPosition) const;
  virtual glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ScreenToWorld(const glm::vec3& screenPosition) const;
  virtual ServiceType ServiceKey() const { return ServiceType::Of<ViewCameraPositionTranslator>(); }

  void OnShow() override;
  void OnHide() override;

  engine::Ref<engine::Camera> Camera;
};

}  // namespace zindle
