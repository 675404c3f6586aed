#pragma once
// A rotating clip (shader "qr/anim/ClipRotation"). The clip height is written only by Refresh.

#include "visuals/effects/material_effect.h"

namespace zindle::visuals {

class ClipRotation : public MaterialEffect {
 public:
  float RotationSpeed = 0;
  float ClipY = 0;
  float Rotation = 0;

  void Refresh() override { m_Material->SetFloat("_ClipY", ClipY); }
  void OnUpdate() override;

 protected:
  std::string_view ShaderName() const override { return "qr/anim/ClipRotation"; }
};

}  // namespace zindle::visuals
