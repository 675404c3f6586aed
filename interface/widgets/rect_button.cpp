/*
 * Raises one click event by two routes: clicks go through Press, which checks that the component
 * is active, while forwarded pointer events carry the press in _isDown from one call to the next.
 */
#include "interface/widgets/rect_button.h"

#include <glm/vec4.hpp>

namespace zindle {

void RectButton::Awake() {
  engine::Graphic::Awake();
  SetColor(glm::vec4(0.0f));
}

void RectButton::Start() {
  engine::Graphic::Start();
  _isDown = false;
}

void RectButton::OnPointerClick(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  Press();
}

void RectButton::Press() {
  if (!IsActiveAndEnabled()) return;
  m_OnClick.Invoke();
}

void RectButton::OnPointerDown(engine::PointerEventData& eventData) {
  (void)eventData;
  _isDown = true;
}

void RectButton::OnPointerUp(engine::PointerEventData& eventData) {
  // A release after the pointer has left finds the flag cleared and raises nothing.
  if (_isDown && eventData.button == engine::InputButton::Left) m_OnClick.Invoke();
  _isDown = false;
}

void RectButton::OnPointerExit(engine::PointerEventData& eventData) {
  (void)eventData;
  _isDown = false;
}

}  // namespace zindle
