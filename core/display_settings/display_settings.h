#pragma once
// Two player settings for slower phones: the target frame rate (60 or 30, kept under "TargetFPS")
// and the render scale (the factor of the cameras' render buffers, kept under the product name
// followed by "_dynamicResolution").

#include <string>

#include <glm/vec2.hpp>

#include "core/util/math_helper.h"
#include "platform/engine/component.h"
#include "platform/signals/signal.h"

namespace zindle {

class FrameRateSetter {
 public:
  static constexpr const char* TargetFpsID = "TargetFPS";

  // Raised with the frame rate in force after every change.
  static engine::Signal<int>& OnTargetFpsChanged();

  static int GetTargetFps();
  // Applies the rate, stores it and writes the preferences at once, then announces it.
  static void SetTargetFps(int value);
  // The start-up step, once per run after the first scene has loaded: the stored rate when above
  // 0, else 60 (which is then stored).
  static void OnRuntimeMethodLoad();
  // Run by the reload reset: drops every listener.
  static void ClearOnReload();
};

// Scene component owning the render scale; registers itself as the DynamicResolution service
// before its first frame and then applies the stored factor. It never unregisters: a destroyed one
// reads as missing.
class DynamicResolution : public engine::Behaviour {
 public:
  static constexpr const char* DRValueName = "_dynamicResolution";

  MinMaxPair FactorLimits{0.25f, 1.0f};

  // The stored factor; 1 when none (or no usable number) is stored.
  float DynamicResolutionFactor() const;
  // Applies the factor and stores it as applied (within FactorLimits).
  void SetDynamicResolutionFactor(float value);
  // Scales the render buffers by the factor within FactorLimits, without storing it; answers the
  // factor applied.
  float ApplyDynamicResolutionFactor(float factor);

  // The preference key: the product name followed by DRValueName.
  static std::string PreferenceKey();
  // The scale of the render buffers in width and height, as last applied (1, 1 at start). Nothing
  // renders headless; this is what a renderer would read.
  static glm::vec2 RenderBufferScale();
  static void ResetClassState();

  void Start() override;

 private:
  float Clamp(float factor) const;
};

}  // namespace zindle
