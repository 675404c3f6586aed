#pragma once
// A rectangular clipping mask of the interface: children are cut to its rect while enabled.
// Nothing is drawn here, so only the flag and the rect it clips to are kept.

#include "platform/engine/component.h"
#include "platform/engine/ui/rect_transform.h"

namespace engine {

class RectMask2D : public Behaviour {
 public:
  RectMask2D() { RectTransform::Ensure(GetGameObject()); }
};

}  // namespace engine
