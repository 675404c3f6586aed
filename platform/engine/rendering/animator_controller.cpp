/*
 * Builds an animator controller as plain data and checks it before it is run. The Add calls append
 * to the controller, its layers, states and transitions and hand back a reference, either to the
 * new part for filling in or to the same object for chaining. They refuse nothing: duplicates,
 * unknown names and bad numbers are stored as given. Validate then walks the finished tree and
 * throws at the first fault, so it belongs after the last change. States and parameters refer to
 * each other by name, which lets a transition be added before the state it leads to.
 */
#include "platform/engine/rendering/animator_controller.h"

#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/engine/rendering/name_hash.h"

namespace engine {

namespace {

// Being noreturn, it lets callers use a pointer straight after the null check that calls it.
[[noreturn]] void Fail(const std::string& controller, const std::string& what) {
  throw std::invalid_argument("[AnimatorController] Validate() - '" + controller + "': " + what);
}

// The finite test turns away NaN and infinity; zero passes, so a state may have length 0 or speed
// 0.
bool NonNegativeNumber(float v) { return std::isfinite(v) && v >= 0.0f; }

const AnimatorControllerParameter* FindParameter(const AnimatorController& c, const std::string& name) {
  for (const auto& p : c.parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// Triggers are tested like bools, and equality is kept to integers: Equals on a Float parameter is
// refused, while Greater on it is accepted.
bool ConditionFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using T = AnimatorControllerParameterType;
  switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
      return type == T::Bool || type == T::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
      return type == T::Int || type == T::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
      return type == T::Int;
  }
  // Reached only by a mode value outside the enumerators above, which then fits no type.
  return false;
}

void CheckTransition(const AnimatorController& c, const AnimatorControllerLayer& layer,
                     const AnimatorStateTransition& t, const std::string& from) {
  const std::string where = "the transition " + from + " -> '" + t.destinationState + "' in layer '" + layer.name + "'";
  // The destination is searched in the transition's own layer only, so a state of another layer
  // counts as unknown.
  if (layer.FindState(t.destinationState) == nullptr) Fail(c.name, where + " leads to an unknown state");
  if (t.conditions.empty() && !t.hasExitTime) Fail(c.name, where + " has neither conditions nor an exit time");
  // There is no upper bound, since normalised time grows past 1: an exit time of 2.5 means halfway
  // through the third pass. Without hasExitTime the stored number is not looked at.
  if (t.hasExitTime && !NonNegativeNumber(t.exitTime)) Fail(c.name, where + " has a bad exit time");
  for (const auto& cond : t.conditions) {
    const AnimatorControllerParameter* p = FindParameter(c, cond.parameter);
    if (p == nullptr) Fail(c.name, where + " tests the unknown parameter '" + cond.parameter + "'");
    if (!ConditionFits(cond.mode, p->type)) {
      Fail(c.name, where + " tests the parameter '" + cond.parameter + "' in a way its type does not allow");
    }
  }
}

bool GoodMachinePath(const std::string& path) {
  // Empty stands for the layer's own machine; returning here also keeps front() and back() off an
  // empty string.
  if (path.empty()) return true;
  if (path.front() == '/' || path.back() == '/') return false;
  // No part of the path may be empty: "A/B" passes, while "/A", "A/" and "A//B" fail.
  return path.find("//") == std::string::npos;
}

}  // namespace

int AnimatorControllerParameter::nameHash() const { return detail::NameHash(name); }

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
  // The condition's fields run mode, parameter, threshold, an order that differs from this
  // method's arguments.
  conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::SetExitTime(float normalizedTime) {
  // The flag is what makes the time count, so an exit time of 0 is distinct from having none.
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destinationState) {
  transitions.emplace_back();
  transitions.back().destinationState = std::move(destinationState);
  return transitions.back();
}

AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string functionName) {
  AnimationEvent e;
  e.normalizedTime = normalizedTime;
  e.functionName = std::move(functionName);
  return AddEvent(std::move(e));
}

AnimatorState& AnimatorState::AddEvent(AnimationEvent event) {
  // Events stay in the order added, whatever their times.
  events.push_back(std::move(event));
  return *this;
}

AnimatorState& AnimatorState::AddStateMachineBehaviour(StateMachineBehaviourFactory factory) {
  behaviours.push_back(std::move(factory));
  return *this;
}

