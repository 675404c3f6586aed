#pragma once
// A bar drawn with up to three filled images. The main fill is the value; on growth the delta fill
// jumps to the new value and the main fill catches up, on shrink the main fill drops at once and
// the negative-delta fill drains the lost part. The animation waits TweenDelay, then runs
// TweenDuration seconds of scaled time with an out-cubic ease.
//
// CurrentFill is the value the bar shows right now (it follows the animation step by step); every
// write of it is announced on SignalCurrentFloatChanged, equal values included.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/image.h"
#include "platform/signals/signal.h"

namespace zindle {

class ProgressBarController : public engine::Behaviour {
 public:
  // ---- editor data ----
  // Required; the two others are optional.
  engine::Ref<engine::Image> MainFill;
  engine::Ref<engine::Image> DeltaFill;
  engine::Ref<engine::Image> NegativeDeltaFill;
  float TweenDuration = 0.5f;
  float TweenDelay = 1.0f;

  engine::Signal<float> SignalCurrentFloatChanged;

  float CurrentFill() const { return _currentFill; }
  void SetCurrentFill(float value);

  // Takes the main fill's editor amount as the starting value.
  void Awake() override;

  // Every set image shows the fill at once; running animations are dropped.
  void SetFillAmountImmediately(float fill);
  // Animates from CurrentFill to fill (see the top of this file).
  void SetFillAmountAnimate(float fill);
  // Drops, where they stand, the animations of the three images.
  void KillAllTweens();

 private:
  float _currentFill = 0.0f;
};

}  // namespace zindle
