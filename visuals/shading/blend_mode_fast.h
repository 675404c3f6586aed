#pragma once
// The two families of blend modes a dynamic look can use: five fast modes (drawn with plain blend
// factors) and twenty-five layer modes (drawn by the layer-blend shader, one keyword each), with
// their names for the colour code and the fast modes' blend factors.

#include <optional>
#include <string_view>

#include "platform/engine/rendering/material.h"

namespace zindle::visuals {

struct BlendModeFast {
  enum class BlendMode { NoAlpha = 0, Alpha = 1, Additive = 2, Multiply = 3, Overlay = 4 };
  // The layer modes (the original names them `_BlendMode`, a name C++ keeps for itself).
  enum class LayerBlendMode {
    Darken = 0, Multiply, ColorBurn, LinearBurn, DarkerColor, Lighten, Screen, ColorDodge, LinearDodge,
    LighterColor, Overlay, SoftLight, HardLight, VividLight, LinearLight, PinLight, HardMix, Difference,
    Exclusion, Subtract, Divide, Hue, Saturation, Color, Luminosity
  };
  static constexpr int kLayerModeCount = 25;

  // Writes "MySrcMode" and "MyDstMode" in the engine's blend-factor numbering; a mode without
  // factors (anything but NoAlpha, Alpha, Additive and Multiply) is logged and writes nothing.
  static void SetBlendMode(engine::Material& material, BlendMode mode);

  // The member's name ("Alpha", "LinearDodge"); "" for a value outside the enumeration.
  static std::string_view Name(BlendMode mode);
  static std::string_view Name(LayerBlendMode mode);
  // By member name, ignoring ASCII case; names only, never numbers.
  static std::optional<BlendMode> ParseFast(std::string_view name);
  static std::optional<LayerBlendMode> ParseLayer(std::string_view name);
};

}  // namespace zindle::visuals
