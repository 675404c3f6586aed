#pragma once
// What one kind of pitch message shows: a title term, a pool of message terms drawn in a shuffled
// order, and the colour of the message text.

#include <string>

#include <glm/vec4.hpp>

#include "gameplay/terms/term_list.h"
#include "platform/engine/object.h"

namespace zindle {

struct GameplayMessagePreset {
  std::string Title;
  engine::Ref<TermList> Messages;
  glm::vec4 MessageColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace zindle
