#pragma once
// Sequence actions: small pieces of timed work (a tween, a routine, child actions) with a start
// delay in seconds and then in frames, a playing / completed / disposed life and callbacks. They are
// driven by whoever holds them (the sequencer, a parent sequence) through Update, once per frame.
//
// Life: made (active, not playing) -> waiting out the delay -> playing (OnPlay) -> completed
// (OnComplete) -> disposed (inactive, OnDisposed). Kill leads from any active state to disposed
// (through completed when asked). Reset brings any action back to active and not playing with a
// new delay; the owner sets its callbacks again afterwards. Actions are shared: the sequencer and
// the owner both hold them.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/routine.h"

namespace zindle {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

class ISequenceAction : public IDisposable {
 public:
  virtual bool IsCompleted() const = 0;
  virtual bool IsActive() const = 0;
  virtual void Update(float parentDeltaTime) = 0;
};

class Sequence;

class ASequenceAction : public ISequenceAction {
 public:
  using Callback = std::function<void(ASequenceAction*)>;

  ASequenceAction() = default;
  ~ASequenceAction() override = default;
  ASequenceAction(const ASequenceAction&) = delete;
  ASequenceAction& operator=(const ASequenceAction&) = delete;

  // Free identifiers for the owner.
  int ID = 0;

  bool IsCompleted() const override { return _isCompleted; }
  bool IsActive() const override { return Active; }
  void Update(float parentDeltaTime) override = 0;
  void Dispose() override;

  const std::string& StringID() const { return _stringID; }
  virtual void SetStringID(std::string id) { _stringID = std::move(id); }
  const std::any& ObjectID() const { return _objectID; }
  virtual void SetObjectID(std::any id) { _objectID = std::move(id); }
  const std::string& Track() const { return _track; }
  void SetTrack(std::string track) { _track = std::move(track); }

  virtual bool IsPlaying() const { return _isPlaying; }
  virtual bool IsPaused() const { return _isPaused; }
  // Held flag; nothing is called when it changes.
  void SetIsPaused(bool paused) { _isPaused = paused; }
  virtual float TimeScale() const { return _timeScale; }
  virtual float LocalTimeScale() const { return _localTimeScale; }

  // Setting a delay sets both the configured and the remaining value.
  virtual void SetDelay(float seconds) { _delay = RemainingDelay_ = seconds; }
  float Delay() const { return _delay; }
  void SetFrameDelay(std::uint16_t frames) { _frameDelay = RemainingFrameDelay_ = frames; }
  std::uint16_t FrameDelay() const { return _frameDelay; }
  virtual float RemainingDelay() const { return RemainingDelay_; }
  std::uint16_t RemainingFrameDelay() const { return RemainingFrameDelay_; }

  virtual const Callback& OnPlay() const { return _onPlay; }
  virtual void SetOnPlay(Callback callback) { _onPlay = std::move(callback); }
  // Kept and cleared with the others, never called.
  virtual void SetOnPause(Callback callback) { _onPause = std::move(callback); }
  virtual const Callback& OnComplete() const { return _onComplete; }
  virtual void SetOnComplete(Callback callback) { _onComplete = std::move(callback); }
  virtual const Callback& OnKill() const { return _onKill; }
  virtual void SetOnKill(Callback callback) { _onKill = std::move(callback); }
  virtual const Callback& OnDisposed() const { return _onDisposed; }
  virtual void SetOnDisposed(Callback callback) { _onDisposed = std::move(callback); }
  void ClearCallbacks();

  virtual void Play();
  virtual void Complete(bool withCallbacks);
  // Nothing on a disposed action; else OnKill, completion when asked, then Dispose.
  virtual void Kill(bool complete);
  // Ends a run still under way first (disposing it, or completing it when completeActiveTween and
  // it has not completed) and answers false; answers true for a disposed action.
  virtual bool Reset(float delay, bool completeActiveTween, bool withCallbacks);

 protected:
  // True while the start delay is still being served (seconds first, then frames).
  virtual bool ConsumeDelay(float deltaTime);
  virtual void DisposeActionOnReset();
  virtual void SetAsComplete();
  // The update's time step under the local time scale.
  float ScaledDelta(float deltaTime) const { return LocalTimeScaleNotOne ? deltaTime * LocalTimeScale() : deltaTime; }
  static void Call(const Callback& callback, ASequenceAction* self) {
    if (callback) {
      Callback copy = callback;  // the callback may replace itself
      copy(self);
    }
  }

  bool _isPlaying = false;
  bool _isPaused = false;
  bool _isCompleted = false;
  float _timeScale = 1.0f;
  float _parentTimeScale = 1.0f;
  float _localTimeScale = 1.0f;
  float RemainingDelay_ = 0.0f;
  std::uint16_t RemainingFrameDelay_ = 0;
  Callback _onPlay;
  Callback _onPause;
  Callback _onComplete;
  Callback _onKill;
  Callback _onDisposed;
  std::weak_ptr<Sequence> _parentSequence;
  bool Active = true;
  std::string _track;
  float _delay = 0.0f;
  std::uint16_t _frameDelay = 0;
  bool TimeScaleNotOne = false;
  bool LocalTimeScaleNotOne = false;

 private:
  std::string _stringID;
  std::any _objectID;
};

// Steps a routine by hand, one step per update whatever the routine waits for; the first step runs
// in the update that starts the action.
class ACoroutineSequenceAction : public ASequenceAction {
 public:
  // The scaled time step of the current update, for the routine to read.
  float DeltaTime = 0.0f;

  void Update(float parentDeltaTime) override;
  void Play() override;
  void Complete(bool withCallbacks) override;
  void Kill(bool complete) override;
  bool Reset(float delay, bool completeActiveTween, bool withCallbacks) override;

  bool HasActiveCoroutine() const { return _activeCoroutine.Valid(); }

 protected:
  virtual engine::Routine CoroutineMethod() = 0;
  virtual void HandleCoroutineStarted() {}
  virtual void HandleCoroutineCompleted() {}

 private:
  engine::Routine _activeCoroutine;
};

// Child actions run one after another, or side by side with RunActionsInParallel, plus named track
// sequences that run alongside them. Completes once every action and track is done.
class Sequence : public ASequenceAction {
 public:
  static constexpr const char* Separator = ".";

  std::vector<std::shared_ptr<ASequenceAction>> Actions;
  bool RunActionsInParallel = false;

  void Update(float parentDeltaTime) override;
  void Play() override;
  void Complete(bool withCallbacks) override;
  void Kill(bool complete) override;

  // The track sequences by name; the map is made at the first call.
  std::map<std::string, std::shared_ptr<Sequence>>& TrackSequences();
  bool HasTrackSequences() const { return _trackSequences.has_value(); }
  // -1 outside a parallel pass.
  int CurrentUpdateIndex() const { return _currentUpdateIndex; }

 private:
  void UpdateSequential(float deltaTime);
  void UpdateParallel(float deltaTime);
  bool UpdateTracks(float deltaTime);

  std::optional<std::map<std::string, std::shared_ptr<Sequence>>> _trackSequences;
  int _currentUpdateIndex = -1;
};

}  // namespace zindle
