#pragma once
// Window animations made of tween animation assets: the presets controller animates a window's
// content, background and foreground with the lists of an open preset (and optionally a close
// preset), and two tween segments plug tween assets into the segment controller.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "view/windows/animation/a_window_animation_controller.h"
#include "view/windows/animation/a_window_animation_segment.h"
#include "view/windows/animation/tween_animations.h"
#include "view/windows/animation/window_animation_state.h"

namespace zindle {

using TweenAnimationList = std::vector<engine::Ref<ATweenAnimation>>;

// The animations of each of the three parts of a window.
class TweenWindowAnimationPreset : public engine::ScriptableObject {
 public:
  TweenAnimationList Content;
  TweenAnimationList Background;
  TweenAnimationList Foreground;
};

class WindowAnimationPresetsController : public AWindowAnimationController {
 public:
  int OpenAnimationFramesDelay = 2;
  WindowAnimationCallback CloseFinishedCallback;
  WindowAnimationCallback OpenFinishedCallback;
  // The three parts; each may be absent.
  engine::Ref<engine::GameObject> Content;
  engine::Ref<engine::GameObject> Background;
  engine::Ref<engine::GameObject> Foreground;
  engine::Ref<TweenWindowAnimationPreset> OpenAnimationPreset;
  // Play the open preset backward to open (and forward to close without a close preset).
  bool FlipOpenAnimation = false;
  engine::Ref<TweenWindowAnimationPreset> CloseAnimationPreset;
  bool FlipCloseAnimation = false;
  // Multiplies every duration and start delay of the preset animations (not their reverse delays).
  float TimeScale = 1.0f;

  WindowAnimationState GetWindowAnimationState() const { return _windowAnimationState; }
  void SetWindowAnimationState(WindowAnimationState state) { _windowAnimationState = state; }

  bool IsOpened() const override { return _windowAnimationState == WindowAnimationState::Opened; }
  bool IsAnimating() const override { return IsAnimatingState(_windowAnimationState); }
  void SetToOpenedState() override;
  // The close preset's closed look first, then the open preset's, so where both move the same
  // property the open preset wins.
  void SetToClosedState() override;
  // False (after finishing at once) without an open preset.
  bool StartOpenAnimation(WindowAnimationCallback openFinishedCallback) override;
  // False (after finishing at once) without any preset.
  bool StartCloseAnimation(WindowAnimationCallback closeFinishedCallback) override;
  // Kills every running tween with completion, so their end callbacks bring the count down. During
  // the frame delay of an opening the pending start is dropped instead, the parts jump to their
  // opened look and the opening ends at once.
  void FinishAnimation() override;

  // The number of present animations in the open preset's lists of the parts that are set.
  int GetOpenAnimationCount() const;

  void OnWindowOpenAnimationFinished();
  void OnWindowCloseAnimationFinished();

  const std::vector<engine::Tween>& CurrentTweeners() const { return _currentTweeners; }

  void OnDestroy() override;

 private:
  void StartOpenTweens();
  void StartOpenParts() override { StartOpenTweens(); }
  // Applies fn(part, list) for every part that is set.
  template <class F>
  void ForEachPart(const TweenWindowAnimationPreset& preset, F&& fn) const;

  WindowAnimationState _windowAnimationState = WindowAnimationState::Opened;
  std::vector<engine::Tween> _currentTweeners;
};

// One tween asset on one target; the time scale is always 1.
class WindowTweenSegment : public AWindowAnimationSegment {
 public:
  engine::Ref<engine::GameObject> AnimationTarget;
  engine::Ref<ATweenAnimation> TweenAnimation;

  void SetToClosedState() override;
  void SetToOpenedState() override;
  // False while animating or already Opened. Without target or asset it reports at once.
  bool StartOpenAnimation() override;
  // False while animating or already Closed. Without target or asset it reports at once.
  bool StartCloseAnimation() override;
  bool TestOpenAnimation() { return StartOpenAnimation(); }
  void FinishAnimation() override;
  void OnOpenAnimationFinished() override;
  void OnCloseAnimationFinished() override;

  const engine::Tween& CurrentTweener() const { return _currentTweener; }

 private:
  engine::Tween _currentTweener;
};

// Several tween assets on one target, reporting when all of them have ended.
class WindowTweenSegments : public AWindowAnimationSegment {
 public:
  engine::Ref<engine::GameObject> AnimationTarget;
  // May hold absent entries, which the starts skip.
  TweenAnimationList TweenAnimations;

  void SetToClosedState() override;
  void SetToOpenedState() override;
  bool StartOpenAnimation() override;
  bool StartCloseAnimation() override;
  void FinishAnimation() override;
  void OnOpenAnimationFinished() override;
  void OnCloseAnimationFinished() override;

  const std::vector<engine::Tween>& CurrentTweeners() const { return _currentTweeners; }

 private:
  // Both starts: every present animation forwards, or backwards to its closed look.
  void StartAll(bool open);
  std::vector<engine::Tween> _currentTweeners;
  int _remainingCallbacks = 0;
};

}  // namespace zindle
