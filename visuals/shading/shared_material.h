#pragma once
// The process-wide preset materials of the dynamic looks, loaded by path on first use and shared by
// every look that needs no values of its own, and the names of the shaders the looks with values
// of their own are made from. A preset is never written by a look: it is shared (see
// DynamicShaderCore). It lives in the framework's context, so the context's reset (the player's teardown) drops it
// and the next run loads it again.

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine/rendering/material.h"
#include "visuals/shading/blend_mode_fast.h"

namespace zindle::visuals {

using MaterialPtr = std::shared_ptr<engine::Material>;

class SharedMaterial {
 public:
  static SharedMaterial& Instance();
  // Drops the instance; the next Instance() loads the presets again.
  static void Reset();

  MaterialPtr NO_ALPHA, ALPHA, ADDITIVE, MULTIPLY, OVERLAY;
  MaterialPtr NO_ALPHA_TINT, ALPHA_TINT, ADDITIVE_TINT, MULTIPLY_TINT, OVERLAY_TINT;
  MaterialPtr NO_ALPHA_TINT_MASK, ALPHA_TINT_MASK, ADDITIVE_TINT_MASK, MULTIPLY_TINT_MASK, OVERLAY_TINT_MASK;

  static constexpr std::string_view SHADER_NO_ALPHA_ADD_COLOR_OPERATION = "DynamicMaterial/ColorOperation/NoAlphaAdditive";
  static constexpr std::string_view SHADER_MUTIPLY_COLOR_OPERATION = "DynamicMaterial/ColorOperation/Multiply";
  static constexpr std::string_view SHADER_OVERLAY_COLOR_OPERATION = "DynamicMaterial/ColorOperation/Overlay";
  static constexpr std::string_view SHADER_NO_ALPHA_ADD_COLOR_OPERATION_MASK_SHINY =
      "DynamicMaterial/ColorOperation/MaskShiny/NoAlphaAdditive";
  static constexpr std::string_view SHADER_MUTIPLY_COLOR_OPERATION_MASK_SHINY =
      "DynamicMaterial/ColorOperation/MaskShiny/Multiply";
  static constexpr std::string_view SHADER_OVERLAY_COLOR_OPERATION_MASK_SHINY =
      "DynamicMaterial/ColorOperation/MaskShiny/Overlay";
  static constexpr std::string_view PHOTOSHOP_BLENDMODE = "DynamicMaterial/PhotoshopBlendModes";

  // What the assets must provide: the presets' paths, in the order of the fields above, and the
  // shaders the looks of their own are made from.
  static constexpr std::array<std::string_view, 15> kPresetPaths = {
      "Materials/Default/NoAlpha",     "Materials/Default/Alpha",     "Materials/Default/Additive",
      "Materials/Default/Multiply",    "Materials/Default/Overlay",   "Materials/Tint/NoAlphaTint",
      "Materials/Tint/AlphaTint",      "Materials/Tint/AdditiveTint", "Materials/Tint/MultiplyTint",
      "Materials/Tint/OverlayTint",    "Materials/Tint/Mask/NoAlphaMask", "Materials/Tint/Mask/AlphaMask",
      "Materials/Tint/Mask/AdditiveMask", "Materials/Tint/Mask/MultiplyMask", "Materials/Tint/Mask/OverlayMask"};
  static constexpr std::array<std::string_view, 7> kShaderNames = {
      SHADER_NO_ALPHA_ADD_COLOR_OPERATION, SHADER_MUTIPLY_COLOR_OPERATION, SHADER_OVERLAY_COLOR_OPERATION,
      SHADER_NO_ALPHA_ADD_COLOR_OPERATION_MASK_SHINY, SHADER_MUTIPLY_COLOR_OPERATION_MASK_SHINY,
      SHADER_OVERLAY_COLOR_OPERATION_MASK_SHINY, PHOTOSHOP_BLENDMODE};

  // The preset of each family for the mode; Alpha and any unknown mode give the alpha preset.
  const MaterialPtr& GetFast(BlendModeFast::BlendMode mode) const;
  const MaterialPtr& GetTint(BlendModeFast::BlendMode mode) const;
  const MaterialPtr& GetMaskTint(BlendModeFast::BlendMode mode) const;

  // Whether the material is one of the presets (and so must not take per-look values).
  bool IsPreset(const engine::Material* material) const;

 private:
  SharedMaterial();
};

}  // namespace zindle::visuals
