#pragma once
// The fill image of a plain or animated bar.

#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Image;
}  // namespace engine

namespace zindle {

class BasicProgressBarView : public engine::Behaviour {
 public:
  void SetFill(float fill);
  void SetFillColor(const glm::vec4& color);

  engine::Ref<engine::Image> FillImage;
};

}  // namespace zindle
