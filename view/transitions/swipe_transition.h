#pragma once
// The swipe: the old screen slides out and the new one slides in, each rendering through its own
// camera into a shrinking or growing part of the display. A SwipeTransitionController on each
// screen's controller object does the work; the transition asset drives both.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/tween/ease.h"
#include "view/transitions/camera_cutout.h"
#include "view/transitions/a_screen_transition.h"

namespace zindle {

// The direction in which both screens move.
enum class SwipeDirection : int { Left = 0, Right = 1, Down = 2, Up = 3 };
enum class SwipeMode : int { Arriving = 0, Leaving = 1 };

class ISwipeTransitionController {
 public:
  virtual ~ISwipeTransitionController() = default;
  virtual void SetDirection(SwipeDirection direction) = 0;
  virtual void SetMode(SwipeMode mode) = 0;
  virtual void PrepareAnimation() = 0;
  virtual void Animate(float progress) = 0;
  virtual void CleanUpAfterAnimation() = 0;
};

class SwipeTransition : public AScreenTransition {
 public:
  using AScreenTransition::AScreenTransition;

  // ---- editor data ----
  // Advance by the unscaled frame time (the swipe runs while the game is paused).
  bool UseUnscaledDeltaTime = false;
  SwipeDirection Direction = SwipeDirection::Left;
  engine::Ease Ease = engine::Ease::InOutQuad;
  // Seconds; 0 or less jumps straight to the end.
  float Duration = 0.5f;

  // Each stores the controller found on the screen controller's object (none when there is none).
  engine::Routine OnOldScreenClosing(ScreenDetail* screenDetail) override;
  engine::Routine OnNewScreenLoaded(ScreenDetail* screenDetail) override;
  // The old screen stays on the display while it slides out.
  bool DisposeOldScreenBeforeAnimation() const override { return false; }
  // Without both controllers it ends at once and touches nothing.
  engine::Routine Animate(bool deactivateOnComplete) override;
  std::unique_ptr<AScreenTransition> Clone() const override;

  float DeltaTime() const;
  // The raw progress: 0 in a fresh copy, past 1 on the last animated frame.
  float Progress() const { return _progress; }

 private:
  static ISwipeTransitionController* ControllerOf(ScreenDetail* screenDetail);

  float _progress = 0.0f;
  engine::Ref<ISwipeTransitionController> _controller1;
  engine::Ref<ISwipeTransitionController> _controller2;
};

// On the object of a screen's controller: slides that screen's camera and root canvas.
class SwipeTransitionController : public engine::Behaviour, public ISwipeTransitionController {
 public:
  // ---- editor data ----
  engine::Ref<CameraCutout> _cameraCutout;
  engine::Ref<engine::Canvas> RootCanvas;

  SwipeDirection Direction() const { return _direction; }
  void SetDirection(SwipeDirection direction) override { _direction = direction; }
  SwipeMode Mode() const { return _mode; }
  void SetMode(SwipeMode mode) override { _mode = mode; }

  // Snapshot of the camera; the root canvas goes to world space with its ray-caster off.
  void PrepareAnimation() override;
  // The viewport and camera parts for this direction and mode at progress p. A direction outside
  // the enumeration throws std::out_of_range.
  void Animate(float progress) override;
  // The camera, canvas and ray-caster as they were.
  void CleanUpAfterAnimation() override;

 private:
  SwipeDirection _direction = SwipeDirection::Left;
  SwipeMode _mode = SwipeMode::Arriving;
  engine::RenderMode _prevRenderMode = engine::RenderMode::ScreenSpaceOverlay;
  bool _prevRaycasterEnabled = false;
};

}  // namespace zindle
