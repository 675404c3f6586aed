#pragma once
// A font as far as the game asks about it: which characters it can draw. A font lists the ranges
// of code points it holds; the built-in font (a text label without a font of its own) draws every
// character.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Font {
 public:
  using Range = std::pair<char32_t, char32_t>;  // first and last code point, both included

  Font(std::string name, std::vector<Range> ranges) : name_(std::move(name)), ranges_(std::move(ranges)) {}

  const std::string& name() const { return name_; }
  // Whether every character of the UTF-8 text is in the font; text that is not valid UTF-8 is not.
  bool HasCharacters(std::string_view utf8) const;

  // Basic Latin and Latin-1 only: no "€", "₹" or "₽".
  static std::shared_ptr<const Font> Latin1();

 private:
  std::string name_;
  std::vector<Range> ranges_;
};

}  // namespace engine
