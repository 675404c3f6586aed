#pragma once
// A decoration that leans towards the pointer while its view is shown. Each frame the pointer is
// mapped into the parent rectangle (through cam; none for an overlay canvas) as p; the lean
// target is p * (k * MaxLerpParam) with k = clamp01(1 - |p|^2 / MaxDistanceSq), so a pointer
// MaxDistanceSq (squared) or further from the parent's origin pulls towards the origin; the
// anchored position covers DelayLerp of the way to the target every frame (the approach speed
// follows the frame rate).

#include "platform/engine/rendering/camera.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class LerpTowardsCursor : public AViewBehaviour {
 public:
  // ---- editor data ----
  float MaxDistanceSq = 300000.0f;
  float MaxLerpParam = 0.5f;
  float DelayLerp = 0.3f;
  engine::Ref<engine::Camera> cam;

  void Update() override;
};

}  // namespace zindle
