#pragma once
// A window's open and close animation. The window controller only starts, finishes or jumps the
// animation and listens for its end: the open-finished signal ends an opening, the close-finished
// signal (with the close callback) ends a close.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/signals/signal.h"

namespace zindle {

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
  // An opening is waiting out its frame delay.
  bool IsStartPending() const { return _pendingStart.IsRunning(); }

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

  // Starts the opening's parts (StartOpenParts) now, or once `frames` frames have passed. No frames
  // reach an inactive controller, so it then starts at once: waiting would leave the window
  // opening for good.
  void StartOpenPartsAfter(int frames);
  // Drops an opening still waiting out its delay.
  void CancelPendingStart();
  // What an opening starts once its delay is over.
  virtual void StartOpenParts() {}

  engine::Signal<> _onOpenAnimationFinishedSignal;
  engine::Signal<> _onCloseAnimationFinishedSignal;
  int _animationsFinishedCounter = 0;

 private:
  engine::Routine DelayedStart(int frames);

  engine::Coroutine _pendingStart;
};

}  // namespace zindle
