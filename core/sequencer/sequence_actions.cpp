/*
 * Runs timed actions through delay, play, completion and disposal, one Update at a time. The base
 * class keeps the state flags and calls the callbacks; the coroutine action adds a routine stepped
 * once per update, and Sequence drives child actions and named track sequences with its own scaled
 * time step. Callbacks may change the lists in the middle of an update, which is why the loops
 * hold shared pointers, walk copies and look entries up again.
 */
#include "core/sequencer/sequence_actions.h"

#include <stdexcept>
#include <utility>

namespace zindle {

// ---- ASequenceAction ----

void ASequenceAction::Play() {
  _isPaused = false;
  if (_isCompleted) return;
  _isPlaying = true;
  Call(_onPlay, this);
}

void ASequenceAction::SetAsComplete() {
  _isCompleted = true;
  _isPlaying = false;
  _isPaused = false;
  Call(_onComplete, this);
}

void ASequenceAction::Complete(bool withCallbacks) {
  (void)withCallbacks;
  if (!_isCompleted) SetAsComplete();
}

void ASequenceAction::Kill(bool complete) {
  if (!Active) return;
  _isPlaying = false;
  _isPaused = false;
  // OnKill has to run before disposal, since Dispose clears the callbacks. Killing an unfinished
  // action with complete set calls OnKill, OnComplete and OnDisposed in that order.
  Call(_onKill, this);
  if (complete) Complete(true);
  Dispose();
}

void ASequenceAction::Dispose() {
  // Called first, while the object ID and delays can still be read. ClearCallbacks then drops the
  // callback, so a later Dispose does not call it again. _isCompleted keeps its value, so a holder
  // can still tell that the action finished.
  Call(_onDisposed, this);
  _objectID.reset();
  _delay = 0.0f;
  _frameDelay = 0;
  RemainingFrameDelay_ = 0;
  ClearCallbacks();
  _parentSequence.reset();
  Active = false;
  _timeScale = _parentTimeScale = _localTimeScale = 1.0f;
  RemainingDelay_ = 0.0f;
}

void ASequenceAction::ClearCallbacks() {
  _onPlay = nullptr;
  _onPause = nullptr;
  _onComplete = nullptr;
  _onKill = nullptr;
  _onDisposed = nullptr;
}

bool ASequenceAction::Reset(float delay, bool completeActiveTween, bool withCallbacks) {
  bool wasInactive = true;
  if (Active) {
    wasInactive = false;
    if (_isCompleted || !completeActiveTween) {
      DisposeActionOnReset();
    } else {
      Complete(withCallbacks);
    }
  }
  _onDisposed = nullptr;
  Active = true;
  _isPlaying = _isPaused = _isCompleted = false;
  _delay = RemainingDelay_ = delay;
  // The configured frame delay is lost when this reset disposed the action: with 3 frames set, a
  // reset that completes the active action starts again at 3, one that disposes it starts at 0.
  RemainingFrameDelay_ = _frameDelay;
  _onPlay = nullptr;
  _onPause = nullptr;
  _onComplete = nullptr;
  _onKill = nullptr;
  return wasInactive;
}

bool ASequenceAction::ConsumeDelay(float deltaTime) {
  // The update that uses up the delay still counts as waiting, and its surplus is not carried
  // over. With a delay of 0.25 s, 2 frames and steps of 0.1 s, the remainder goes 0.15, 0.05,
  // -0.05 over three updates, the frames take two more, and the sixth update is the first to get
  // false.
  if (RemainingDelay_ > 0.0f) {
    RemainingDelay_ -= deltaTime;
    return true;
  }
  if (RemainingFrameDelay_ > 0) {
    --RemainingFrameDelay_;
    return true;
  }
  return false;
}

void ASequenceAction::DisposeActionOnReset() { Dispose(); }

// ---- ACoroutineSequenceAction ----

void ACoroutineSequenceAction::Play() {
  // A second Play keeps a running routine where it is instead of starting it over.
  if (!_activeCoroutine.Valid()) {
    _activeCoroutine = CoroutineMethod();
    HandleCoroutineStarted();
  }
  ASequenceAction::Play();
}

void ACoroutineSequenceAction::Update(float parentDeltaTime) {
  const float dt = ScaledDelta(parentDeltaTime);
  DeltaTime = dt;
  if (!_isPlaying) {
    if (_isPaused || _isCompleted || ConsumeDelay(dt)) return;
    Play();
    if (!_isPlaying) return;
  }
  // Yielded values are not read: every update is one step.
  if (_activeCoroutine.Valid() && _activeCoroutine.Step()) return;
  // Released before the hook and OnComplete run, so HasActiveCoroutine is already false for them.
  // Complete and Kill release the routine too, but do not call the hook.
  _activeCoroutine = engine::Routine();
  HandleCoroutineCompleted();
  SetAsComplete();
}

void ACoroutineSequenceAction::Complete(bool withCallbacks) {
  (void)withCallbacks;
  if (_isCompleted) return;
  _activeCoroutine = engine::Routine();
  SetAsComplete();
}

void ACoroutineSequenceAction::Kill(bool complete) {
  if (_isCompleted) return;
  _activeCoroutine = engine::Routine();
  ASequenceAction::Kill(complete);
}

bool ACoroutineSequenceAction::Reset(float delay, bool completeActiveTween, bool withCallbacks) {
  const bool result = ASequenceAction::Reset(delay, completeActiveTween, withCallbacks);
  _activeCoroutine = engine::Routine();
  return result;
}

// ---- Sequence ----

std::map<std::string, std::shared_ptr<Sequence>>& Sequence::TrackSequences() {
  if (!_trackSequences) _trackSequences.emplace();
  return *_trackSequences;
}

void Sequence::Update(float parentDeltaTime) {
  if (_isPaused || _isCompleted) return;
  const float dt = ScaledDelta(parentDeltaTime);
  if (ConsumeDelay(dt)) return;
  if (!_isPlaying) {
    Play();
    // The starting update goes on at once with no time, so children are updated in this same call
    // and an empty sequence can complete in it.
    Update(0.0f);
    return;
  }
  if (RunActionsInParallel) {
    UpdateParallel(dt);
  } else {
    UpdateSequential(dt);
  }
  const bool tracksDone = UpdateTracks(dt);
  if (Actions.empty() && tracksDone && _isPlaying) SetAsComplete();
}

void Sequence::UpdateSequential(float dt) {
  while (!Actions.empty()) {
    std::shared_ptr<ASequenceAction> first = Actions.front();
    if (!first->IsActive()) {
      Actions.erase(Actions.begin());
      continue;
    }
    if (!first->IsCompleted()) {
      // Each action gets the full step: when one completes within a step of 0.1 s, the next is
      // updated with 0.1 s as well, in the same pass.
      first->Update(dt);
      if (!first->IsCompleted()) return;
    }
    // The list may have changed under the update; remove this action wherever it now is.
    for (auto it = Actions.begin(); it != Actions.end(); ++it) {
      if (*it == first) {
        Actions.erase(it);
        break;
      }
    }
    first->Dispose();
  }
}

void Sequence::UpdateParallel(float dt) {
  _currentUpdateIndex = 0;
  while (!Actions.empty() && _currentUpdateIndex < static_cast<int>(Actions.size())) {
    std::shared_ptr<ASequenceAction> action = Actions[static_cast<std::size_t>(_currentUpdateIndex)];
    if (!action->IsActive()) {
      // The index stays put, because the next action slides into the freed place. The list empties
      // a pass after the last action finishes, so a parallel sequence completes one update later
      // than that action.
      Actions.erase(Actions.begin() + _currentUpdateIndex);
      continue;
    }
    if (!action->IsCompleted()) action->Update(dt);
    ++_currentUpdateIndex;
    // Left in the list, inactive, until the next pass removes it.
    if (action->IsCompleted()) action->Dispose();
  }
  _currentUpdateIndex = -1;
}

bool Sequence::UpdateTracks(float dt) {
  if (!_trackSequences) return true;
  std::vector<std::string> keys;
  keys.reserve(_trackSequences->size());
  // Names are copied and looked up again, since a track's callbacks may add or remove tracks and
  // so invalidate an iterator. A track added meanwhile waits for the next pass.
  for (const auto& [name, track] : *_trackSequences) keys.push_back(name);
  std::vector<std::string> done;
  for (const std::string& name : keys) {
    auto it = _trackSequences->find(name);
    if (it == _trackSequences->end()) continue;
    std::shared_ptr<Sequence> track = it->second;
    if (!track || !track->IsActive() || track->IsCompleted()) {
      done.push_back(name);
      continue;
    }
    track->Update(dt);
    if (track->IsCompleted()) done.push_back(name);
  }
  for (const std::string& name : done) {
    auto it = _trackSequences->find(name);
    if (it == _trackSequences->end()) continue;
    std::shared_ptr<Sequence> track = it->second;
    // Taken out before disposal, so an OnDisposed callback can already put a new track under the
    // same name.
    _trackSequences->erase(it);
    if (track) track->Dispose();
  }
  return _trackSequences->empty();
}

void Sequence::Play() {
  ASequenceAction::Play();
  if (!Actions.empty()) Actions.front()->Play();
  if (_trackSequences) {
    std::vector<std::shared_ptr<Sequence>> tracks;
    for (const auto& [name, track] : *_trackSequences) tracks.push_back(track);
    for (const auto& track : tracks) {
      if (track) track->Play();
    }
  }
}

void Sequence::Complete(bool withCallbacks) {
  // Copies: completion callbacks may change the lists.
  const std::vector<std::shared_ptr<ASequenceAction>> actions = Actions;
  for (const auto& action : actions) action->Complete(withCallbacks);
  if (_trackSequences) {
    std::vector<std::shared_ptr<Sequence>> tracks;
    for (const auto& [name, track] : *_trackSequences) tracks.push_back(track);
    for (const auto& track : tracks) {
      if (track) track->Complete(withCallbacks);
    }
  }
  // A delay still being served would hold the closing update back and leave the sequence open.
  RemainingDelay_ = 0.0f;
  RemainingFrameDelay_ = 0;
  // Completion is not set directly: an update without time clears finished children, and the same
  // emptiness test as in any other update decides whether the sequence is done.
  Update(0.0f);
}

void Sequence::Kill(bool complete) {
  const std::vector<std::shared_ptr<ASequenceAction>> actions = Actions;
  for (const auto& action : actions) action->Kill(complete);
  if (_trackSequences) {
    std::vector<std::shared_ptr<Sequence>> tracks;
    for (const auto& [name, track] : *_trackSequences) tracks.push_back(track);
    for (const auto& track : tracks) {
      if (track) track->Kill(complete);
    }
  }
  // Children and tracks are killed first, so their callbacks run before this sequence's OnKill.
  // With complete set, the base calls the overridden Complete, which walks the children once more.
  ASequenceAction::Kill(complete);
}

}  // namespace zindle
