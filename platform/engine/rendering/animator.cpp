/*
 * Runs an animator controller: one state machine per layer, with typed parameters, timed events
 * and behaviour hooks. Install turns the controller's description into runtime tables for this
 * animator, resolving names to indices. Each frame Update advances the layers in order, raising
 * events, calling update hooks and then testing transitions. State changes asked for by Play,
 * OnEnable, OnDisable or Rebind pass through a queue, and busy_ holds them back while an advance
 * or an earlier operation is still running. Parameter writes skip the queue, take effect at once
 * and are also kept in a bounded history.
 */
#include "platform/engine/rendering/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"

namespace engine {

namespace {

using ParamType = AnimatorControllerParameterType;

// More loops than this in one advance (a tiny length and a huge delta) raise the events of the
// newest loops only.
constexpr double kMaxLoopsPerAdvance = 100.0;

const char* TypeName(ParamType t) {
  switch (t) {
    case ParamType::Float:
      return "float";
    case ParamType::Int:
      return "int";
    case ParamType::Bool:
      return "bool";
    case ParamType::Trigger:
      return "trigger";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

// Machine paths are written with slashes, but the full paths that get hashed use dots.
std::string Dotted(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '/', '.');
  return out;
}

// "A/B" -> {"A", "A/B"}.
std::vector<std::string> MachinePrefixes(const std::string& path) {
  std::vector<std::string> out;
  if (path.empty()) return out;
  // Going one past the last character lets the end act as a separator, so the whole path comes out
  // last, after its enclosing machines.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') out.push_back(path.substr(0, i));
  }
  return out;
}

// Machine lists run from outermost to innermost, so equal leading indices are the machines both
// states sit in: {0, 1} and {0, 2} give 1.
std::size_t CommonPrefix(const std::vector<int>& a, const std::vector<int>& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Runs a handler set of an event, logging what escapes it.
template <class F>
void Raise(const char* what, const std::string& owner, F&& invoke) {
  // An exception let through here would unwind Update and skip the remaining layers, their
  // transitions and the queued operations.
  try {
    invoke();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Animator] a handler of ") + what + " on '" + owner + "' failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[Animator] a handler of ") + what + " on '" + owner + "' failed");
  }
}

// How a message names a parameter or state: by name when known, else by hash. Appended piece by
// piece: g++ 12 at -O2 wrongly warns of overlapping copies (-Wrestrict) in `"#" + std::to_string(h)`.
std::string ParameterLabel(int hash, std::string_view name) {
  std::string label;
  if (name.empty()) {
    label = "#";
    label += std::to_string(hash);
  } else {
    label = "'";
    label += name;
    label += "'";
  }
  return label;
}

// Marks the animator busy for a scope. It puts back the earlier value rather than false, so an
// inner scope that ends does not release an outer one, and it does so on an exception too.
struct BusyScope {
  explicit BusyScope(bool& flag) : flag(flag), previous(flag) { flag = true; }
  ~BusyScope() { flag = previous; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool& flag;
  bool previous;
};

}  // namespace

// ---- AnimatorStateInfo ----

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // Either the bare state name or the full dotted path matches. A full path hash of 0 marks an
  // info without a state, which matches nothing.
  const int h = detail::NameHash(name);
  return (h == shortNameHash_ || h == fullPathHash_) && fullPathHash_ != 0;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  // The empty tag is refused up front because untagged states carry tag hash 0.
  return !tag.empty() && fullPathHash_ != 0 && detail::NameHash(tag) == tagHash_;
}

StateMachineBehaviour::~StateMachineBehaviour() = default;

// ---- Animator: controller ----

template <class F>
void Animator::Guarded(const char* what, const StateMachineBehaviour* b, F&& call) {
  // One failing behaviour is logged and the loop that called it goes on to the next.
  try {
    call();
  } catch (const std::exception& e) {
    // typeid of the dereferenced pointer gives the derived behaviour's type, since the base is
    // polymorphic; b must therefore not be null.
    Log::Error(std::string("[Animator] ") + what + " of " + typeid(*b).name() + " on '" + Name() +
               "' failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("[Animator] ") + what + " of " + typeid(*b).name() + " on '" + Name() + "' failed");
  }
}


Animator::~Animator() {
  // Normally OnDestroy has let the behaviours go; an animator that never woke still has them.
  for (auto& l : layers_) {
    for (auto& st : l.states) {
      for (auto& b : st.behaviours) {
        // Swallowed because an exception leaving a destructor ends the program.
        try {
          b->Unload();
        } catch (...) {
        }
      }
    }
    for (auto& m : l.machines) {
      for (auto& b : m.behaviours) {
        try {
          b->Unload();
        } catch (...) {
        }
      }
    }
  }
}

void Animator::SetRuntimeAnimatorController(AnimatorController controller) {
  // Gives this animator a controller of its own; through the pointer overload several animators
  // can share one.
  SetRuntimeAnimatorController(std::make_shared<const AnimatorController>(std::move(controller)));
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  // Installing destroys the layers and behaviours that the loop around the running hook is still
  // walking, so it is refused instead of queued.
  if (busy_) {
    throw std::logic_error("[Animator] SetRuntimeAnimatorController() - not from inside a hook of the animator on '" +
                           Name() + "'");
  }
  // Done before anything is torn down: if Validate throws, the old controller stays in place. A
  // null controller is accepted and just removes the current one.
  if (controller) controller->Validate();
  Install(std::move(controller));
}

// Swaps controllers in three steps: leave the old states, rebuild the tables while busy, enter the
// new default states. The order matters because exit hooks need the old behaviours and enter hooks
// need finished tables.
void Animator::Install(std::shared_ptr<const AnimatorController> controller) {
  Op leave;
  leave.kind = Op::Kind::LeaveAll;
  Submit(leave);
  {
    // While the tables are rebuilt, a Play from a behaviour's load or unload is queued rather than
    // run on half-built layers. Such operations run before the EnterAll submitted at the end,
    // which then skips the layers they have entered.
    BusyScope busy(busy_);
    Uninstall();
    controller_ = std::move(controller);
    if (controller_) {
      const AnimatorController& c = *controller_;
      // values_ and the controller's parameters share one index, which parameterByHash_ finds from
      // the name hash.
      values_.assign(c.parameters.size(), Value{});
      for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        parameterByHash_[c.parameters[i].nameHash()] = static_cast<int>(i);
      }
      // Sized once, so the reference l taken below stays valid while its layer is filled.
      layers_.resize(c.layers.size());
      for (std::size_t li = 0; li < c.layers.size(); ++li) {
        const AnimatorControllerLayer& desc = c.layers[li];
        LayerRuntime& l = layers_[li];
        // Every machine a state sits in or behaviours were given to, with its enclosing ones.
        std::map<std::string, int> machineIndex;
        // Finds the machine at a path or creates it on first sight. Callers keep the index, which
        // stays right while l.machines grows.
        auto machineOf = [&](const std::string& path) {
          auto it = machineIndex.find(path);
          if (it != machineIndex.end()) return it->second;
          const int index = static_cast<int>(l.machines.size());
          l.machines.emplace_back();
          l.machines.back().path = path;
          l.machines.back().pathHash = StringToHash(desc.name + "." + Dotted(path));
          machineIndex.emplace(path, index);
          return index;
        };
        for (const auto& m : desc.stateMachines) {
          for (const auto& prefix : MachinePrefixes(m.path)) machineOf(prefix);
        }
        for (const auto& s : desc.states) {
          StateRuntime sr;
          sr.shortHash = StringToHash(s.name);
          // Layer Base, machine A/B and state Run give "Base.A.B.Run"; a state outside any machine
          // gives "Base.Run".
          sr.fullHash = StringToHash(desc.name + "." + (s.stateMachine.empty() ? "" : Dotted(s.stateMachine) + ".") + s.name);
          sr.tagHash = s.tag.empty() ? 0 : StringToHash(s.tag);
          for (const auto& prefix : MachinePrefixes(s.stateMachine)) sr.machines.push_back(machineOf(prefix));
          // The controller is const and may be shared, so its events stay where they are and a
          // list of indices is sorted instead. The stable sort keeps events of equal time in their
          // listed order.
          for (std::size_t e = 0; e < s.events.size(); ++e) sr.eventOrder.push_back(static_cast<int>(e));
          std::stable_sort(sr.eventOrder.begin(), sr.eventOrder.end(), [&s](int a, int b) {
            return s.events[static_cast<std::size_t>(a)].normalizedTime < s.events[static_cast<std::size_t>(b)].normalizedTime;
          });
          l.states.push_back(std::move(sr));
        }
        for (std::size_t si = 0; si < l.states.size(); ++si) {
          // Both the bare name and the full path lead to the state, so Play and HasState accept
          // either hash.
          l.stateByHash.emplace(l.states[si].shortHash, static_cast<int>(si));
          l.stateByHash.emplace(l.states[si].fullHash, static_cast<int>(si));
        }
        // Destinations are looked up by bare state name within this layer; -1 means none, and
        // SwitchNow does nothing for it.
        auto indexOf = [&desc](const std::string& stateName) {
          for (std::size_t si = 0; si < desc.states.size(); ++si) {
            if (desc.states[si].name == stateName) return static_cast<int>(si);
          }
          return -1;
        };
        // One index per condition, in the same order, because ConditionsHold pairs the two lists
        // by position. An unknown parameter gives -1 there, and its condition fails.
        auto parametersOf = [this](const AnimatorStateTransition& t) {
          std::vector<int> indices;
          for (const auto& condition : t.conditions) indices.push_back(FindParameter(StringToHash(condition.parameter)));
          return indices;
        };
        for (std::size_t si = 0; si < desc.states.size(); ++si) {
          for (const auto& t : desc.states[si].transitions) {
            // targets and conditionParameters stay in step with the state's transitions;
            // TryTransitions uses one index for all three.
            l.states[si].targets.push_back(indexOf(t.destinationState));
            l.states[si].conditionParameters.push_back(parametersOf(t));
          }
        }
        for (const auto& t : desc.anyStateTransitions) {
          l.anyTargets.push_back(indexOf(t.destinationState));
          l.anyConditionParameters.push_back(parametersOf(t));
        }
        // The named default, else the first state. A layer without states gets -1 and is passed
        // over by entering and advancing.
        l.defaultState = desc.states.empty() ? -1 : (desc.defaultState.empty() ? 0 : indexOf(desc.defaultState));

        // The behaviours, one set for this animator.
        auto make = [this](const StateMachineBehaviourFactory& factory,
                           std::vector<std::unique_ptr<StateMachineBehaviour>>& into) {
          std::unique_ptr<StateMachineBehaviour> b;
          try {
            b = factory();
          } catch (const std::exception& e) {
            Log::Error("[Animator] making a behaviour for '" + Name() + "' failed: " + e.what());
            return;
          }
          // Skipping null results keeps the behaviour lists free of null pointers, which the hook
          // loops rely on.
          if (!b) return;
          // A behaviour whose Awake throws is logged and still kept.
          Guarded("Awake", b.get(), [&] { b->Load(); });
          into.push_back(std::move(b));
        };
        // Behaviours are made after the layer's states, machines and transitions are in place,
        // those of states before those of machines.
        for (std::size_t si = 0; si < desc.states.size(); ++si) {
          for (const auto& f : desc.states[si].behaviours) make(f, l.states[si].behaviours);
        }
        for (const auto& m : desc.stateMachines) {
          for (const auto& f : m.behaviours) make(f, l.machines[static_cast<std::size_t>(machineOf(m.path))].behaviours);
        }
      }
      // Picks each layer's starting state; without this the EnterAll below would not know where to
      // begin.
      ResetToDefaults();
    }
  }
  // Does nothing while the animator is off; OnEnable submits the same operation later.
  Op enter;
  enter.kind = Op::Kind::EnterAll;
  Submit(enter);
}

// Unloads the behaviours and drops the runtime tables. It calls no exit hooks, so Install submits
// a LeaveAll first. A second call finds no layers and does nothing.
void Animator::Uninstall() {
  for (auto& l : layers_) {
    for (auto& s : l.states) {
      for (auto& b : s.behaviours) Guarded("OnDestroy", b.get(), [&] { b->Unload(); });
    }
    for (auto& m : l.machines) {
      for (auto& b : m.behaviours) Guarded("OnDestroy", b.get(), [&] { b->Unload(); });
    }
  }
  // Cleared only after the loops, so each behaviour is told of its end while the others still
  // exist.
  layers_.clear();
  values_.clear();
  parameterByHash_.clear();
  controller_.reset();
}

// Returns parameters, layer weights and states to the controller's defaults. It moves states
// without calling hooks and leaves the entered flags alone, so the layers must have been left, or
// not yet entered, when it runs.
void Animator::ResetToDefaults() {
  if (!controller_) return;
  const AnimatorController& c = *controller_;
  for (std::size_t i = 0; i < c.parameters.size(); ++i) {
    const AnimatorControllerParameter& p = c.parameters[i];
    values_[i] = Value{p.defaultFloat, p.defaultInt, p.defaultBool};
  }
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    LayerRuntime& l = layers_[li];
    l.weight = c.layers[li].defaultWeight;
    l.state = l.defaultState;
    l.time = 0.0;
    l.endRaised = false;
    // The next advance counts as the first in the state, so events at its very start are raised.
    l.firstAdvance = true;
  }
}

