#pragma once
// A toggleable that shows its state on the image of its own object.

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace engine {
class Image;
}  // namespace engine

namespace zindle {

// The image on its own object: shown or not per state; sprite and colour change only while shown.
class ToggleImage : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  bool VisibleOnState = true;
  bool VisibleOffState = true;
  bool ChangeSprite = false;
  std::string OnSprite;
  std::string OffSprite;
  bool ChangeColor = false;
  glm::vec4 OnStateColor = kToggleWhite;
  glm::vec4 OffStateColor = kToggleGrey;

 private:
  engine::Ref<engine::Image> _image;
};

}  // namespace zindle
