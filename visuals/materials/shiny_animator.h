#pragma once
// A highlight sweep across the dynamic material of its object: while the timing runs, the dynamic
// material's core has its shiny flag on (so it draws with a shiny variant) and the sweep position
// and colour move with the progress; while it waits or has completed (with Optimalization) the
// flag goes off and the look drops back to its plain material. The light settings are re-sent
// whenever the renderer adapter's change key changes (new material, sprite, colour or kind).
//
// The highlight texture is one of four built-in ones or the designer's own (CUSTOM), remembered
// when a built-in one is chosen again.

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/object.h"
#include "platform/engine/rendering/material.h"
#include "platform/tween/gradient.h"
#include "visuals/materials/dynamic_material.h"
#include "visuals/timing/time_animator_engine.h"

namespace zindle::visuals {

struct ShinySettings {
  float LightSize = 0.25f;
  float LightOnly = 0.0f;
  float LightBump = 0.18f;
  float Intensity = 1.0f;
};

enum class ShinyType { CLASSIC = 0, LEFT = 1, TOP = 2, CENTER = 3, CUSTOM = 4 };

// The four built-in highlight textures, loaded from the resources on first use with repeat wrapping.
// Textures are named by their asset id.
class ShinyShared {
 public:
  static std::string GetTexture(ShinyType type);
  // True for a live texture that is one of the four.
  static bool IsInDatabase(const std::string& texture);
};

// Writes the highlight properties into the material it was last given (nothing without one).
class ShinyWrapper {
 public:
  static constexpr const char* LITESIZE = "_LightSize";
  static constexpr const char* INTENSITY = "_Intensity";
  static constexpr const char* ONLYLIGHT = "_OnlyLight";
  static constexpr const char* LIGHTBUMP = "_LightBump";
  static constexpr const char* DISTORTION = "_Distortion";
  static constexpr const char* COLORSHINY = "_ColorShiny";
  static constexpr const char* TEXCOORD_ATLAS = "_TexcoordAtlas";

  void SetSettings(engine::Material* material, float lightSize, float intensity, float onlyLight, float lightBump,
                   const glm::vec4& color, const glm::vec4& texCoords);
  void SetColorShiny(const glm::vec4& color);
  void SetDistortion(float distortion);
  void SetTexture(const std::string& texture);

 private:
  engine::Ref<engine::Material> m_Material;
};

class ShinyAnimator : public TimeAnimatorEngine {
 public:
  // The original's `_ShinyType`.
  ShinyType ShinyType_ = ShinyType::CLASSIC;
  std::string ShinyTexture;
  glm::vec2 ShinyMove{1.18f, 0.0f};
  engine::Gradient ShinyColor;
  ShinySettings Settings;
  std::string CustomTexture;

  void Init();
  void SetAllValues();

  void Awake() override { Init(); }
  void OnEnable() override;
  void UpdateProgress(float progressValue, bool turnOff) override;

 private:
  engine::Ref<DynamicMaterial> m_DynamicMaterial;
  std::optional<ShinyWrapper> m_ShinyWrapper;
  std::optional<RendererChangeKey> m_LastCodeWraper;
};

}  // namespace zindle::visuals
