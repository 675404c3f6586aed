/*
 * Setters for two kinds of image graphic, each storing a value and marking the graphic dirty only
 * when the value differs from the stored one. A new sprite marks everything dirty, a new texture
 * only the material, and the shape settings only the vertices.
 */
#include "platform/engine/ui/image.h"
#include "platform/engine/rect.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void Image::SetSprite(std::string sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetAllDirty();
}

void Image::SetType(Type type) {
  if (type == type_) return;
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  // Each method counts its origin from its own first edge.
  fillOrigin_ = 0;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  // NaN passes through std::clamp and equals nothing, so without this test it would be stored and
  // mark the vertices dirty on every call. An amount of 1.7 is stored as 1.
  const float clamped = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (clamped == fillAmount_) return;
  fillAmount_ = clamped;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  if (origin == fillOrigin_) return;
  fillOrigin_ = origin;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  if (clockwise == fillClockwise_) return;
  fillClockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  if (preserve == preserveAspect_) return;
  preserveAspect_ = preserve;
  SetVerticesDirty();
}

void RawImage::SetTexture(std::string texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetMaterialDirty();
}

void RawImage::SetUVRect(const Rect& rect) {
  if (rect == uvRect_) return;
  uvRect_ = rect;
  SetVerticesDirty();
}

}  // namespace engine
