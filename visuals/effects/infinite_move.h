#pragma once
// An endlessly scrolling texture (shader "qr/anim/InfiniteMove2"), optionally masked. Each axis
// may wrap: a zone (limit, restart) sends the offset back to restart once it passes the limit in
// the direction of its speed; a zone whose two values are equal, or a speed of 0, never wraps.

#include <string>

#include <glm/vec2.hpp>

#include "visuals/effects/material_effect.h"

namespace zindle::visuals {

class InfiniteMove : public MaterialEffect {
 public:
  std::string Mask;
  float OffsetXSpeed = 0, OffsetYSpeed = 0;
  float OffsetX = 0, OffsetY = 0;
  float ScaleX = 1, ScaleY = 1;
  float Brightness = 1;
  glm::vec2 ZoneY{0, 0};
  glm::vec2 ZoneX{0, 0};
  bool BlendModeAdd = false;

  void Refresh() override;
  void OnUpdate() override;

 protected:
  std::string_view ShaderName() const override { return "qr/anim/InfiniteMove2"; }
};

}  // namespace zindle::visuals
