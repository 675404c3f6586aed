#pragma once
// A window's open and close animation. The window controller only starts, finishes or jumps the
// animation and listens for its end: the open-finished signal ends an opening, the close-finished
// signal (with the close callback) ends a close.
//
// WindowAnimationController runs any number of segments side by side and reports when every one of
// them has reported. WindowAnimationBridge is a segment that hands the animation to an animator's
// state machine through two bool parameters and two idle states.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/routine.h"
#include "platform/signals/signal.h"

namespace zindle {

enum class WindowAnimationState { Closed = 0, Opening = 1, Opened = 2, Closing = 3 };

// A callback without arguments; an empty one is "absent".
using WindowAnimationCallback = std::function<void()>;

class AWindowAnimationController : public engine::Behaviour {
 public:
  engine::Signal<>& OnOpenAnimationFinishedSignal() { return _onOpenAnimationFinishedSignal; }
  engine::Signal<>& OnCloseAnimationFinishedSignal() { return _onCloseAnimationFinishedSignal; }

  virtual bool IsOpened() const = 0;
  virtual bool IsAnimating() const = 0;
  // Jumps without reporting.
  virtual void SetToOpenedState() = 0;
  virtual void SetToClosedState() = 0;
  virtual bool StartOpenAnimation(WindowAnimationCallback openFinishedCallback) = 0;
  virtual bool StartCloseAnimation(WindowAnimationCallback closeFinishedCallback) = 0;
  virtual void FinishAnimation() = 0;

  // Reports still awaited (for tools and tests).
  int AnimationsFinishedCounter() const { return _animationsFinishedCounter; }

 protected:
  AWindowAnimationController() = default;

  // Counts down one report of a finished part; true at the last one awaited, when the whole
  // animation has ended.
  bool CountDownFinished() { return --_animationsFinishedCounter < 1; }
  // Tells the window an animation has ended. An opening calls its callback before the signal, a
  // close the signal before its callback (which may put the window away). The callback is taken
  // out first, so one that starts the next animation keeps that one's callback.
  void TellOpenFinished(WindowAnimationCallback& callback);
  void TellCloseFinished(WindowAnimationCallback& callback);

  engine::Signal<> _onOpenAnimationFinishedSignal;
  engine::Signal<> _onCloseAnimationFinishedSignal;
  int _animationsFinishedCounter = 0;
};

class AWindowAnimationSegment : public engine::Behaviour {
 public:
  virtual bool IsAnimating() const {
    return _windowAnimationState == WindowAnimationState::Opening ||
           _windowAnimationState == WindowAnimationState::Closing;
  }
  virtual WindowAnimationState AnimationState() const { return _windowAnimationState; }
  virtual engine::Signal<>& OnOpenAnimationFinishedSignal() { return _onOpenAnimationFinishedSignal; }
  virtual engine::Signal<>& OnCloseAnimationFinishedSignal() { return _onCloseAnimationFinishedSignal; }

  virtual void SetToClosedState() = 0;
  virtual void SetToOpenedState() = 0;
  virtual bool StartCloseAnimation() = 0;
  virtual bool StartOpenAnimation() = 0;
  virtual void FinishAnimation() = 0;

  // How a segment reports the end of its animation (an animator's state machine calls these on a
  // bridge). The state changes before the signal goes out.
  virtual void OnOpenAnimationFinished();
  virtual void OnCloseAnimationFinished();

 protected:
  AWindowAnimationSegment() = default;

  WindowAnimationState _windowAnimationState = WindowAnimationState::Opened;
  engine::Signal<> _onOpenAnimationFinishedSignal;
  engine::Signal<> _onCloseAnimationFinishedSignal;
};

// Runs its segments in parallel. One counter serves both directions and starts at 1 for the
// start's own report, so an empty segment list finishes inside the start call.
class WindowAnimationController : public AWindowAnimationController {
 public:
  // Frames between the start of an opening and the start of its segments; the window shows its
  // closed look meanwhile.
  int OpenAnimationFramesDelay = 2;
  WindowAnimationCallback CloseFinishedCallback;
  WindowAnimationCallback OpenFinishedCallback;
  // Editor data; empty or destroyed entries are skipped everywhere.
  std::vector<engine::Ref<AWindowAnimationSegment>> AnimationSegments;

  // A window's animation starts out opened.
  WindowAnimationState GetWindowAnimationState() const { return _windowAnimationState; }
  void SetWindowAnimationState(WindowAnimationState state) { _windowAnimationState = state; }

  bool IsOpened() const override { return _windowAnimationState == WindowAnimationState::Opened; }
  bool IsAnimating() const override {
    return _windowAnimationState == WindowAnimationState::Opening ||
           _windowAnimationState == WindowAnimationState::Closing;
  }
  void SetToOpenedState() override;
  void SetToClosedState() override;
  // Both always answer true.
  bool StartOpenAnimation(WindowAnimationCallback openFinishedCallback) override;
  bool StartCloseAnimation(WindowAnimationCallback closeFinishedCallback) override;
  // Finishes every segment while animating; the controller itself ends when they report. During
  // the frame delay of an opening the pending start is dropped instead, the segments jump to their
  // opened look and the opening ends at once, so nothing starts or reports later.
  void FinishAnimation() override;

  // The listeners of every segment's two signals.
  void OnWindowOpenAnimationFinished();
  void OnWindowCloseAnimationFinished();

  // An opening is waiting out its frame delay.
  bool IsStartPending() const { return _pendingStart.IsRunning(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<AWindowAnimationSegment*> PresentSegments() const;
  bool HasSegments() const;
  void StartSegments();
  engine::Routine DelayedStart(int frames);
  void CancelPendingStart();

  WindowAnimationState _windowAnimationState = WindowAnimationState::Opened;
  engine::Coroutine _pendingStart;
  // The segments listened to at wake, so the same ones are let go at destruction.
  std::vector<engine::Ref<AWindowAnimationSegment>> _listened;
};

// Drives an animator: the open parameter true plays the open animation, false the close one; the
// state machine calls OnOpenAnimationFinished / OnCloseAnimationFinished when it has ended.
class WindowAnimationBridge : public AWindowAnimationSegment {
 public:
  static constexpr const char* kOpenIdleState = "OpenIdle";
  static constexpr const char* kClosedIdleState = "ClosedIdle";

  engine::Ref<engine::Animator> Animator;
  bool SkipAnimation = false;
  std::string AnimatorOpenParam = "isOpen";
  std::string AnimatorSkipParameter = "skipAnim";

  // Without an animator these do nothing.
  void SetToOpenedState() override;
  void SetToClosedState() override;
  // Refused (false, no report) unless Closed / Opened. An animator that is missing, disabled or
  // lacks the open parameter makes the segment report at once instead of animating.
  bool StartOpenAnimation() override;
  bool StartCloseAnimation() override;
  // Jumps a running animation to its idle state without reporting.
  void FinishAnimation() override;

  // Ordinal match on the parameter names; false for an absent list.
  static bool ContainsParameter(const std::deque<engine::AnimatorControllerParameter>* parameters,
                                const std::string& parameterName);

 private:
  bool CanAnimate() const;
};

}  // namespace zindle
