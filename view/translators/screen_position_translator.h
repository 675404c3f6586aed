#pragma once
// The service that converts between viewport and screen space.

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "view/translators/i_screen_position_translator.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace zindle {

// Viewport points to the local coordinates of its own rectangle (origin at the centre) and back;
// the IScreenPositionTranslator service for as long as it lives.
class ScreenPositionTranslator : public engine::Behaviour, public IScreenPositionTranslator {
 public:
  void Awake() override;
  void OnDestroy() override;
  glm::vec3 ViewportToScreen(const glm::vec3& viewportPosition) const override;
  // An axis of no length maps every point to its middle.
  glm::vec3 ScreenToViewport(const glm::vec3& screenPosition) const override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace zindle
