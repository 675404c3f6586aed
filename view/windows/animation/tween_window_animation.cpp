/*
 * Plays tween assets to open and close a window, either over its three parts through presets or on
 * a single target through a segment. A start sets the moving state, creates the tweens and gives
 * them callbacks that report back; the last report drops the tween handles, settles the state and
 * then tells the listeners. Where several tweens run together, a counter holds the reports still
 * due, with one extra for the start itself, so a start with nothing to play ends by the same path.
 * Finishing early kills the running tweens with completion, which sends them through those same
 * callbacks.
 */
#include "view/windows/animation/tween_window_animation.h"

#include <utility>

namespace zindle {

// ---- WindowAnimationPresetsController ----

template <class F>
void WindowAnimationPresetsController::ForEachPart(const TweenWindowAnimationPreset& preset, F&& fn) const {
  // An unset part is passed over together with its whole list. The lists go to fn as they are,
  // absent entries included, so each caller tests the entries itself.
  if (engine::GameObject* part = Content.Get()) fn(part, preset.Content);
  if (engine::GameObject* part = Background.Get()) fn(part, preset.Background);
  if (engine::GameObject* part = Foreground.Get()) fn(part, preset.Foreground);
}

// Must skip exactly what StartOpenTweens skips, because StartOpenAnimation awaits this many tween
// reports. One counted too many would leave the window in Opening for good; one too few would end
// the opening early.
int WindowAnimationPresetsController::GetOpenAnimationCount() const {
  const TweenWindowAnimationPreset* preset = OpenAnimationPreset.Get();
  if (preset == nullptr) return 0;
  int count = 0;
  ForEachPart(*preset, [&](engine::GameObject*, const TweenAnimationList& list) {
    for (const auto& a : list) count += a ? 1 : 0;
  });
  return count;
}

void WindowAnimationPresetsController::SetToOpenedState() {
  const TweenWindowAnimationPreset* open = OpenAnimationPreset.Get();
  // Without an open preset nothing changes, neither the state nor a pending start.
  if (open == nullptr) return;
  CancelPendingStart();
  ForEachPart(*open, [&](engine::GameObject* part, const TweenAnimationList& list) {
    for (const auto& ref : list) {
      if (ATweenAnimation* a = ref.Get()) {
        // A flipped opening plays from the end state back to the start state, so its opened look
        // is the start state.
        if (FlipOpenAnimation) {
          a->SetToStartState(part);
        } else {
          a->SetToEndState(part);
        }
      }
    }
  });
  _windowAnimationState = WindowAnimationState::Opened;
}

void WindowAnimationPresetsController::SetToClosedState() {
  const TweenWindowAnimationPreset* open = OpenAnimationPreset.Get();
  if (open == nullptr) return;
  CancelPendingStart();
  // What only the close preset moves goes back to its look before the close; the open preset comes
  // last, so its closed look wins where both move the same property.
  if (const TweenWindowAnimationPreset* close = CloseAnimationPreset.Get()) {
    ForEachPart(*close, [&](engine::GameObject* part, const TweenAnimationList& list) {
      for (const auto& ref : list) {
        if (ATweenAnimation* a = ref.Get()) {
          // The look before a close is where its play begins: the end state when flipped, the
          // start state otherwise.
          if (FlipCloseAnimation) {
            a->SetToEndState(part);
          } else {
            a->SetToStartState(part);
          }
        }
      }
    });
  }
  ForEachPart(*open, [&](engine::GameObject* part, const TweenAnimationList& list) {
    for (const auto& ref : list) {
      if (ATweenAnimation* a = ref.Get()) {
        if (FlipOpenAnimation) {
          a->SetToEndState(part);
        } else {
          a->SetToStartState(part);
        }
      }
    }
  });
  _windowAnimationState = WindowAnimationState::Closed;
}

bool WindowAnimationPresetsController::StartOpenAnimation(WindowAnimationCallback openFinishedCallback) {
  CancelPendingStart();
  // Nothing to play, so the opening ends inside this call. The callback is told directly and
  // OpenFinishedCallback is not touched.
  if (!OpenAnimationPreset) {
    _windowAnimationState = WindowAnimationState::Opened;
    TellOpenFinished(openFinishedCallback);
    return false;
  }
  OpenFinishedCallback = std::move(openFinishedCallback);
  // Shows the closed look while the frame delay runs. This also sets the state to Closed, so
  // Opening has to be set after it.
  SetToClosedState();
  _windowAnimationState = WindowAnimationState::Opening;
  const int count = GetOpenAnimationCount();
  // One more than the tweens, for the report made at the end of this method. With 3 animations the
  // counter starts at 4, that report leaves 3, and the third tween to end brings it to 0. With
  // none it goes from 1 to 0 and the opening ends before the call returns. The present entries
  // must stay the same during the delay, since the tweens are created later from the same lists.
  _animationsFinishedCounter = count + 1;
  StartOpenPartsAfter(count == 0 ? 0 : OpenAnimationFramesDelay);
  OnWindowOpenAnimationFinished();
  return true;
}

void WindowAnimationPresetsController::StartOpenTweens() {
  const TweenWindowAnimationPreset* open = OpenAnimationPreset.Get();
  if (open == nullptr) return;
  // The callbacks hold a Ref instead of a bare this and test it, because a tween may end when the
  // controller is no longer there.
  engine::Ref<WindowAnimationPresetsController> self(this);
  ForEachPart(*open, [&](engine::GameObject* part, const TweenAnimationList& list) {
    for (const auto& ref : list) {
      ATweenAnimation* a = ref.Get();
      if (a == nullptr) continue;
      WindowAnimationCallback done = [self] {
        if (auto* c = self.Get()) c->OnWindowOpenAnimationFinished();
      };
      // TimeScale stretches the asset's window: on a forward play, a Duration of 0.2 to 0.6 with
      // TimeScale 2 waits 0.4 seconds and then runs for 0.8.
      _currentTweeners.push_back(FlipOpenAnimation ? a->AnimateBack(part, std::move(done), TimeScale)
                                                   : a->Animate(part, std::move(done), TimeScale));
    }
  });
}

bool WindowAnimationPresetsController::StartCloseAnimation(WindowAnimationCallback closeFinishedCallback) {
  CancelPendingStart();
  const TweenWindowAnimationPreset* open = OpenAnimationPreset.Get();
  const TweenWindowAnimationPreset* close = CloseAnimationPreset.Get();
  if (open == nullptr && close == nullptr) {
    _windowAnimationState = WindowAnimationState::Closed;
    TellCloseFinished(closeFinishedCallback);
    return false;
  }
  // Starts at 1 and grows before each tween is created, so a tween that ended at once could not
  // bring the count to 0 while others are still to be started. Two animations raise it to 3, the
  // report at the end of this method leaves 2, and the tweens take it to 0.
  _animationsFinishedCounter = 1;
  _windowAnimationState = WindowAnimationState::Closing;
  CloseFinishedCallback = std::move(closeFinishedCallback);

  // Without a close preset the open animation runs in reverse.
  const TweenWindowAnimationPreset* preset = close != nullptr ? close : open;
  // A close preset follows its own flip flag. The open preset has to run opposite to the way it
  // opened: backward normally, forward when FlipOpenAnimation is set.
  const bool backward = close != nullptr ? FlipCloseAnimation : !FlipOpenAnimation;
  engine::Ref<WindowAnimationPresetsController> self(this);
  ForEachPart(*preset, [&](engine::GameObject* part, const TweenAnimationList& list) {
    for (const auto& ref : list) {
      ATweenAnimation* a = ref.Get();
      if (a == nullptr) continue;
      _animationsFinishedCounter += 1;
      WindowAnimationCallback done = [self] {
        if (auto* c = self.Get()) c->OnWindowCloseAnimationFinished();
      };
      _currentTweeners.push_back(backward ? a->AnimateBack(part, std::move(done), TimeScale)
                                          : a->Animate(part, std::move(done), TimeScale));
    }
  });
  // The start's own report. If the chosen preset has no present animation on a set part, this ends
  // the close at once, and the call still answers true.
  OnWindowCloseAnimationFinished();
  return true;
}

void WindowAnimationPresetsController::FinishAnimation() {
  if (IsStartPending() && _windowAnimationState == WindowAnimationState::Opening) {
    // No tween exists yet, so there would be nothing to finish; a start left pending would open
    // a window that may meanwhile have been put away.
    CancelPendingStart();
    // Leaves the state at Opened without reporting, so the single report set up below is what runs
    // the callback and the signal.
    SetToOpenedState();
    _animationsFinishedCounter = 1;
    OnWindowOpenAnimationFinished();
    return;
  }
  if (!IsAnimating()) return;
  // Taken out first: the end callbacks clear the list, and may start the next animation.
  std::vector<engine::Tween> tweens = std::move(_currentTweeners);
  _currentTweeners.clear();
  for (engine::Tween& t : tweens) {
    // Completion runs the end callback inside this call, so the last tween awaited also ends the
    // whole animation here.
    if (t.IsActive()) t.Kill(true);
  }
}

void WindowAnimationPresetsController::OnWindowOpenAnimationFinished() {
  if (!CountDownFinished()) return;
  // Cleared and settled before anyone is told, since a listener may start the next animation at
  // once; clearing afterwards would drop that animation's tweens.
  _currentTweeners.clear();
  _windowAnimationState = WindowAnimationState::Opened;
  TellOpenFinished(OpenFinishedCallback);
}

void WindowAnimationPresetsController::OnWindowCloseAnimationFinished() {
  if (!CountDownFinished()) return;
  _currentTweeners.clear();
  _windowAnimationState = WindowAnimationState::Closed;
  TellCloseFinished(CloseFinishedCallback);
}

// An opening still in its frame delay ends and reports here, and running tweens are killed with
// completion instead of being left to play on.
void WindowAnimationPresetsController::OnDestroy() { FinishAnimation(); }

// ---- WindowTweenSegment ----

void WindowTweenSegment::SetToClosedState() {
  engine::GameObject* target = AnimationTarget.Get();
  ATweenAnimation* animation = TweenAnimation.Get();
  // Without a target or an asset the state stays as it was, because no look was applied.
  if (target == nullptr || animation == nullptr) return;
  _windowAnimationState = WindowAnimationState::Closed;
  animation->SetToStartState(target);
}

void WindowTweenSegment::SetToOpenedState() {
  engine::GameObject* target = AnimationTarget.Get();
  ATweenAnimation* animation = TweenAnimation.Get();
  if (target == nullptr || animation == nullptr) return;
  _windowAnimationState = WindowAnimationState::Opened;
  animation->SetToEndState(target);
}

bool WindowTweenSegment::StartOpenAnimation() {
  if (IsAnimating() || _windowAnimationState == WindowAnimationState::Opened) return false;
  engine::GameObject* target = AnimationTarget.Get();
  ATweenAnimation* animation = TweenAnimation.Get();
  if (target != nullptr && animation != nullptr) {
    // Set before the tween is created, so a later report is what moves the state on from Opening.
    _windowAnimationState = WindowAnimationState::Opening;
    engine::Ref<WindowTweenSegment> self(this);
    _currentTweener = animation->Animate(
        target,
        [self] {
          if (auto* s = self.Get()) s->OnOpenAnimationFinished();
        },
        1.0f);
  } else {
    // Nothing to animate, so the segment reports now and never passes through Opening. The answer
    // is still true, because the end was reported.
    OnOpenAnimationFinished();
  }
  return true;
}

bool WindowTweenSegment::StartCloseAnimation() {
  if (IsAnimating() || _windowAnimationState == WindowAnimationState::Closed) return false;
  engine::GameObject* target = AnimationTarget.Get();
  ATweenAnimation* animation = TweenAnimation.Get();
  if (target != nullptr && animation != nullptr) {
    _windowAnimationState = WindowAnimationState::Closing;
    engine::Ref<WindowTweenSegment> self(this);
    _currentTweener = animation->AnimateBack(
        target,
        [self] {
          if (auto* s = self.Get()) s->OnCloseAnimationFinished();
        },
        1.0f);
  } else {
    OnCloseAnimationFinished();
  }
  return true;
}

void WindowTweenSegment::FinishAnimation() {
  // Works on a copy, because the end callback resets _currentTweener while Kill is still running.
  engine::Tween running = _currentTweener;
  if (running.IsActive()) running.Kill(true);
}

void WindowTweenSegment::OnOpenAnimationFinished() {
  // The handle is dropped before the base class sends the signal; a listener that starts the next
  // animation would otherwise have its new tween wiped.
  _currentTweener = engine::Tween();
  AWindowAnimationSegment::OnOpenAnimationFinished();
}

void WindowTweenSegment::OnCloseAnimationFinished() {
  _currentTweener = engine::Tween();
  AWindowAnimationSegment::OnCloseAnimationFinished();
}

// ---- WindowTweenSegments ----

void WindowTweenSegments::SetToClosedState() {
  engine::GameObject* target = AnimationTarget.Get();
  if (target == nullptr) return;
  _windowAnimationState = WindowAnimationState::Closed;
  // Applied in list order, so where two entries set the same property the later one decides the
  // look.
  for (const auto& ref : TweenAnimations) {
    if (ATweenAnimation* a = ref.Get()) a->SetToStartState(target);
  }
}

void WindowTweenSegments::SetToOpenedState() {
  engine::GameObject* target = AnimationTarget.Get();
  if (target == nullptr) return;
  _windowAnimationState = WindowAnimationState::Opened;
  for (const auto& ref : TweenAnimations) {
    if (ATweenAnimation* a = ref.Get()) a->SetToEndState(target);
  }
}

bool WindowTweenSegments::StartOpenAnimation() {
  if (IsAnimating() || _windowAnimationState == WindowAnimationState::Opened) return false;
  StartAll(true);
  return true;
}

bool WindowTweenSegments::StartCloseAnimation() {
  if (IsAnimating() || _windowAnimationState == WindowAnimationState::Closed) return false;
  StartAll(false);
  return true;
}

void WindowTweenSegments::StartAll(bool open) {
  // Sized to the list at every start: an entry added since the first start must find its slot.
  _currentTweeners.resize(TweenAnimations.size());
  // Without a target only the start's own report is awaited, so the segment still reports.
  _remainingCallbacks = 1;
  if (engine::GameObject* target = AnimationTarget.Get()) {
    // Set only with a target. Without one the state goes straight to its final value through the
    // report below.
    _windowAnimationState = open ? WindowAnimationState::Opening : WindowAnimationState::Closing;
    engine::Ref<WindowTweenSegments> self(this);
    auto finished = [self, open] {
      if (auto* s = self.Get()) open ? s->OnOpenAnimationFinished() : s->OnCloseAnimationFinished();
    };
    for (std::size_t i = 0; i < TweenAnimations.size(); ++i) {
      ATweenAnimation* a = TweenAnimations[i].Get();
      if (a == nullptr) {
        // Slots keep the index of their animation, so an absent entry gets an empty tween instead
        // of shifting the later ones.
        _currentTweeners[i] = engine::Tween();
        continue;
      }
      _currentTweeners[i] = open ? a->Animate(target, finished, 1.0f) : a->AnimateBack(target, finished, 1.0f);
      // Two present animations make 3 awaited reports: the start's own below leaves 2, and the two
      // tween ends bring it to 0.
      _remainingCallbacks += 1;
    }
  }
  if (open) {
    OnOpenAnimationFinished();
  } else {
    OnCloseAnimationFinished();
  }
}

void WindowTweenSegments::FinishAnimation() {
  // A copy: the end callbacks empty the entries while this runs.
  const std::vector<engine::Tween> tweens = _currentTweeners;
  for (std::size_t i = 0; i < tweens.size(); ++i) {
    engine::Tween t = tweens[i];
    if (t.IsActive()) t.Kill(true);
    // Empties the slot only if it still holds the tween just handled. The last end callback may
    // have started a new animation, which can resize the list or put another tween in this slot,
    // and that one must be kept.
    if (i < _currentTweeners.size() && _currentTweeners[i] == tweens[i]) _currentTweeners[i] = engine::Tween();
  }
}

void WindowTweenSegments::OnOpenAnimationFinished() {
  _remainingCallbacks -= 1;
  // Earlier reports leave the handles in place, so FinishAnimation can still reach the tweens that
  // are running.
  if (_remainingCallbacks != 0) return;
  for (auto& t : _currentTweeners) t = engine::Tween();
  AWindowAnimationSegment::OnOpenAnimationFinished();
}

void WindowTweenSegments::OnCloseAnimationFinished() {
  _remainingCallbacks -= 1;
  if (_remainingCallbacks != 0) return;
  // Emptied before the signal goes out, for the same reason as on opening: a listener may fill the
  // slots again.
  for (auto& t : _currentTweeners) t = engine::Tween();
  AWindowAnimationSegment::OnCloseAnimationFinished();
}

}  // namespace zindle
