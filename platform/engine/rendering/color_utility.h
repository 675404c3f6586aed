#pragma once
// Colours as text: HTML colours in, upper-case RRGGBBAA out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hexadecimal, either case; alpha 1 when not given);
// nothing for anything else.
std::optional<glm::vec4> ParseHtmlColor(std::string_view text);
// 0xRRGGBBAA: each channel clamped to 0..1, times 255, rounded half away from zero.
std::uint32_t ToRgba32(const glm::vec4& color);
// Eight upper-case hexadecimal digits RRGGBBAA, no "#".
std::string ToHtmlStringRGBA(const glm::vec4& color);

}  // namespace engine