AnimatorStateMachine& AnimatorStateMachine::AddStateMachineBehaviour(StateMachineBehaviourFactory factory) {
  behaviours.push_back(std::move(factory));
  return *this;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string name, float length, bool loop, std::string stateMachine) {
  states.emplace_back();
  AnimatorState& s = states.back();
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.stateMachine = std::move(stateMachine);
  return s;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destinationState) {
  anyStateTransitions.emplace_back();
  anyStateTransitions.back().destinationState = std::move(destinationState);
  return anyStateTransitions.back();
}

// Asking again for the same path gives back the existing machine, so behaviours added in separate
// calls gather on one entry. AddState, in contrast, appends a second state of the same name, which
// Validate refuses.
AnimatorStateMachine& AnimatorControllerLayer::AddStateMachine(std::string path) {
  for (auto& m : stateMachines) {
    if (m.path == path) return m;
  }
  stateMachines.emplace_back();
  stateMachines.back().path = std::move(path);
  return stateMachines.back();
}

AnimatorState* AnimatorControllerLayer::FindState(std::string_view name) {
  // The match is on the state's own name, not its full path, and the first one wins.
  for (auto& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const AnimatorState* AnimatorControllerLayer::FindState(std::string_view name) const {
  for (const auto& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string paramName,
                                                              AnimatorControllerParameterType type) {
  parameters.emplace_back();
  parameters.back().name = std::move(paramName);
  parameters.back().type = type;
  return parameters.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string layerName) {
  layers.emplace_back();
  layers.back().name = std::move(layerName);
  return layers.back();
}

// Creates a layer only when there is none; otherwise the first layer is returned, whatever its
// name.
AnimatorControllerLayer& AnimatorController::BaseLayer() {
  if (layers.empty()) return AddLayer("Base Layer");
  return layers.front();
}

void AnimatorController::Validate() const {
  std::set<int> hashes;
  for (const auto& p : parameters) {
    if (p.name.empty()) Fail(name, "a parameter has no name");
    // Uniqueness is judged by hash because the animator finds parameters by hash. Two different
    // names with the same hash are therefore refused too, with this same message.
    if (!hashes.insert(p.nameHash()).second) Fail(name, "the parameter '" + p.name + "' is declared twice");
  }
  std::set<std::string> layerNames;
  for (const auto& layer : layers) {
    if (layer.name.empty()) Fail(name, "a layer has no name");
    if (!layerNames.insert(layer.name).second) Fail(name, "the layer '" + layer.name + "' is declared twice");
    // Starts afresh for each layer, so two layers may both have a state called "Idle".
    std::set<int> stateHashes;
    for (const auto& s : layer.states) {
      const std::string where = "the state '" + s.name + "' in layer '" + layer.name + "'";
      if (s.name.empty()) Fail(name, "a state in layer '" + layer.name + "' has no name");
      if (!stateHashes.insert(detail::NameHash(s.name)).second) Fail(name, where + " is declared twice");
      if (!NonNegativeNumber(s.length)) Fail(name, where + " has a bad length");
      if (!NonNegativeNumber(s.speed)) Fail(name, where + " has a bad speed");
      if (!GoodMachinePath(s.stateMachine)) Fail(name, where + " has a bad machine path '" + s.stateMachine + "'");
      for (const auto& e : s.events) {
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well. Both ends are allowed: 0 and 1 pass, 1.01 does not.
        if (!(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f)) {
          Fail(name, where + " has the event '" + e.functionName + "' outside [0, 1]");
        }
      }
      for (const auto& f : s.behaviours) {
        if (!f) Fail(name, where + " has an empty behaviour factory");
      }
      for (const auto& t : s.transitions) CheckTransition(*this, layer, t, "'" + s.name + "'");
    }
    for (const auto& t : layer.anyStateTransitions) CheckTransition(*this, layer, t, "from any state");
    for (const auto& m : layer.stateMachines) {
      // An empty path is fine for a state but not here, as an entry in this list must name a
      // sub-state machine.
      if (m.path.empty() || !GoodMachinePath(m.path)) {
        Fail(name, "layer '" + layer.name + "' has a bad machine path '" + m.path + "'");
      }
      for (const auto& f : m.behaviours) {
        if (!f) Fail(name, "the machine '" + m.path + "' has an empty behaviour factory");
      }
    }
    // A layer may leave its default state unnamed; only a name that matches no state is an error.
    if (!layer.defaultState.empty() && layer.FindState(layer.defaultState) == nullptr) {
      Fail(name, "layer '" + layer.name + "' starts in the unknown state '" + layer.defaultState + "'");
    }
  }
}

}  // namespace engine
