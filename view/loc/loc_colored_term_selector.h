#pragma once
// A localisation term with the text and outline colours its readers may apply.

#include <glm/vec4.hpp>

#include "view/loc/loc_term_selector.h"

namespace zindle {

// Readers apply Color only with UseColor and SecondaryColor (the outline) only with
// UseSecondaryColor.
struct LocColoredTermSelector : LocTermSelector {
  LocColoredTermSelector() = default;
  LocColoredTermSelector(bool useColor, glm::vec4 color, bool useSecondaryColor, glm::vec4 secondaryColor)
      : UseColor(useColor), Color(color), UseSecondaryColor(useSecondaryColor), SecondaryColor(secondaryColor) {}

  bool UseColor = false;
  glm::vec4 Color{0.0f};
  bool UseSecondaryColor = false;
  glm::vec4 SecondaryColor{0.0f};
};

}  // namespace zindle
