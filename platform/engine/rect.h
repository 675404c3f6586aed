#pragma once
// A rectangle by its bottom-left corner and size: screen pixels, or fractions of the screen or of a
// texture, as its user says.

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