// The pointers are owned by the layers and last until the controller is replaced or the animator
// is destroyed.
std::vector<StateMachineBehaviour*> Animator::AllBehaviours() const {
  std::vector<StateMachineBehaviour*> out;
  for (const auto& l : layers_) {
    for (const auto& s : l.states) {
      for (const auto& b : s.behaviours) out.push_back(b.get());
    }
    for (const auto& m : l.machines) {
      for (const auto& b : m.behaviours) out.push_back(b.get());
    }
  }
  return out;
}

// ---- Animator: the op queue ----

void Animator::Submit(const Op& op) {
  // With nothing in progress the operation runs before this returns. From inside a hook it waits,
  // and either the Drain already running or the one at the end of Update picks it up.
  ops_.push_back(op);
  if (!busy_) Drain();
}

void Animator::Drain() {
  BusyScope busy(busy_);
  // Hooks may submit more operations while one executes; testing the queue again runs those in
  // this same drain, in the order they were asked for.
  while (!ops_.empty()) {
    // Copied out and removed before running, since Execute can lead to additions to the queue.
    const Op op = ops_.front();
    ops_.pop_front();
    Execute(op);
  }
}

void Animator::Execute(const Op& op) {
  switch (op.kind) {
    case Op::Kind::Switch:
      // The layer is checked again here because the layers may have changed since Play found it,
      // as when an unloading behaviour calls Play while a controller is being replaced.
      if (static_cast<std::size_t>(op.layer) < layers_.size()) SwitchNow(op.layer, op.state, op.normalizedTime, op.keep);
      return;
    case Op::Kind::EnterAll:
      if (!on_) return;
      for (std::size_t li = 0; li < layers_.size(); ++li) {
        // Skipping entered layers means a repeated EnterAll does not call enter hooks twice.
        if (!layers_[li].entered && layers_[li].state >= 0) EnterNow(static_cast<int>(li), 0);
      }
      return;
    case Op::Kind::LeaveAll:
      for (std::size_t li = 0; li < layers_.size(); ++li) {
        if (layers_[li].entered) LeaveNow(static_cast<int>(li), 0);
      }
      // Reset comes after the exits, so exit hooks still see the state, time and parameters being
      // left.
      if (op.reset) ResetToDefaults();
      return;
  }
}

