#pragma once
// The description an Animator runs: parameters, and per layer its states, the transitions
// between them, animation events and state-machine behaviours. It is plain data, built in code
// (content) and shared by every animator that runs it; each animator makes its own behaviours.
//
// States. A state has a name (unique in its layer), a length in seconds at speed 1, a loop flag,
// a speed, an optional tag and the path of the sub-state machine it sits in ("" for the layer's
// own machine; "A/B" is machine B inside machine A). Nothing is animated: a state only runs its
// clock (see animator.h).
//
// Transitions are instant and keep to what the game needs: a transition switches to a named state
// of the same layer when all of its conditions hold (bool or trigger set or clear, int or float
// compared with a threshold) and, with hasExitTime, once the state's normalised time has reached
// exitTime. A transition needs at least one condition or an exit time. The triggers a transition
// tests are consumed when it fires. Any-state transitions are tested before the current state's
// own, and skip the current state unless canTransitionToSelf.
//
// Animation events sit on a state at a normalised time in [0, 1] and are raised each time the
// state's clock passes that time (on every loop of a looping state).
//
// Behaviours are made from factories, one set per animator, when the controller is given to it.
// A state's behaviours get the state calls of that state; a sub-state machine's behaviours get
// the state calls of every state inside it, and the machine calls when it is entered or left.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class StateMachineBehaviour;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  int nameHash() const;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  // If / IfNot: a bool or trigger is set / clear. Greater, Less: an int or float against the
  // threshold. Equals, NotEqual: an int against the threshold.
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
};

struct AnimatorStateTransition {
  std::string destinationState;
  std::deque<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalised time of the source state from which the transition may fire.
  float exitTime = 1.0f;
  // For any-state transitions: whether the current state may be entered again.
  bool canTransitionToSelf = false;

  AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
  AnimatorStateTransition& SetExitTime(float normalizedTime);
};

struct AnimationEvent {
  std::string functionName;
  // In [0, 1] of the state's length.
  float normalizedTime = 0.0f;
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

using StateMachineBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1.0f;
  bool loop = false;
  float speed = 1.0f;
  std::string stateMachine;
  std::deque<AnimatorStateTransition> transitions;
  std::deque<AnimationEvent> events;
  std::deque<StateMachineBehaviourFactory> behaviours;

  AnimatorStateTransition& AddTransition(std::string destinationState);
  AnimatorState& AddEvent(float normalizedTime, std::string functionName);
  AnimatorState& AddEvent(AnimationEvent event);
  AnimatorState& AddStateMachineBehaviour(StateMachineBehaviourFactory factory);
  // A behaviour of class T made from copies of args.
  template <class T, class... Args>
  AnimatorState& AddStateMachineBehaviour(Args... args) {
    return AddStateMachineBehaviour([args...]() -> std::unique_ptr<StateMachineBehaviour> {
      return std::make_unique<T>(args...);
    });
  }
};

struct AnimatorStateMachine {
  // "A" or "A/B"; the layer's own machine has no entry.
  std::string path;
  std::deque<StateMachineBehaviourFactory> behaviours;

  AnimatorStateMachine& AddStateMachineBehaviour(StateMachineBehaviourFactory factory);
  template <class T, class... Args>
  AnimatorStateMachine& AddStateMachineBehaviour(Args... args) {
    return AddStateMachineBehaviour([args...]() -> std::unique_ptr<StateMachineBehaviour> {
      return std::make_unique<T>(args...);
    });
  }
};

struct AnimatorControllerLayer {
  std::string name;
  // The state the layer starts in; the first state when empty.
  std::string defaultState;
  float defaultWeight = 1.0f;
  std::deque<AnimatorState> states;
  std::deque<AnimatorStateTransition> anyStateTransitions;
  std::deque<AnimatorStateMachine> stateMachines;

  AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = false, std::string stateMachine = {});
  AnimatorStateTransition& AddAnyStateTransition(std::string destinationState);
  // The machine of that path, made when there is none.
  AnimatorStateMachine& AddStateMachine(std::string path);
  AnimatorState* FindState(std::string_view name);
  const AnimatorState* FindState(std::string_view name) const;
};

class AnimatorController {
 public:
  std::string name;
  std::deque<AnimatorControllerParameter> parameters;
  std::deque<AnimatorControllerLayer> layers;

  AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
  AnimatorControllerLayer& AddLayer(std::string name);
  // Layer 0, made as "Base Layer" when there is none.
  AnimatorControllerLayer& BaseLayer();
  AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = false, std::string stateMachine = {}) {
    return BaseLayer().AddState(std::move(name), length, loop, std::move(stateMachine));
  }

  // Throws std::invalid_argument naming the first fault: a parameter without a name or whose name
  // hashes like another's; a layer without a name or named twice; a state without a name, named
  // twice in its layer, with a length or speed that is negative or not a number, or an empty part
  // in its machine path; an unknown default state; a transition to an unknown state, without
  // conditions or exit time, or with a condition on an unknown parameter or one of the wrong type;
  // an event outside [0, 1]; an empty behaviour factory.
  void Validate() const;
};

}  // namespace engine
