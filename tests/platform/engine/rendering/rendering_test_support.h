#pragma once
// Shared by the rendering tests: a player on a manual clock whose frames last an exact binary
// fraction of a second (so that times add up without rounding), and a state-machine behaviour
// that writes every hook it gets into an event list.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/rendering.h"

namespace renderingtest {

using Events = std::vector<std::string>;

constexpr float kFrame = 0.125f;

class PlayerTest : public testing::Test {
 protected:
  PlayerTest() { player.SetManualDelta(kFrame); }
  void Frames(int n) { player.RunFrames(n); }

  engine::Player player;
  engine::ScopedLogCapture log;
};

// Writes "<label>:<hook> <state>" with the state named from a list of candidates.
class HookLog : public engine::StateMachineBehaviour {
 public:
  HookLog(std::string label, Events* events, std::vector<std::string> names)
      : label_(std::move(label)), events_(events), names_(std::move(names)) {}

  void Awake() override { Add("awake"); }
  void OnDestroy() override { Add("destroy"); }
  void OnStateEnter(engine::Animator*, const engine::AnimatorStateInfo& info, int) override { Add("enter " + NameOf(info)); }
  void OnStateExit(engine::Animator*, const engine::AnimatorStateInfo& info, int) override { Add("exit " + NameOf(info)); }
  void OnStateUpdate(engine::Animator*, const engine::AnimatorStateInfo& info, int) override {
    if (logUpdates) Add("update " + NameOf(info));
  }
  void OnStateMachineEnter(engine::Animator*, int) override { Add("machine enter"); }
  void OnStateMachineExit(engine::Animator*, int) override { Add("machine exit"); }

  bool logUpdates = false;

 private:
  std::string NameOf(const engine::AnimatorStateInfo& info) const {
    for (const auto& n : names_) {
      if (info.IsName(n)) return n;
    }
    return "?";
  }
  void Add(const std::string& what) { events_->push_back(label_ + ":" + what); }

  std::string label_;
  Events* events_;
  std::vector<std::string> names_;
};

}  // namespace renderingtest
