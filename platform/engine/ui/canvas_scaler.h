#pragma once
// The engine's interface scaler: sets the scale factor of the canvas on its object each frame.
// ConstantPixelSize hands over its own scaleFactor; ScaleWithScreenSize fits a reference resolution
// to the screen, blending (in log space) between matching its width (0) and its height (1).

#include <glm/vec2.hpp>

#include "platform/engine/component.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }
  const glm::vec2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const glm::vec2& resolution) { referenceResolution_ = resolution; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }

  // The factor the canvas gets for the current screen.
  float CurrentScaleFactor() const;

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();

  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  glm::vec2 referenceResolution_{800.0f, 600.0f};
  float match_ = 0.0f;
};

}  // namespace engine
