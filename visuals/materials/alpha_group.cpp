/*
 * Passes Alpha to a renderer group made in Awake; before that, updates leave the value pending.
 */
#include "visuals/materials/alpha_group.h"

namespace zindle::visuals {

void AlphaGroup::Awake() {
  m_RenrerWrapper = std::make_unique<RendererWrapperGroup>();
  m_RenrerWrapper->SetGameObject(GetGameObject());
}

void AlphaGroup::OnUpdate() {
  if (!m_RenrerWrapper || Alpha == m_LastAlphaValue) return;
  m_RenrerWrapper->SetAlpha(Alpha);
  m_LastAlphaValue = Alpha;
}

}  // namespace zindle::visuals
