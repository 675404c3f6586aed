#pragma once
// A toggleable that shows its state on the text of its own object.

#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "view/state/a_toggleable_behaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace zindle {

class ToggleText : public AToggleableBehaviour {
 public:
  void UpdateState() override;

  bool VisibleOnState = true;
  bool VisibleOffState = true;
  bool ChangeColor = false;
  glm::vec4 OnStateColor = kToggleWhite;
  glm::vec4 OffStateColor = kToggleGrey;

 private:
  engine::Ref<engine::Text> _text;
};

}  // namespace zindle