// Moves a layer to another state: exit hooks with the old state, then the new state and time, then
// enter hooks. While the animator is off only the state and time change, and the hooks come when
// OnEnable enters the layer. Execute calls it for Play, TryTransitions calls it directly within an
// advance.
void Animator::SwitchNow(int layer, int state, double normalizedTime, bool keep) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  if (state < 0 || static_cast<std::size_t>(state) >= l.states.size()) return;
  // A Play without an explicit time leaves the current state running; one with a time restarts it,
  // exit and enter hooks included.
  if (keep && l.state == state) return;
  const bool wasEntered = l.entered;
  // Machines shared by both states are neither left nor entered; when the animator is off every
  // machine is left, as it will all be entered again.
  const std::size_t common =
      on_ && l.state >= 0
          ? CommonPrefix(l.states[static_cast<std::size_t>(l.state)].machines, l.states[static_cast<std::size_t>(state)].machines)
          : 0;
  // Must come before l.state changes, since LeaveNow reads the state to leave from the layer.
  if (wasEntered) LeaveNow(layer, common);
  l.state = state;
  const AnimatorState& desc = StateDesc(layer, state);
  // Stored in seconds: a normalized time of 0.5 in a state of length 2 gives 1.0. Negative, NaN
  // and infinite times start at 0.
  l.time = (std::isfinite(normalizedTime) && normalizedTime > 0.0 ? normalizedTime : 0.0) * static_cast<double>(desc.length);
  // Lets OnStateEnd be raised once more for this new entry.
  l.endRaised = false;
  l.firstAdvance = true;
  // If the layer had not been entered, neither had its shared machines, so all are entered from
  // the outermost.
  if (on_) EnterNow(layer, wasEntered ? common : 0);
}

