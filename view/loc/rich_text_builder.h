#pragma once
// Builds rich-text strings for the text renderer: bold, colour, inline sprites. Every operation
// but Export returns the builder for chaining.
//
// Colours given as values are written as six upper-case hexadecimal digits, red, green, blue, each
// channel rounded from channel x 255 and kept within 0..255 (alpha dropped; a channel that is not
// a number counts as 0).

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace zindle {

class RichTextBuilder {
 public:
  explicit RichTextBuilder(std::string stringBuilder = {}) : _stringBuilder(std::move(stringBuilder)) {}

  // One shared builder for short strings made one at a time on the main thread: Reset() first,
  // Export(true) last.
  static RichTextBuilder& CachedBuilder();

  RichTextBuilder& Reset();
  RichTextBuilder& BeginBold();
  RichTextBuilder& EndBold();
  RichTextBuilder& BeginColor(std::string_view colorHexCode);
  RichTextBuilder& BeginColorRGB(const glm::vec4& color);
  RichTextBuilder& EndColor();
  RichTextBuilder& AddTextSprite(std::string_view spriteName);
  RichTextBuilder& AddTextHexColoredSprite(std::string_view spriteName, std::string_view colorHexCode);
  RichTextBuilder& AddTextColoredRGBSprite(std::string_view spriteName, const glm::vec4& color);
  RichTextBuilder& AddText(std::string_view text);
  // The text so far; emptied when clear.
  std::string Export(bool clear);

  static std::string ToHexRGB(const glm::vec4& color);

 private:
  std::string _stringBuilder;
};

}  // namespace zindle
