/*
 * Appends tags and text to one string that Export hands out as a copy. Begin and end calls are not
 * matched against each other, so the caller has to pair them. The shared builder keeps its content
 * between uses until it is reset or exported with clear.
 */
#include "view/loc/rich_text_builder.h"

#include <algorithm>
#include <cmath>

#include "core/reload/domain_reload_handler.h"

namespace zindle {

namespace {
constexpr std::size_t kCachedCapacity = 40;

// A function-local static is built on first use, so static initialisation order does not matter to
// callers.
RichTextBuilder& Shared() {
  static RichTextBuilder builder = [] {
    std::string buffer;
    buffer.reserve(kCachedCapacity);
    return RichTextBuilder(std::move(buffer));
  }();
  return builder;
}

// A run that stopped half-way through a string must not leak into the next one.
const bool kResetCached =
    DomainReloadHandler::RegisterClearOnReload("RichTextBuilder::CachedBuilder", [] { Shared().Reset(); });

int Channel(float value) {
  // NaN would pass through clamp, and converting it to int is undefined.
  if (std::isnan(value)) return 0;
  const float scaled = std::round(value * 255.0f);
  // Clamped before the cast, because converting a float outside int's range is undefined too.
  return static_cast<int>(std::clamp(scaled, 0.0f, 255.0f));
}
}  // namespace

RichTextBuilder& RichTextBuilder::CachedBuilder() {
  (void)kResetCached;
  return Shared();
}

std::string RichTextBuilder::ToHexRGB(const glm::vec4& color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(6);
  for (float c : {color.r, color.g, color.b}) {
    const int v = Channel(c);
    // High four bits first, then the low four: 0.5 scales to 127.5, rounds to 128 and gives "80".
    out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
  }
  return out;
}

RichTextBuilder& RichTextBuilder::Reset() {
  _stringBuilder.clear();
  return *this;
}
RichTextBuilder& RichTextBuilder::BeginBold() {
  _stringBuilder += "<b>";
  return *this;
}
RichTextBuilder& RichTextBuilder::EndBold() {
  _stringBuilder += "</b>";
  return *this;
}
// The code is given without '#', which is added here.
RichTextBuilder& RichTextBuilder::BeginColor(std::string_view colorHexCode) {
  _stringBuilder += "<color=#";
  _stringBuilder += colorHexCode;
  _stringBuilder += '>';
  return *this;
}
RichTextBuilder& RichTextBuilder::BeginColorRGB(const glm::vec4& color) { return BeginColor(ToHexRGB(color)); }
RichTextBuilder& RichTextBuilder::EndColor() {
  _stringBuilder += "</color>";
  return *this;
}
RichTextBuilder& RichTextBuilder::AddTextSprite(std::string_view spriteName) {
  // The leading space separates the sprite from whatever text comes before it.
  _stringBuilder += " <sprite name=\"";
  _stringBuilder += spriteName;
  _stringBuilder += "\">";
  return *this;
}
RichTextBuilder& RichTextBuilder::AddTextHexColoredSprite(std::string_view spriteName, std::string_view colorHexCode) {
  _stringBuilder += " <sprite name=\"";
  _stringBuilder += spriteName;
  _stringBuilder += "\" color=#";
  _stringBuilder += colorHexCode;
  _stringBuilder += '>';
  return *this;
}
RichTextBuilder& RichTextBuilder::AddTextColoredRGBSprite(std::string_view spriteName, const glm::vec4& color) {
  return AddTextHexColoredSprite(spriteName, ToHexRGB(color));
}
RichTextBuilder& RichTextBuilder::AddText(std::string_view text) {
  _stringBuilder += text;
  return *this;
}

std::string RichTextBuilder::Export(bool clear) {
  // Copied rather than moved out, so the content survives when clear is false.
  std::string out = _stringBuilder;
  if (clear) _stringBuilder.clear();
  return out;
}

}  // namespace zindle
