#pragma once
// Shrink and lift listed items to make room for a bottom strip on an interface canvas scaled by
// the engine's interface scaler. With r = (H - strip) / H (H the screen height when it woke), each
// item gets scale (r, r, its z) and a lift that, on screens taller than the threshold, is
// CanvasScalerAdvanced: r x strip / 2;   CanvasScalerShiftY: 480 / H x strip / 2;
// and strip / 2 on shorter screens. Nothing without the interface scaler on the same object.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_scaler.h"

namespace zindle::visuals {

class CanvasScalerAdvanced : public engine::Behaviour {
 public:
  static constexpr int kTallScreen = 800;

  float _ShiftYBottom = 0.0f;
  std::vector<engine::Ref<engine::GameObject>> _ScrollItems;
  engine::Ref<engine::CanvasScaler> _CanvasScaler;
  int m_Height = 0;

  void Awake() override;
  virtual void Refresh();

 protected:
  // The scale factor, or nothing to do (no scaler, no height).
  bool Factor(float& r) const;
  void Place(float r, float lift);
};

class CanvasScalerShiftY : public CanvasScalerAdvanced {
 public:
  static constexpr int kTallScreen = 480;

  float _ScaleFactor = 0.0f;

  void Refresh() override;
};

}  // namespace zindle::visuals
