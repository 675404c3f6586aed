/*
 * Turns hexadecimal colour text into four floats, checking the length before any pair is read.
 */
#include "core/util/color_helper.h"

#include <stdexcept>
#include <string>

namespace zindle {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Needs s[at + 1] to exist, which the caller's length checks ensure. "80" gives 8 * 16 + 0 = 128,
// about 0.502.
float Channel(const std::string& s, std::size_t at) {
  const int high = HexDigit(s[at]);
  const int low = HexDigit(s[at + 1]);
  if (high < 0 || low < 0) {
    throw std::invalid_argument("[ColorHelper] ConvertStringToColor() - \"" + s.substr(at, 2) +
                                "\" is not a hexadecimal byte");
  }
  return static_cast<float>(high * 16 + low) * (1.0f / 255.0f);
}

}  // namespace

glm::vec4 ColorHelper::ConvertStringToColor(std::string_view hex) {
  std::string s;
  s.reserve(hex.size());
  for (char c : hex) {
    if (c != '#') s.push_back(c);
  }
  if (s.size() < 6) {
    throw std::invalid_argument("[ColorHelper] ConvertStringToColor() - \"" + std::string(hex) +
                                "\" has fewer than six hexadecimal digits");
  }
  // Seven characters, or more than eight, also give alpha 1, and the surplus is ignored.
  const float a = s.size() == 8 ? Channel(s, 6) : 1.0f;
  return {Channel(s, 0), Channel(s, 2), Channel(s, 4), a};
}

}  // namespace zindle
