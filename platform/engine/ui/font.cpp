/*
 * Decodes text strictly as UTF-8, one code point at a time, and looks each one up in the font's
 * ranges. The first malformed sequence or missing character ends the check with false.
 */
#include "platform/engine/ui/font.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// The next code point of the text from `i`, which moves past it; none when the bytes there are not
// well-formed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // The last byte sits at i + extra and must lie inside the text: a three-byte lead at index 4 of
  // a 6-byte text is refused before index 6 is read.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // Smallest value allowed per length, indexed by extra. C0 80 decodes to 0, below 0x80, so it is
  // refused as overlong.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

bool Font::HasCharacters(std::string_view utf8) const {
  std::size_t i = 0;
  // Empty text skips the loop and counts as drawable.
  while (i < utf8.size()) {
    std::optional<char32_t> cp = NextCodePoint(utf8, i);
    if (!cp) return false;
    const bool held = std::any_of(ranges_.begin(), ranges_.end(),
                                  [&](const Range& r) { return *cp >= r.first && *cp <= r.second; });
    if (!held) return false;
  }
  return true;
}

std::shared_ptr<const Font> Font::Latin1() {
  static const std::shared_ptr<const Font> font = std::make_shared<Font>("Latin1", std::vector<Range>{{0x20, 0x7E}, {0xA0, 0xFF}});
  return font;
}

}  // namespace engine
