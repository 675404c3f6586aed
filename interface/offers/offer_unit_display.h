#pragma once
// A small offer badge: an image and the discount as "-{0}%".

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

class SpecialOfferUnitDisplay : public ParentViewBehaviour {
 public:
  engine::Ref<engine::Image> UnitImage;
  engine::Ref<engine::Text> DiscountPercentageDisplay;

  // The sprite is an asset id (empty: none).
  void Display(const std::string& sprite, int percentDiscount);
};

}  // namespace zindle