// Enters the machines from the outside in, starting after the first commonMachines, and then the
// state itself. l.state must be a valid index.
void Animator::EnterNow(int layer, std::size_t commonMachines) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  l.entered = true;
  const StateRuntime& s = l.states[static_cast<std::size_t>(l.state)];
  for (std::size_t m = commonMachines; m < s.machines.size(); ++m) {
    MachineRuntime& machine = l.machines[static_cast<std::size_t>(s.machines[m])];
    for (auto& b : machine.behaviours) {
      Guarded("OnStateMachineEnter", b.get(), [&] { b->OnStateMachineEnter(this, machine.pathHash); });
    }
  }
  CallStateHook(layer, &StateMachineBehaviour::OnStateEnter, "OnStateEnter");
}

// Mirrors EnterNow: the state exits first, then its machines from the inside out, stopping at the
// ones shared with the next state.
void Animator::LeaveNow(int layer, std::size_t commonMachines) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  CallStateHook(layer, &StateMachineBehaviour::OnStateExit, "OnStateExit");
  l.entered = false;
  const StateRuntime& s = l.states[static_cast<std::size_t>(l.state)];
  // Counts down without the unsigned index wrapping below zero: with three machines and one in
  // common it visits 2, then 1.
  for (std::size_t m = s.machines.size(); m-- > commonMachines;) {
    MachineRuntime& machine = l.machines[static_cast<std::size_t>(s.machines[m])];
    for (auto& b : machine.behaviours) {
      Guarded("OnStateMachineExit", b.get(), [&] { b->OnStateMachineExit(this, machine.pathHash); });
    }
  }
}

void Animator::CallStateHook(int layer, void (StateMachineBehaviour::*hook)(Animator*, const AnimatorStateInfo&, int),
                             const char* what) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  // Taken once, so all behaviours called here receive the same snapshot.
  const AnimatorStateInfo info = InfoOf(layer);
  StateRuntime& s = l.states[static_cast<std::size_t>(l.state)];
  for (auto& b : s.behaviours) Guarded(what, b.get(), [&] { (b.get()->*hook)(this, info, layer); });
  // Behaviours of the enclosing machines receive the state's hooks too, after the state's own and
  // from the innermost machine outwards.
  for (std::size_t m = s.machines.size(); m-- > 0;) {
    for (auto& b : l.machines[static_cast<std::size_t>(s.machines[m])].behaviours) {
      Guarded(what, b.get(), [&] { (b.get()->*hook)(this, info, layer); });
    }
  }
}

// ---- Animator: lifecycle and frames ----

void Animator::OnEnable() {
  // Set before submitting, because Execute ignores EnterAll while on_ is false.
  on_ = true;
  Op op;
  op.kind = Op::Kind::EnterAll;
  Submit(op);
}

void Animator::OnDisable() {
  // Cleared at once even when the LeaveAll has to wait, so an advance in progress stops raising
  // events and moving layers.
  on_ = false;
  Op op;
  op.kind = Op::Kind::LeaveAll;
  // Without a reset, state, time and parameters survive, and enabling again enters the same state
  // where it stood, with its enter hooks.
  op.reset = !keepStateOnDisable_;
  Submit(op);
}

