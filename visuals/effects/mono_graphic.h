#pragma once
// Colour and sprite of whatever renderer its object carries, for bindings and animation events,
// with colour and fade tweens. The properties (color, sprite) find a renderer added after the
// component woke; the plain calls expect the wake to have found one.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "visuals/renderers/renderer_wrapper.h"

namespace zindle::visuals {

class MonoGraphic : public engine::Behaviour {
 public:
  void SetupWraper();

  glm::vec4 color();
  void set_color(const glm::vec4& color);
  std::string sprite();
  void set_sprite(const std::string& sprite);

  void SetSprite(const std::string& sprite) { m_wrapper->SetSprite(sprite); }
  std::string GetSprite() const { return m_wrapper->GetSprite(); }
  void SetColor(const glm::vec4& color) { m_wrapper->SetColor(color); }

  void DOColor(const glm::vec4& color, float animationTime);
  void DOFade(float value, float animationTime);

  void Awake() override { SetupWraper(); }

 private:
  std::unique_ptr<RendererWrapper> m_wrapper;
};

}  // namespace zindle::visuals
