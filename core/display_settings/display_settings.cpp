/*
 * Applies the frame rate and the render scale and keeps both in the player preferences. Each
 * setter applies its value before saving it; start-up reads the stored values back, sending the
 * frame rate through its setter but only applying the scale. The signal and the scale are statics
 * that outlive any component, so reload handlers clear them.
 */
#include "core/display_settings/display_settings.h"

#include <cmath>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/application.h"
#include "platform/engine/preferences.h"

namespace zindle {

namespace {
// The constant exists for its initializer, which registers the handler during static
// initialization.
const bool kFrameRateReset =
    DomainReloadHandler::RegisterExecuteOnReload("FrameRateSetter::ClearOnReload", [] { FrameRateSetter::ClearOnReload(); });
const bool kRenderScaleReset = DomainReloadHandler::RegisterClearOnReload("DynamicResolution::RenderBufferScale",
                                                                          [] { DynamicResolution::ResetClassState(); });

glm::vec2& BufferScale() {
  static glm::vec2 scale{1.0f, 1.0f};
  return scale;
}
}  // namespace

// ---- FrameRateSetter ----

engine::Signal<int>& FrameRateSetter::OnTargetFpsChanged() {
  static engine::Signal<int> signal;
  return signal;
}

int FrameRateSetter::GetTargetFps() { return engine::Application::targetFrameRate(); }

void FrameRateSetter::SetTargetFps(int value) {
  engine::Application::SetTargetFrameRate(value);
  engine::PlayerPrefs::SetInt(TargetFpsID, value);
  engine::PlayerPrefs::Save();
  // Listeners get the rate read back from the application, after it has been saved.
  OnTargetFpsChanged().Emit(GetTargetFps());
}

void FrameRateSetter::OnRuntimeMethodLoad() {
  const int stored = engine::PlayerPrefs::GetInt(TargetFpsID, -1);
  // The -1 default and a stored 0 both fail the test and give 60.
  SetTargetFps(stored > 0 ? stored : 60);
}

void FrameRateSetter::ClearOnReload() { OnTargetFpsChanged().Clear(); }

// ---- DynamicResolution ----

std::string DynamicResolution::PreferenceKey() { return engine::Application::productName() + DRValueName; }

glm::vec2 DynamicResolution::RenderBufferScale() { return BufferScale(); }

void DynamicResolution::ResetClassState() { BufferScale() = glm::vec2(1.0f, 1.0f); }

float DynamicResolution::DynamicResolutionFactor() const {
  const float stored = engine::PlayerPrefs::GetFloat(PreferenceKey(), 1.0f);
  // A damaged preferences file must not scale the buffers by NaN or infinity.
  return std::isfinite(stored) ? stored : 1.0f;
}

float DynamicResolution::Clamp(float factor) const {
  // NaN fails both comparisons below and would pass through unchanged, so it becomes 1 first; so
  // does infinity.
  if (!std::isfinite(factor)) factor = 1.0f;
  if (factor < FactorLimits.Min) return FactorLimits.Min;
  if (factor > FactorLimits.Max) return FactorLimits.Max;
  return factor;
}

float DynamicResolution::ApplyDynamicResolutionFactor(float factor) {
  const float applied = Clamp(factor);
  BufferScale() = glm::vec2(applied, applied);
  return applied;
}

void DynamicResolution::SetDynamicResolutionFactor(float value) {
  const float applied = ApplyDynamicResolutionFactor(value);
  // Stores the clamped value: with the default limits, 0.1 is kept as 0.25.
  engine::PlayerPrefs::SetFloat(PreferenceKey(), applied);
  // Written at once: a phone app is often ended without a quit, which would lose the choice.
  engine::PlayerPrefs::Save();
}

void DynamicResolution::Start() {
  AGame::RegisterService<DynamicResolution>(this);
  // Leaves the preference untouched, even when clamping changes the factor.
  ApplyDynamicResolutionFactor(DynamicResolutionFactor());
}

}  // namespace zindle
