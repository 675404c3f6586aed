#pragma once
// The service that advances sequence actions every frame: a main sequence and a list of immediate
// actions that run side by side and leave the list when they complete.

#include <memory>
#include <vector>

#include "core/game/service_handlers.h"
#include "core/sequencer/sequence_actions.h"
#include "platform/engine/component.h"

namespace zindle {

class ISequencer {
 public:
  virtual ~ISequencer() = default;
  // Appends the action (an action already in the list is appended again).
  virtual void AddSingleImmediate(std::shared_ptr<ISequenceAction> action) = 0;
};

class Sequencer : public ISequencer, public IUpdateHandler, public IDisposable {
 public:
  Sequencer();

  std::shared_ptr<Sequence> MainSequence;

  void AddSingleImmediate(std::shared_ptr<ISequenceAction> action) override;
  // Called by the root each frame once registered as the ISequencer service. The immediate actions
  // are walked from the last to the first with the scaled frame time; one found inactive is
  // dropped and ends the walk for this frame.
  void Update() override;
  // Disposes the main sequence; the immediate actions are left as they are.
  void Dispose() override;
  float TimeScale() const { return MainSequence->LocalTimeScale(); }
  bool IsPaused() const { return MainSequence->IsPaused(); }

  const std::vector<std::shared_ptr<ISequenceAction>>& ImmediateActions() const { return _immediateActions; }

 private:
  std::vector<std::shared_ptr<ISequenceAction>> _immediateActions;
};

// Scene component: before its first frame, makes a Sequencer and registers it as the ISequencer
// service when the root has none, then removes itself.
class RegisterISequencer : public engine::Behaviour {
 public:
  void Start() override;
  // The sequencers made so far; they live until the reload reset.
  static const std::vector<std::unique_ptr<Sequencer>>& MadeSequencers();
  static void ResetClassState();
};

}  // namespace zindle
