/*
 * Writes the animation's progress to the renderer as an alpha or a gradient colour, through an
 * adapter that TryInit makes once.
 */
#include "visuals/materials/color_basic_animator.h"

#include <algorithm>

namespace zindle::visuals {

void ColorBasicAnimator::TryInit() {
  if (m_RendererWrapper) return;
  m_RendererWrapper = std::make_unique<RendererWrapper>();
  m_RendererWrapper->SetGameObject(GetGameObject());
}

void ColorBasicAnimator::OnEnable() {
  // The adapter comes first, since UpdateProgress drops any value that arrives without one.
  TryInit();
  TimeAnimatorEngine::OnEnable();
}

void ColorBasicAnimator::UpdateProgress(float progressValue, bool turnOff) {
  if (!m_RendererWrapper || !m_RendererWrapper->IsRendererSupport()) return;
  const float p = std::clamp(progressValue, 0.0f, 1.0f);
  if (Transition_ == Transition::Color) {
    m_RendererWrapper->SetColor(Color.Evaluate(p));
    return;
  }
  // Reading the colour back keeps its rgb. With FromTo (0.2, 0.8), p = 0.5 gives alpha 0.5.
  glm::vec4 c = m_RendererWrapper->GetColor();
  c.a = turnOff ? 0.0f : FromTo.x + (FromTo.y - FromTo.x) * p;
  m_RendererWrapper->SetColor(c);
}

}  // namespace zindle::visuals
