#pragma once
// The base of the framework's animators: one TimeControler driven from the update list on
// unscaled time, whose progress reaches the subclass through UpdateProgress(progress, turnOff).
// turnOff tells the animator to switch its effect off: with Optimalization, whenever the timing
// waits (first wait, pauses, stopped) or has completed; and always when the component is disabled.
//
// Enabling runs the play mode, then UpdateProgress(0, false), then the registration.

#include "visuals/framework/update_in_editor_core.h"
#include "visuals/timing/i_reset_timers.h"
#include "visuals/timing/time_controler.h"

namespace zindle::visuals {

class TimeAnimatorEngine : public UpdateInEditorCore, public IResetTimers {
 public:
  TimeControler GlobalTimeSettings;
  bool Optimalization = true;
  float m_ProgressValue = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // Advances the timing one frame and hands the progress on; answers turnOff.
  bool UpdateAdvancedTiming();
  // A plain restart of the timing, without randomness.
  void ResetAnimation();
  // While active and enabled: the enable path again, then a plain restart.
  void ResetTimers() override;
  bool isActiveAndEnabled() const override { return IsActiveAndEnabled(); }
  // ResetTimers on every active IResetTimers of this object's whole hierarchy.
  void ResetAllTimers();

  virtual void UpdateProgress(float progressValue, bool turnOff) {
    (void)progressValue;
    (void)turnOff;
  }
};

}  // namespace zindle::visuals
