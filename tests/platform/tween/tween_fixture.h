#pragma once
// Shared set-up for the tween tests: every test starts and ends with no tweens alive, and drives
// the clock in exact steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/tween.h"

namespace tween_test {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::TweenManager::Reset(); }
  void TearDown() override { engine::TweenManager::Reset(); }

  static void Frame(float dt, engine::UpdateType type = engine::UpdateType::Normal) {
    engine::TweenManager::Update(type, dt);
  }
  static void Frames(int n, float dt, engine::UpdateType type = engine::UpdateType::Normal) {
    for (int i = 0; i < n; ++i) Frame(dt, type);
  }
};

// A float that counts how often the tween wrote it.
struct Probe {
  float value = 0.0f;
  int writes = 0;

  engine::Tween To(float end, float duration) {
    return engine::Tweens::To([this] { return value; },
                              [this](float v) {
                                value = v;
                                ++writes;
                              },
                              end, duration)
        .SetEase(engine::Ease::Linear);
  }
};

// Records callbacks by name, in order.
struct Log {
  std::vector<std::string> events;
  std::function<void()> Add(std::string name) {
    return [this, name] { events.push_back(name); };
  }
  void Attach(engine::Tween& t) {
    t.OnPlay(Add("play"))
        .OnStart(Add("start"))
        .OnUpdate(Add("update"))
        .OnStepComplete(Add("step"))
        .OnComplete(Add("complete"))
        .OnRewind(Add("rewind"))
        .OnKill(Add("kill"));
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e == name ? 1 : 0;
    return n;
  }
};

}  // namespace tween_test
