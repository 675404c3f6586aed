#pragma once
// A sequence action that plays one tween.

#include "core/sequencer/sequence_actions.h"
#include "platform/tween/tween.h"

namespace zindle {

// Holds a tween paused until the delay is served, then plays it on the tween library's own clock
// and completes when the tween does.
class TweenSequenceAction : public ASequenceAction {
 public:
  // Throws std::invalid_argument for an empty tween handle.
  TweenSequenceAction(engine::Tween tween, float delay);
  ~TweenSequenceAction() override;

  engine::Tween Tween;

  void Update(float parentDeltaTime) override;
  void Play() override;
  void Complete(bool withCallbacks) override;
  void Kill(bool complete) override;
  using ASequenceAction::Reset;
  bool Reset(engine::Tween tween, float delay, bool completeActiveTween, bool withCallbacks);

 protected:
  virtual void HandleTweenCompleted() {}
  void DisposeActionOnReset() override;

 private:
  void InitTween(engine::Tween tween);
  void OnTweenCompleted();
  void RemoveHandler();
  void Forget();

  int _completeHandle = 0;
};

}  // namespace zindle
