/*
 * Moves three effects by adding speed times delta time to their public fields, then writes the
 * sums to the material. Settings written in Refresh show a change only after another Refresh.
 */
#include "visuals/effects/alpha_mask_basic.h"
#include "visuals/effects/clip_rotation.h"
#include "visuals/effects/infinite_move.h"

namespace zindle::visuals {

namespace {
// With zone (1, -1) and a positive speed, an offset of 1.02 becomes exactly -1; the overshoot of
// 0.02 is dropped.
void WrapInZone(float& offset, float speed, const glm::vec2& zone) {
  if (zone.x == zone.y) return;
  if ((speed > 0 && offset > zone.x) || (speed < 0 && offset < zone.x)) offset = zone.y;
}
}  // namespace

void AlphaMaskBasic::Refresh() {
  m_Material->SetTexture("_MainTex2", Mask);
  WriteBlendFactors(BlendModeAdd);
}

void AlphaMaskBasic::OnUpdate() {
  const float dt = GetDeltaTime();
  OffsetX += dt * OffsetXSpeed;
  OffsetY += dt * OffsetYSpeed;
  // The shader's property names are spelled so.
  m_Material->SetFloat("_OffestX", OffsetX);
  m_Material->SetFloat("_OffestY", OffsetY);
}

void ClipRotation::OnUpdate() {
  Rotation += GetDeltaTime() * RotationSpeed;
  m_Material->SetFloat("_Rotation", Rotation);
}

void InfiniteMove::Refresh() {
  if (!Mask.empty()) {
    m_Material->EnableKeyword("ALPHA_MASK");
    m_Material->SetTexture("_MainTex2", Mask);
  } else {
    // The material outlives a disable, so a keyword from an earlier mask has to be switched off.
    m_Material->DisableKeyword("ALPHA_MASK");
  }
  WriteBlendFactors(BlendModeAdd);
}

void InfiniteMove::OnUpdate() {
  const float dt = GetDeltaTime();
  OffsetX += dt * OffsetXSpeed;
  OffsetY += dt * OffsetYSpeed;
  // Wrapping comes before the write, so the material gets the restarted offset.
  WrapInZone(OffsetX, OffsetXSpeed, ZoneX);
  WrapInZone(OffsetY, OffsetYSpeed, ZoneY);
  m_Material->SetFloat("_Brightness", Brightness);
  m_Material->SetMainTextureOffset({OffsetX, OffsetY});
  m_Material->SetMainTextureScale({ScaleX, ScaleY});
}

}  // namespace zindle::visuals
