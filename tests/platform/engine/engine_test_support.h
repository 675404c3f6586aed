#pragma once
// Shared by the engine's tests and the tests of the folders under it: a behaviour that writes every
// hook it gets into an event list, and a fresh screen and input.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace enginetest {

using Events = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  using Hook = std::function<void(Recorder&)>;

  Recorder(std::string label, Events* events) : label(std::move(label)), events(events) {}

  void Awake() override { Run("Awake", onAwake); }
  void OnEnable() override { Run("OnEnable", onEnable); }
  void Start() override { Run("Start", onStart); }
  void FixedUpdate() override { Run("FixedUpdate", onFixedUpdate); }
  void Update() override { Run("Update", onUpdate); }
  void LateUpdate() override { Run("LateUpdate", onLateUpdate); }
  void OnDisable() override { Run("OnDisable", onDisable); }
  void OnDestroy() override { Run("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Add(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Add("Quit"); }
  void OnTransformParentChanged() override { Add("ParentChanged"); }

  void Add(const std::string& what) {
    if (events != nullptr) events->push_back(label + ":" + what);
  }

  std::string label;
  Events* events;
  Hook onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

 private:
  void Run(const char* hook, const Hook& extra) {
    Add(hook);
    if (extra) extra(*this);
  }
};

// The events without the ones of the named hooks (e.g. "FixedUpdate", which depends on the clock).
inline Events Without(const Events& events, const std::vector<std::string>& hooks) {
  Events out;
  for (const auto& e : events) {
    bool drop = false;
    for (const auto& h : hooks) {
      if (e.size() > h.size() && e.compare(e.size() - h.size(), h.size(), h) == 0 && e[e.size() - h.size() - 1] == ':') {
        drop = true;
      }
    }
    if (!drop) out.push_back(e);
  }
  return out;
}

// The screen and the input are class-level: they start fresh before the test's player exists and
// again after it is gone.
struct FreshDevice {
  FreshDevice() {
    engine::Screen::Reset();
    engine::Input::Reset();
  }
  ~FreshDevice() {
    engine::Input::Reset();
    engine::Screen::Reset();
  }
};

// Adds a recorder to a new object.
inline Recorder* MakeRecorder(const std::string& label, Events* events, engine::Transform* parent = nullptr) {
  auto* go = engine::GameObject::Create(label, parent);
  return go->AddComponent<Recorder>(label, events);
}

}  // namespace enginetest
