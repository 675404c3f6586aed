/*
 * Turns elapsed unscaled time into a frame index and shows that sprite through a renderer adapter.
 * TryInit makes the adapter; until it has run, the frame setters move the clock but show nothing.
 * Each restart goes through GotoAndPlay, which clears the completed flag, sets the clock to the
 * frame number and shows that frame. OnUpdate then advances the clock by Fps and swaps sprites
 * when its whole part changes.
 */
#include "visuals/effects/sprite_sheet.h"

#include "platform/engine/game_object.h"
#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

void SpriteSheet::TryInit() {
  if (m_renderer) return;
  m_renderer = std::make_unique<RendererWrapper>();
  m_renderer->SetGameObject(GetGameObject());
  m_DynamicMaterial = GetComponent<DynamicMaterial>();
}

bool SpriteSheet::IsSpriteRendererReady() const {
  return m_renderer && !m_Sprites.empty() && m_renderer->IsRendererSupport();
}

void SpriteSheet::SetExactFrame(int frame) {
  if (frame < 0 || frame >= static_cast<int>(m_Sprites.size()) || !IsSpriteRendererReady()) return;
  m_renderer->SetSprite(m_Sprites[static_cast<std::size_t>(frame)]);
  DynamicMaterial* dm = m_DynamicMaterial.Get();
  // GetMaterial builds the material on the spot when the DynamicMaterial has not updated yet.
  if (dm != nullptr && dm->IsActiveAndEnabled()) m_renderer->SetMaterial(dm->GetMaterial());
}

void SpriteSheet::SetFrame() {
  if (StartFrame > -1) {
    GotoAndPlay(StartFrame);
  } else {
    GotoAndPlayRandom();
  }
}

void SpriteSheet::GotoAndPlay(int frame) {
  m_Completed = false;
  m_CurrentTime = static_cast<float>(frame);
  SetExactFrame(frame);
}

void SpriteSheet::GotoAndPlayRandom() {
  const int count = static_cast<int>(m_Sprites.size());
  int frame = 0;
  if (count > 0) {
    frame = static_cast<int>(VisualContext::Get().Random01() * static_cast<float>(count));
    // Random01 can return exactly 1: with 4 sprites that gives 4, one past the end, so it becomes
    // 3.
    if (frame > count - 1) frame = count - 1;
  }
  GotoAndPlay(frame);
}

void SpriteSheet::Start() {
  TryInit();
  SetExactFrame(StartFrame);
}

void SpriteSheet::OnEnable() {
  UpdateInEditorCore::OnEnable();
  if (AutoStart) SetFrame();
}

void SpriteSheet::OnDisable() {
  UpdateInEditorCore::OnDisable();
  if (AutoStart) SetFrame();
}

void SpriteSheet::OnUpdate() {
  if (m_Completed || !IsSpriteRendererReady()) return;
  const int count = static_cast<int>(m_Sprites.size());
  m_CurrentTime += GetDeltaTime() * static_cast<float>(Fps);
  int frame = static_cast<int>(m_CurrentTime);
  if (Loop) {
    if (frame > count - 1) {
      frame = 0;
      // The overshoot is dropped: with 4 sprites, a clock of 4.3 restarts at 0, not at 0.3.
      m_CurrentTime = 0;
    }
  } else if (frame >= count) {
    m_Completed = true;
    if (EndFrameSetActiveFalse) GetGameObject()->SetActive(false);
    if (EndFrameDisable) {
      m_renderer->SetSprite(std::string());
      // Returning here keeps the last frame from being shown again below.
      return;
    }
    frame = count - 1;
  }
  if (frame != m_lastIndex) {
    SetExactFrame(frame);
    m_lastIndex = frame;
  }
}

}  // namespace zindle::visuals
