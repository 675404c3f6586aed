#pragma once
// A mask texture scrolling over the renderer's own (shader "qr/AlphaMaskRepeat").

#include <string>

#include "visuals/effects/material_effect.h"

namespace zindle::visuals {

class AlphaMaskBasic : public MaterialEffect {
 public:
  // The original's `_Mask`, `_OffsetXSpeed` and so on, without the leading underscore.
  std::string Mask;
  float OffsetXSpeed = 0, OffsetYSpeed = 0;
  float OffsetX = 0, OffsetY = 0;
  bool BlendModeAdd = false;

  void Refresh() override;
  void OnUpdate() override;

 protected:
  std::string_view ShaderName() const override { return "qr/AlphaMaskRepeat"; }
  void OnMaterialApplied() override { m_Material->SetTexture("_MainTex2", Mask); }
};

}  // namespace zindle::visuals
