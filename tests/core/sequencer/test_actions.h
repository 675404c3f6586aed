#pragma once
// Actions for the sequencer tests. The tween-backed ones are made in their own file, so that this
// header stays free of the tween library.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sequencer/sequence_actions.h"
#include "platform/engine/routine.h"

namespace seqtest {

// A routine action whose routine logs each of its steps and yields `steps` times.
class StepsAction : public zindle::ACoroutineSequenceAction {
 public:
  StepsAction(int steps, std::vector<std::string>* log, std::string name = "a")
      : steps_(steps), log_(log), name_(std::move(name)) {}
  int started = 0;
  int finished = 0;
  std::vector<float> deltas;

 protected:
  engine::Routine CoroutineMethod() override { return Body(); }
  void HandleCoroutineStarted() override { ++started; }
  void HandleCoroutineCompleted() override { ++finished; }

 private:
  engine::Routine Body() {
    for (int i = 0; i < steps_; ++i) {
      deltas.push_back(DeltaTime);
      if (log_) log_->push_back(name_ + ".step" + std::to_string(i));
      co_await engine::NextFrame{};
    }
    if (log_) log_->push_back(name_ + ".end");
  }
  int steps_;
  std::vector<std::string>* log_;
  std::string name_;
};

// Counts the action's callbacks.
struct CallbackCounts {
  int play = 0, complete = 0, kill = 0, disposed = 0;
  void Attach(zindle::ASequenceAction& a) {
    a.SetOnPlay([this](zindle::ASequenceAction*) { ++play; });
    a.SetOnComplete([this](zindle::ASequenceAction*) { ++complete; });
    a.SetOnKill([this](zindle::ASequenceAction*) { ++kill; });
    a.SetOnDisposed([this](zindle::ASequenceAction*) { ++disposed; });
  }
};

// A tween action over a float from 0 to 1 (linear), writing into *value.
std::shared_ptr<zindle::ASequenceAction> MakeFloatTweenAction(float duration, float delay, float* value);
// Whether the tween of such an action is still alive.
bool TweenOfActionAlive(const std::shared_ptr<zindle::ASequenceAction>& action);
void ResetTweens();

}  // namespace seqtest
