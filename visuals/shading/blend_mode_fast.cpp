/*
 * Keeps the mode names in two tables indexed by enum value, so one pair of templates turns a mode
 * into its name and a name back into its mode for both families. Apart from that, a switch writes
 * the fast modes' blend factors straight to a material; nothing is cached here.
 */
#include "visuals/shading/blend_mode_fast.h"

#include <array>

#include "platform/engine/log.h"

namespace zindle::visuals {

namespace {

// Position is the enum value: both lookups cast between index and mode, so this order must follow
// the enumerators.
constexpr std::array<std::string_view, 5> kFastNames = {"NoAlpha", "Alpha", "Additive", "Multiply", "Overlay"};
// "Multiply" and "Overlay" stand in both tables, so the caller settles the family by choosing
// ParseFast or ParseLayer.
constexpr std::array<std::string_view, BlendModeFast::kLayerModeCount> kLayerNames = {
    "Darken",     "Multiply",  "ColorBurn",   "LinearBurn", "DarkerColor", "Lighten",   "Screen",
    "ColorDodge", "LinearDodge", "LighterColor", "Overlay", "SoftLight",  "HardLight", "VividLight",
    "LinearLight", "PinLight", "HardMix",     "Difference", "Exclusion",  "Subtract",  "Divide",
    "Hue",        "Saturation", "Color",      "Luminosity"};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <class E, std::size_t N>
std::optional<E> ParseByName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    // The index becomes the mode: "lineardodge" matches layer entry 8, LinearDodge.
    if (SameNameIgnoringCase(names[i], name)) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
  return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)] : std::string_view();
}

}  // namespace

void BlendModeFast::SetBlendMode(engine::Material& material, BlendMode mode) {
  int src = 0;
  int dst = 0;
  switch (mode) {
    case BlendMode::NoAlpha: src = 3; dst = 0; break;
    case BlendMode::Alpha: src = 5; dst = 10; break;
    case BlendMode::Additive: src = 5; dst = 1; break;
    case BlendMode::Multiply: src = 2; dst = 0; break;
    // Overlay lands here too; returning early leaves both earlier factors in place.
    default:
      engine::Log::Error("BLEND MODE NIEJE DEFINOVANY");
      return;
  }
  material.SetInt("MySrcMode", src);
  material.SetInt("MyDstMode", dst);
}

std::string_view BlendModeFast::Name(BlendMode mode) { return NameAt(kFastNames, static_cast<int>(mode)); }
std::string_view BlendModeFast::Name(LayerBlendMode mode) { return NameAt(kLayerNames, static_cast<int>(mode)); }

std::optional<BlendModeFast::BlendMode> BlendModeFast::ParseFast(std::string_view name) {
  return ParseByName<BlendMode>(kFastNames, name);
}

std::optional<BlendModeFast::LayerBlendMode> BlendModeFast::ParseLayer(std::string_view name) {
  return ParseByName<LayerBlendMode>(kLayerNames, name);
}

}  // namespace zindle::visuals