// Behaviours are let go here, so the destructor normally has none left to unload.
void Animator::OnDestroy() { Uninstall(); }

void Animator::Update() {
  Update(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Update(float deltaTime) {
  // A call from inside a hook is dropped rather than queued; time does not advance twice within
  // one frame's loop.
  if (!on_ || !controller_ || busy_) return;
  {
    BusyScope busy(busy_);
    const double delta = static_cast<double>(deltaTime) * static_cast<double>(speed_);
    // on_ is read again for each layer, since a hook in one layer may switch the animator off
    // before the next.
    for (std::size_t li = 0; li < layers_.size() && on_; ++li) AdvanceLayer(static_cast<int>(li), delta);
  }
  // Plays asked for by hooks during the advance take effect here, once the layers have moved.
  Drain();
}

// Starts over from the defaults, parameters and layer weights included. While the animator is off
// the second operation does nothing, so the layers stay reset but not entered.
void Animator::Rebind() {
  Op leave;
  leave.kind = Op::Kind::LeaveAll;
  leave.reset = true;
  Submit(leave);
  Op enter;
  enter.kind = Op::Kind::EnterAll;
  Submit(enter);
}

// Counts whole passes as well: 5 seconds in a state of length 2 is 2.5, halfway through the third
// loop. The layer must have a state.
double Animator::NormalizedTime(int layer) const {
  const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState& desc = StateDesc(layer, l.state);
  if (desc.length > 0.0f) return l.time / static_cast<double>(desc.length);
  // With no length, a state that does not loop counts as finished, so it ends, and meets exit
  // times up to 1, in its first advance.
  return desc.loop ? 0.0 : 1.0;
}

// The caller guarantees a controller and valid indices; a state of -1 must be ruled out
// beforehand.
const AnimatorState& Animator::StateDesc(int layer, int state) const {
  return controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

AnimatorStateInfo Animator::InfoOf(int layer) const {
  AnimatorStateInfo info;
  const LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  // A layer without states yields a default info.
  if (l.state < 0) return info;
  const StateRuntime& s = l.states[static_cast<std::size_t>(l.state)];
  const AnimatorState& desc = StateDesc(layer, l.state);
  info.fullPathHash_ = s.fullHash;
  info.shortNameHash_ = s.shortHash;
  info.tagHash_ = s.tagHash;
  info.normalizedTime_ = static_cast<float>(NormalizedTime(layer));
  info.length_ = desc.length;
  // The state's own speed times the animator's, the same product that scales the time step.
  info.speed_ = desc.speed * speed_;
  info.loop_ = desc.loop;
  return info;
}

// Moves one layer by one frame, in a fixed order: time, events, update hooks, end of state,
// transitions. A step of zero still runs all of these, so transitions react to parameters while
// time stands still.
void Animator::AdvanceLayer(int layer, double delta) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0 || !l.entered) return;
  const AnimatorState& desc = StateDesc(layer, l.state);
  double step = delta * static_cast<double>(desc.speed);
  // The negated comparison catches NaN as well as negative steps; time stands still rather than
  // running backwards.
  if (!(step > 0.0) || !std::isfinite(step)) step = 0.0;
  const double from = NormalizedTime(layer);
  l.time += step;
  const double to = NormalizedTime(layer);
  // Read and cleared before any handler runs; only the first advance after an entry treats its
  // window as including the start.
  const bool first = l.firstAdvance;
  l.firstAdvance = false;

  const int state = l.state;
  RaiseEvents(layer, from, to, first);
  // A handler that switches the animator off has queued a LeaveAll, which takes care of the exit
  // hooks; nothing more is raised for this state here.
  if (!on_ || l.state != state) return;
  CallStateHook(layer, &StateMachineBehaviour::OnStateUpdate, "OnStateUpdate");
  if (!on_ || l.state != state) return;
  // Raised once per entry, since l.time keeps growing past the end. The flag is set before the
  // handlers are called.
  if (!desc.loop && to >= 1.0 && !l.endRaised) {
    l.endRaised = true;
    const AnimatorStateInfo info = InfoOf(layer);
    Raise("OnStateEnd", Name(), [&] { stateEnd_.Invoke(this, info, layer); });
    if (!on_ || l.state != state) return;
  }
  // Tested last, so handlers and update hooks of this frame can still set the parameters that
  // decide.
  TryTransitions(layer);
}

// Raises the events whose normalized time lies between from and to, in time order. The start is
// left out except on the first advance, so an event on the border of two frames is raised once.
void Animator::RaiseEvents(int layer, double from, double to, bool first) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  const int state = l.state;
  const AnimatorState& desc = StateDesc(layer, state);
  if (desc.events.empty()) return;
  const std::vector<int> order = l.states[static_cast<std::size_t>(state)].eventOrder;
  auto raise = [&](const AnimationEvent& e) {
    // l.time already holds the end of this advance, so handlers see that time rather than the
    // event's own.
    const AnimatorStateInfo info = InfoOf(layer);
    Raise("OnAnimationEvent", Name(), [&] { animationEvent_.Invoke(this, e, info, layer); });
    // A handler that switched the animator off ends the run of events.
    return on_;
  };
  auto inWindow = [&](double t) { return (first ? t >= from : t > from) && t <= to; };

  if (!(desc.length > 0.0f)) {
    // No time passes in the state: its events all fall on its first frame.
    if (!first) return;
    for (int i : order) {
      if (!raise(desc.events[static_cast<std::size_t>(i)])) return;
    }
    return;
  }
  if (!desc.loop) {
    // Times keep growing after the end of a state that does not loop, but the windows have then
    // moved past its events, so they are not raised again.
    for (int i : order) {
      const AnimationEvent& e = desc.events[static_cast<std::size_t>(i)];
      if (inWindow(static_cast<double>(e.normalizedTime)) && !raise(e)) return;
    }
    return;
  }
  // Each event is tested once per loop touched. From 0.9 to 2.2 covers loops 0, 1 and 2: an event
  // at 0.5 is raised at 1.5 only, one at 0.1 at both 1.1 and 2.1.
  double loop = std::floor(from);
  const double last = std::floor(to);
  // An advance from 0 to 250.5 starts at loop 150 instead of 0.
  if (last - loop > kMaxLoopsPerAdvance) loop = last - kMaxLoopsPerAdvance;
  for (; loop <= last; loop += 1.0) {
    for (int i : order) {
      const AnimationEvent& e = desc.events[static_cast<std::size_t>(i)];
      if (inWindow(loop + static_cast<double>(e.normalizedTime)) && !raise(e)) return;
    }
  }
}

