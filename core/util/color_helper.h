#pragma once
// Colours written as hexadecimal text in editor data ("325800FF", "#FF8800").

#include <string_view>

#include <glm/vec4.hpp>

namespace zindle {

class ColorHelper {
 public:
  // Every "#" is removed; the pairs at 0, 2 and 4 are red, green and blue; the pair at 6 is alpha
  // when exactly eight characters remain, else alpha is 1. Each byte b becomes b / 255.
  // Throws std::invalid_argument for fewer than six characters or a pair that is not hexadecimal.
  static glm::vec4 ConvertStringToColor(std::string_view hex);
};

}  // namespace zindle
