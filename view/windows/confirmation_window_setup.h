#pragma once
// The editor-made asset that sets a confirmation window's texts, icon, colours and button layout.

#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "view/loc/loc_colored_term_selector.h"

namespace zindle {

// One confirmation's texts, icon, colours and button layout.
class ConfirmationWindowSetup : public engine::ScriptableObject {
 public:
  enum class Position : int { Left = 0, Right = 1 };

  ConfirmationWindowSetup();

  LocColoredTermSelector TitleTerm;
  // A sprite id; empty is none.
  std::string IconSprite;
  LocColoredTermSelector MainTextTerm;
  Position YesButtonPosition = Position::Right;
  bool YesEnabled = true;
  LocColoredTermSelector YesTerm;
  glm::vec4 YesButtonColor{1.0f};
  bool NoEnabled = true;
  LocColoredTermSelector NoTerm;
  glm::vec4 NoButtonColor{1.0f};
  // The side the back key answers as.
  Position BackPressCall = Position::Left;
};

}  // namespace zindle