// All conditions must hold, so a transition without conditions passes and depends on its exit time
// alone.
bool Animator::ConditionsHold(const AnimatorStateTransition& t, const std::vector<int>& parameters) const {
  for (std::size_t ci = 0; ci < t.conditions.size(); ++ci) {
    const AnimatorCondition& c = t.conditions[ci];
    const int index = parameters[ci];
    // The parameter was not found at install, so the transition can't fire.
    if (index < 0) return false;
    const Value& v = values_[static_cast<std::size_t>(index)];
    const bool isInt = controller_->parameters[static_cast<std::size_t>(index)].type == ParamType::Int;
    // Integers are compared as floats, because the threshold is one.
    const float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        // Triggers are tested here too, as they share the b field with bools.
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = number > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = number < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = number == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = number != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Clears the triggers among a transition's parameters once it has been chosen, so one set trigger
// does not fire again in a later frame or a later layer. Bools and numbers keep their values.
void Animator::ConsumeTriggers(const std::vector<int>& parameters) {
  for (const int index : parameters) {
    if (index >= 0 && controller_->parameters[static_cast<std::size_t>(index)].type == ParamType::Trigger) {
      values_[static_cast<std::size_t>(index)].b = false;
    }
  }
}

// Takes at most one transition: first those from any state, then the current state's own, each in
// listed order, and the first that is ready wins. The new state starts at 0 and gets no time until
// the next advance.
bool Animator::TryTransitions(int layer) {
  LayerRuntime& l = layers_[static_cast<std::size_t>(layer)];
  const AnimatorControllerLayer& desc = controller_->layers[static_cast<std::size_t>(layer)];
  const double now = NormalizedTime(layer);
  auto ready = [&](const AnimatorStateTransition& t, const std::vector<int>& parameters) {
    // The time counts whole loops, so an exit time of 0.75 is met from the first pass on and stays
    // met at 1.1 or 2.3.
    return (!t.hasExitTime || now >= static_cast<double>(t.exitTime)) && ConditionsHold(t, parameters);
  };
  for (std::size_t i = 0; i < desc.anyStateTransitions.size(); ++i) {
    const AnimatorStateTransition& t = desc.anyStateTransitions[i];
    const int target = l.anyTargets[i];
    // Without this check, a transition whose condition stays true would restart its own target
    // each frame.
    if (target == l.state && !t.canTransitionToSelf) continue;
    if (ready(t, l.anyConditionParameters[i])) {
      // Cleared before the switch, so a trigger that an enter or exit hook sets again is kept for
      // the next test.
      ConsumeTriggers(l.anyConditionParameters[i]);
      SwitchNow(layer, target, 0.0, false);
      return true;
    }
  }
  const AnimatorState& state = desc.states[static_cast<std::size_t>(l.state)];
  const StateRuntime& runtime = l.states[static_cast<std::size_t>(l.state)];
  for (std::size_t i = 0; i < state.transitions.size(); ++i) {
    const AnimatorStateTransition& t = state.transitions[i];
    if (ready(t, runtime.conditionParameters[i])) {
      ConsumeTriggers(runtime.conditionParameters[i]);
      SwitchNow(layer, runtime.targets[i], 0.0, false);
      return true;
    }
  }
  return false;
}

// ---- Animator: parameters ----

const std::deque<AnimatorControllerParameter>& Animator::parameters() const {
  // A static empty list gives the returned reference something that outlives the call when there
  // is no controller.
  static const std::deque<AnimatorControllerParameter> kNone;
  return controller_ ? controller_->parameters : kNone;
}

const AnimatorControllerParameter& Animator::GetParameter(int index) const {
  const auto& all = parameters();
  // Throws, unlike the lookups by name, which log a warning and carry on.
  if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
    throw std::out_of_range("[Animator] GetParameter() - index " + std::to_string(index) + " is outside the " +
                            std::to_string(all.size()) + " parameters of '" + Name() + "'");
  }
  return all[static_cast<std::size_t>(index)];
}

int Animator::FindParameter(int hash) const {
  auto it = parameterByHash_.find(hash);
  return it == parameterByHash_.end() ? -1 : it->second;
}

// Finds a parameter's index for a read or write and checks its type. No controller, an unknown
// hash or a type not in the list each logs its own warning and gives -1, on which writers change
// nothing and readers return false or zero.
int Animator::Resolve(const char* call, int hash, std::string_view name,
                      std::initializer_list<AnimatorControllerParameterType> types) const {
  const std::string label = ParameterLabel(hash, name);
  if (!controller_) {
    Log::Warning(std::string("[Animator] ") + call + " - '" + Name() + "' has no controller (parameter " + label + ")");
    return -1;
  }
  const int index = FindParameter(hash);
  if (index < 0) {
    Log::Warning(std::string("[Animator] ") + call + " - parameter " + label + " does not exist on '" + Name() + "'");
    return -1;
  }
  const ParamType type = controller_->parameters[static_cast<std::size_t>(index)].type;
  if (std::find(types.begin(), types.end(), type) == types.end()) {
    Log::Warning(std::string("[Animator] ") + call + " - parameter " + label + " of '" + Name() + "' is a " +
                 TypeName(type));
    return -1;
  }
  return index;
}

// Adds a write to the history, refused ones included: index -1 marks it as not applied. The oldest
// entries are dropped beyond the limit.
void Animator::Record(AnimatorParameterWrite::Kind kind, int hash, std::string_view name, int index, float value) {
  AnimatorParameterWrite w;
  w.kind = kind;
  w.nameHash = hash;
  // A write by hash that was resolved is still recorded under the parameter's name; an unresolved
  // one keeps only what the caller gave.
  w.name = index >= 0 ? controller_->parameters[static_cast<std::size_t>(index)].name : std::string(name);
  w.value = value;
  w.applied = index >= 0;
  writes_.push_back(std::move(w));
  while (writes_.size() > kParameterWriteHistory) writes_.pop_front();
}

// Shared by bools and triggers, whose values both live in b. The caller's type list decides which
// are accepted, and kind only affects the record.
void Animator::WriteBool(const char* call, int hash, std::string_view name, bool value,
                         AnimatorParameterWrite::Kind kind, std::initializer_list<AnimatorControllerParameterType> types) {
  const int index = Resolve(call, hash, name, types);
  Record(kind, hash, name, index, value ? 1.0f : 0.0f);
  if (index >= 0) values_[static_cast<std::size_t>(index)].b = value;
}

void Animator::WriteInteger(int hash, std::string_view name, int value) {
  const int index = Resolve("SetInteger()", hash, name, {ParamType::Int});
  // The history holds floats, so the integer is converted for the record while the parameter keeps
  // the exact value.
  Record(AnimatorParameterWrite::Kind::Integer, hash, name, index, static_cast<float>(value));
  if (index >= 0) values_[static_cast<std::size_t>(index)].i = value;
}

void Animator::WriteFloat(int hash, std::string_view name, float value) {
  const int index = Resolve("SetFloat()", hash, name, {ParamType::Float});
  Record(AnimatorParameterWrite::Kind::Float, hash, name, index, value);
  if (index >= 0) values_[static_cast<std::size_t>(index)].f = value;
}

bool Animator::ReadBool(int hash, std::string_view name) const {
  // Triggers may be read as bools: true while set and not yet used by a transition.
  const int index = Resolve("GetBool()", hash, name, {ParamType::Bool, ParamType::Trigger});
  return index >= 0 && values_[static_cast<std::size_t>(index)].b;
}

int Animator::ReadInteger(int hash, std::string_view name) const {
  const int index = Resolve("GetInteger()", hash, name, {ParamType::Int});
  return index >= 0 ? values_[static_cast<std::size_t>(index)].i : 0;
}

float Animator::ReadFloat(int hash, std::string_view name) const {
  const int index = Resolve("GetFloat()", hash, name, {ParamType::Float});
  return index >= 0 ? values_[static_cast<std::size_t>(index)].f : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
  // The name travels along with its hash only for messages and the history.
  WriteBool("SetBool()", StringToHash(name), name, value, AnimatorParameterWrite::Kind::Bool,
            {ParamType::Bool, ParamType::Trigger});
}
void Animator::SetBool(int id, bool value) {
  // With only a hash given, a warning shows it as "#" and the number.
  WriteBool("SetBool()", id, {}, value, AnimatorParameterWrite::Kind::Bool, {ParamType::Bool, ParamType::Trigger});
}
bool Animator::GetBool(std::string_view name) const { return ReadBool(StringToHash(name), name); }
bool Animator::GetBool(int id) const { return ReadBool(id, {}); }
void Animator::SetInteger(std::string_view name, int value) { WriteInteger(StringToHash(name), name, value); }
void Animator::SetInteger(int id, int value) { WriteInteger(id, {}, value); }
int Animator::GetInteger(std::string_view name) const { return ReadInteger(StringToHash(name), name); }
int Animator::GetInteger(int id) const { return ReadInteger(id, {}); }
void Animator::SetFloat(std::string_view name, float value) { WriteFloat(StringToHash(name), name, value); }
void Animator::SetFloat(int id, float value) { WriteFloat(id, {}, value); }
float Animator::GetFloat(std::string_view name) const { return ReadFloat(StringToHash(name), name); }
float Animator::GetFloat(int id) const { return ReadFloat(id, {}); }
void Animator::SetTrigger(std::string_view name) {
  // Stays set, even over many frames, until a transition uses it, it is written false or the
  // defaults are restored.
  WriteBool("SetTrigger()", StringToHash(name), name, true, AnimatorParameterWrite::Kind::Trigger, {ParamType::Trigger});
}
void Animator::SetTrigger(int id) {
  WriteBool("SetTrigger()", id, {}, true, AnimatorParameterWrite::Kind::Trigger, {ParamType::Trigger});
}
void Animator::ResetTrigger(std::string_view name) {
  WriteBool("ResetTrigger()", StringToHash(name), name, false, AnimatorParameterWrite::Kind::ResetTrigger,
            {ParamType::Trigger});
}
void Animator::ResetTrigger(int id) {
  WriteBool("ResetTrigger()", id, {}, false, AnimatorParameterWrite::Kind::ResetTrigger, {ParamType::Trigger});
}

// ---- Animator: states and layers ----

bool Animator::CheckLayer(const char* call, int layerIndex) const {
  if (layerIndex >= 0 && static_cast<std::size_t>(layerIndex) < layers_.size()) return true;
  Log::Warning(std::string("[Animator] ") + call + " - '" + Name() + "' has no layer " + std::to_string(layerIndex));
  return false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayHash("Play()", StringToHash(stateName), stateName, layer, normalizedTime);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
  PlayHash("Play()", stateNameHash, {}, layer, normalizedTime);
}

// Finds the state now but only submits the switch, so a call from inside a hook returns while the
// old state is still current. Layer -1 searches the layers in order and takes the first that knows
// the hash.
void Animator::PlayHash(const char* call, int hash, std::string_view name, int layer, float normalizedTime) {
  const std::string label = ParameterLabel(hash, name);
  if (!controller_) {
    Log::Warning(std::string("[Animator] ") + call + " - '" + Name() + "' has no controller (state " + label + ")");
    return;
  }
  if (layer != -1 && !CheckLayer(call, layer)) return;
  int targetLayer = -1;
  int targetState = -1;
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    if (layer != -1 && static_cast<int>(li) != layer) continue;
    auto it = layers_[li].stateByHash.find(hash);
    if (it != layers_[li].stateByHash.end()) {
      targetLayer = static_cast<int>(li);
      targetState = it->second;
      break;
    }
  }
  if (targetState < 0) {
    Log::Warning(std::string("[Animator] ") + call + " - state " + label + " could not be found on '" + Name() + "'");
    return;
  }
  Op op;
  op.kind = Op::Kind::Switch;
  op.layer = targetLayer;
  op.state = targetState;
  // An exact comparison is enough, because kKeepTime is a marker passed through unchanged and not
  // a computed time.
  op.keep = normalizedTime == kKeepTime;
  op.normalizedTime = op.keep ? 0.0 : static_cast<double>(normalizedTime);
  Submit(op);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
  if (!CheckLayer("GetCurrentAnimatorStateInfo()", layerIndex)) return {};
  return InfoOf(layerIndex);
}

