/*
 * Converts between HTML colour text and float channels by way of 8-bit values, red first.
 */
#include "platform/engine/rendering/color_utility.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<glm::vec4> ParseHtmlColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  const std::size_t n = text.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  // Starting from 1 leaves alpha opaque when the text has only three channels.
  glm::vec4 out(1.0f);
  for (std::size_t i = 0; i < channels; ++i) {
    int value = 0;
    if (shortForm) {
      const int d = HexDigit(text[i]);
      if (d < 0) return std::nullopt;
      // Repeats the digit, as d * 16 + d: "8" becomes 0x88 = 136 and "F" becomes 255.
      value = d * 17;
    } else {
      const int hi = HexDigit(text[2 * i]);
      const int lo = HexDigit(text[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      value = hi * 16 + lo;
    }
    out[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
  }
  return out;
}

std::uint32_t ToRgba32(const glm::vec4& color) {
  std::uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    float c = color[i];
    c = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;  // not a number reads as 0
    // Each shift moves earlier channels up, so red ends in the top byte: (1, 0.5, 0, 1) gives
    // 0xFF8000FF, 127.5 rounding to 128.
    out = (out << 8) | static_cast<std::uint32_t>(std::lround(c * 255.0f));
  }
  return out;
}

std::string ToHtmlStringRGBA(const glm::vec4& color) {
  // Eight digits and the terminating zero.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(ToRgba32(color)));
  return buf;
}

}  // namespace engine
