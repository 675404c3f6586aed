#pragma once
// The material wrappers: each owns one material of its own, made from its shader when the wrapper
// is made, and switches that material's keywords only when they change. The colour-operation
// shaders either keep one keyword per operation or merge them into two groups, BASIC (tint and the
// brightness operations) and ADVANCED (saturation, contrast and hue); the mask/shiny variants add
// MASK and SHINY; the layer-blend wrapper adds one "BLENDMODES_MODE_<NAME>" keyword per layer mode.

#include <optional>
#include <string>
#include <string_view>

#include "visuals/shading/blend_mode_fast.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

class ColorOperationCore {
 public:
  virtual ~ColorOperationCore() = default;
  ColorOperationCore(const ColorOperationCore&) = delete;
  ColorOperationCore& operator=(const ColorOperationCore&) = delete;

  virtual void SetKeys(bool tint, bool brightnessAdd, bool brightnessMultiply, bool saturation, bool contrast,
                       bool hue);
  const MaterialPtr& GetMaterial() const { return m_CurrentMaterial; }

 protected:
  explicit ColorOperationCore(std::string_view shader);
  // Switches the keyword when its cached state differs.
  void SwitchKeyword(const char* keyword, bool enabled, bool& cached);

  bool m_MergeBasicOperations = false;
  bool m_MergeAdvancedOperations = false;
  bool m_TintEnabled = false, m_BrightnessMultiplyEnabled = false, m_BrightnessAddEnabled = false;
  bool m_SaturationEnabled = false, m_ContrastEnabled = false, m_HueEnabled = false;
  bool m_BasicOperation = false, m_AdvancedOperation = false;
  MaterialPtr m_CurrentMaterial;
};

class ColorOperationMergeAdvancedBasic : public ColorOperationCore {
 protected:
  explicit ColorOperationMergeAdvancedBasic(std::string_view shader);
};

class MaskShiny : public ColorOperationCore {
 public:
  void SetShiny(bool enabled) { SwitchKeyword("SHINY", enabled, m_ShinyEnabled); }
  void SetMask(bool enabled) { SwitchKeyword("MASK", enabled, m_MaskEnabled); }

 protected:
  explicit MaskShiny(std::string_view shader) : ColorOperationCore(shader) {}
  bool m_ShinyEnabled = false;
  bool m_MaskEnabled = false;
};

class MaskShinyMergeAdvancedBasic : public MaskShiny {
 protected:
  explicit MaskShinyMergeAdvancedBasic(std::string_view shader);
};

class NoAlphaAddColorOperation : public ColorOperationCore {
 public:
  NoAlphaAddColorOperation() : ColorOperationCore(SharedMaterial::SHADER_NO_ALPHA_ADD_COLOR_OPERATION) {}
  // Writes the mode's blend factors when it is not the one written last.
  void SetBlendMode(BlendModeFast::BlendMode mode);

 private:
  std::optional<BlendModeFast::BlendMode> m_BlendMode;
};

class MultiplyColorOperation : public ColorOperationCore {
 public:
  MultiplyColorOperation() : ColorOperationCore(SharedMaterial::SHADER_MUTIPLY_COLOR_OPERATION) {}
};

class OverlayColorOperation : public ColorOperationCore {
 public:
  OverlayColorOperation() : ColorOperationCore(SharedMaterial::SHADER_OVERLAY_COLOR_OPERATION) {}
};

class NoAlphaAddColorOperationShiny : public MaskShiny {
 public:
  NoAlphaAddColorOperationShiny() : MaskShiny(SharedMaterial::SHADER_NO_ALPHA_ADD_COLOR_OPERATION_MASK_SHINY) {}
  void SetBlendMode(BlendModeFast::BlendMode mode);

 private:
  std::optional<BlendModeFast::BlendMode> m_BlendMode;
};

class MultiplyColorOperationShiny : public MaskShinyMergeAdvancedBasic {
 public:
  MultiplyColorOperationShiny() : MaskShinyMergeAdvancedBasic(SharedMaterial::SHADER_MUTIPLY_COLOR_OPERATION_MASK_SHINY) {}
};

class OverlayColorOperationShiny : public MaskShinyMergeAdvancedBasic {
 public:
  OverlayColorOperationShiny() : MaskShinyMergeAdvancedBasic(SharedMaterial::SHADER_OVERLAY_COLOR_OPERATION_MASK_SHINY) {}
};

class PhotoshopBlendMode : public ColorOperationMergeAdvancedBasic {
 public:
  static constexpr std::string_view modeKeywordPrefix = "BLENDMODES_MODE_";

  PhotoshopBlendMode() : ColorOperationMergeAdvancedBasic(SharedMaterial::PHOTOSHOP_BLENDMODE) {}
  // Turns the previous mode's keyword off and this one's on, on the same material.
  void SetBlendMode(BlendModeFast::LayerBlendMode mode);
  void SetMask(bool enabled) { SwitchKeyword("MASK", enabled, m_MaskEnabled); }
  // "BLENDMODES_MODE_" and the member's name in upper case.
  static const std::string& ToShaderKeyword(BlendModeFast::LayerBlendMode mode);

 private:
  std::string m_LastShaderKey;
  std::optional<BlendModeFast::LayerBlendMode> m_BlendMode;
  bool m_MaskEnabled = false;
};

}  // namespace zindle::visuals
