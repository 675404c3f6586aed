#pragma once
// Images: a sprite (Image) or a texture (RawImage) drawn over the rectangle, tinted by the colour.
// Sprites and textures are named by their asset id; an empty id is none (a plain tinted rectangle).

#include <string>

#include "platform/engine/rect.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite);
  Type type() const { return type_; }
  void SetType(Type type);
  // The fill shows only for a Filled image; the amount is kept whatever the type.
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  // Kept within 0 to 1 (a value that is not a number reads as 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Where the fill starts; its meaning depends on the method (an edge, or a corner for radial).
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin);
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

class RawImage : public Graphic {
 public:
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string texture);
  // The part of the texture shown, in texture coordinates.
  const Rect& uvRect() const { return uvRect_; }
  void SetUVRect(const Rect& rect);

 private:
  std::string texture_;
  Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
