/*
 * Links one controller to one text through the show and hide calls of the view. _listening records
 * whether the signal is connected and _refreshing whether the routine runs, so a repeated call
 * does not connect or start twice. Subclasses change the look through the OnTimer methods and the
 * time written through DoTimeUpdate.
 */
#pragma once
// Shows the remaining time of a timer controller in a text and applies a preset per state. The
// text is refreshed on real time, so it counts on while the game's time scale is 0.

#include <memory>
#include <string>

#include "economy/timers/timer_controller.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/text.h"
#include "view/state/a_state_preset.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class TimerView : public AViewBehaviour {
 public:
  enum class TimerDisplayFormat : int { Full = 0, RelevantValues = 1, HighestTwo = 2, HighestOne = 3, Digital = 4 };

  engine::Ref<engine::Text> TimeText;
  TimerDisplayFormat DisplayFormat = TimerDisplayFormat::HighestTwo;
  std::string OptionalDivider;
  // Seconds between two updates, not a rate: 0.25 gives about four a second.
  float UpdateFrequency = 0.25f;
  std::shared_ptr<AStatePreset> IdleStatePreset;
  std::shared_ptr<AStatePreset> RunningStatePreset;
  std::shared_ptr<AStatePreset> PausedStatePreset;
  std::shared_ptr<AStatePreset> ExpiredStatePreset;

  BaseTimerController* GetBaseTimerController() const { return _controller.Get(); }
  void SetBaseTimerController(BaseTimerController* controller);

  void UpdateTime(TimeSpan span);
  void UpdateState(TimerState state);
  bool IsRefreshing() const { return _refreshing; }

 protected:
  void OnShow() override;
  void OnHide() override;
  void OnDisable() override;
  void OnDestroy() override;
  // An override replaces the preset unless it calls this version. An unset preset changes nothing.
  virtual void OnTimerIdle() { Apply(IdleStatePreset); }
  virtual void OnTimerRunning() { Apply(RunningStatePreset); }
  virtual void OnTimerPaused() { Apply(PausedStatePreset); }
  virtual void OnTimerExpired() { Apply(ExpiredStatePreset); }
  virtual void DoTimeUpdate();

 private:
  static void Apply(const std::shared_ptr<AStatePreset>& preset) {
    if (preset) preset->Apply();
  }
  void Listen(BaseTimerController* controller);
  void StopListening(BaseTimerController* controller);
  void StartRefresh();
  void StopRefresh();
  engine::Routine Refresh();

  // Reads null once the controller is destroyed; StopListening then only clears its flag.
  engine::Ref<BaseTimerController> _controller;
  bool _listening = false;
  bool _refreshing = false;
  engine::Coroutine _routine;
};

}  // namespace zindle
