/*
 * Routes colour, sprite and alpha through one renderer adapter, which SetupWraper makes on first
 * use and the tweens share.
 */
#include "visuals/effects/mono_graphic.h"

#include "platform/tween/tween.h"

namespace zindle::visuals {

void MonoGraphic::SetupWraper() {
  if (!m_wrapper) {
    m_wrapper = std::make_unique<RendererWrapper>();
    m_wrapper->SetGameObject(GetGameObject());
  }
  // An adapter that found no renderer is pointed at the object again on each call, which is how
  // one added later is picked up.
  if (m_wrapper->IsEmpty()) m_wrapper->SetGameObject(GetGameObject());
}

glm::vec4 MonoGraphic::color() {
  SetupWraper();
  return m_wrapper->GetColor();
}

void MonoGraphic::set_color(const glm::vec4& color) {
  SetupWraper();
  m_wrapper->SetColor(color);
}

std::string MonoGraphic::sprite() {
  SetupWraper();
  return m_wrapper->GetSprite();
}

void MonoGraphic::set_sprite(const std::string& sprite) {
  SetupWraper();
  m_wrapper->SetSprite(sprite);
}

void MonoGraphic::DOColor(const glm::vec4& color, float animationTime) {
  SetupWraper();
  // Both callbacks go through the adapter, so the tween works on the renderer's own colour and no
  // copy is kept here.
  engine::Tweens::Color([this] { return m_wrapper->GetColor(); }, [this](glm::vec4 c) { m_wrapper->SetColor(c); },
                        color, animationTime)
      .SetTarget(this);
}

void MonoGraphic::DOFade(float value, float animationTime) {
  SetupWraper();
  engine::Tweens::To([this] { return m_wrapper->GetAlpha(); }, [this](float a) { m_wrapper->SetAlpha(a); }, value,
                     animationTime)
      .SetTarget(this);
}

}  // namespace zindle::visuals
