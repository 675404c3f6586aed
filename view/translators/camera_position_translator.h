#pragma once
// A position translator through a camera, a service while it lives, so that code placing interface
// elements over world objects finds the right camera by type.
//
// The view-bound translators are services while shown, the plain one while it lives. Each registers
// under the key ServiceKey() gives: its own class; a subclass that is looked up under its own class
// overrides ServiceKey.

#include <glm/vec3.hpp>

#include "core/game/a_game.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Camera;
}  // namespace engine

namespace zindle {

// A service for as long as it lives. A subclass may set Camera before calling the base wake.
class CameraPositionTranslator : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  virtual glm::vec3 WorldToViewport(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ViewportToWorld(const glm::vec3& viewportPosition) const;
  virtual glm::vec3 WorldToScreen(const glm::vec3& worldPosition) const;
  virtual glm::vec3 ScreenToWorld(const glm::vec3& screenPosition) const;
  virtual ServiceType ServiceKey() const { return ServiceType::Of<CameraPositionTranslator>(); }

  engine::Ref<engine::Camera> Camera;
};

}  // namespace zindle