bool Animator::HasState(int layerIndex, int stateID) const {
  // An index outside the layers simply means false; unlike Play, this query logs no warning.
  if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return false;
  return layers_[static_cast<std::size_t>(layerIndex)].stateByHash.count(stateID) != 0;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

std::string Animator::GetLayerName(int layerIndex) const {
  // Gives an empty name without a warning, and keeps controller_ from being used when there is
  // none.
  if (layerIndex < 0 || static_cast<std::size_t>(layerIndex) >= layers_.size()) return {};
  return controller_->layers[static_cast<std::size_t>(layerIndex)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  // layers_ has the same length and order as the controller's layers and is empty without one, so
  // controller_ is read only when set.
  for (std::size_t li = 0; li < layers_.size(); ++li) {
    if (controller_->layers[li].name == layerName) return static_cast<int>(li);
  }
  return -1;
}

float Animator::GetLayerWeight(int layerIndex) const {
  if (!CheckLayer("GetLayerWeight()", layerIndex)) return 0.0f;
  return layers_[static_cast<std::size_t>(layerIndex)].weight;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
  if (!CheckLayer("SetLayerWeight()", layerIndex)) return;
  // Stored as given, without clamping; restoring the defaults puts the controller's weight back.
  layers_[static_cast<std::size_t>(layerIndex)].weight = weight;
}

}  // namespace engine
