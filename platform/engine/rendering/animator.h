#pragma once
// The animator: runs an AnimatorController's state machines, headless. Each layer is in one
// state at a time and runs that state's clock; nothing is posed. What the game reads back is the
// parameters, the current state of each layer with its normalised time, the hooks of the
// state-machine behaviours and the events raised at the end of a state and at animation events.
//
// Names of parameters and states are hashed with StringToHash; every call takes a name or a hash.
// A state is named by its own name or by its full path "<layer>.<machine>.<state>" (machine path
// parts joined with dots, left out for the layer's own machine).
//
// Frame. While active and enabled, the animator advances in its Update by the frame's delta
// (scaled, or unscaled in UnscaledTime mode) times speed; Update(deltaTime) advances by hand. Per
// layer, in layer order: the clock advances by delta x the state's speed; the animation events
// passed are raised; OnStateUpdate; the end event when a non-looping state has reached its end
// (normalised time 1; once per entry into the state); then at most one transition fires (see
// animator_controller.h).
//
// normalizedTime is the state's time over its length and keeps growing past 1 (its whole part
// counts the loops). A state of length 0 reads 1 when it does not loop and 0 when it does.
//
// Hooks. Entering a state calls, in order: OnStateMachineEnter of each sub-state machine being
// entered (outermost first), then OnStateEnter on the state's behaviours and then on those of its
// machines (innermost first). Leaving calls OnStateExit in the same order as entering, then
// OnStateMachineExit of each machine being left (innermost first). Going between two states of
// the same machine neither leaves nor enters it; the layer's own machine is never entered or left.
// Play, and transitions, run these hooks at once. Calls made from inside a hook or an event
// handler (Play, enabling or disabling) wait until that hook returns, in the order made.
//
// Enabling and disabling. States are entered when the animator becomes active and enabled (or
// gets a controller while it is) and left when it stops being so, so every OnStateEnter is
// matched by an OnStateExit. Unless keepAnimatorStateOnDisable, stopping also puts every
// parameter back to its default and every layer back to its default state at time 0; writes and
// Play made while it is off are kept and take effect when it is on again.
//
// Unknown names, wrong parameter types and bad layer indices are logged as warnings and change
// nothing. Exceptions thrown by a behaviour or an event handler are logged and the animator goes
// on.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/rendering/name_hash.h"
#include "platform/signals/event.h"

namespace engine {

class Animator;

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

class AnimatorStateInfo {
 public:
  AnimatorStateInfo() = default;

  int fullPathHash() const { return fullPathHash_; }
  int shortNameHash() const { return shortNameHash_; }
  int tagHash() const { return tagHash_; }
  float normalizedTime() const { return normalizedTime_; }
  // Seconds of one pass at speed 1.
  float length() const { return length_; }
  // The state's speed times the animator's.
  float speed() const { return speed_; }
  bool loop() const { return loop_; }
  // The state's own name or its full path.
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;

 private:
  friend class Animator;
  int fullPathHash_ = 0;
  int shortNameHash_ = 0;
  int tagHash_ = 0;
  float normalizedTime_ = 0.0f;
  float length_ = 0.0f;
  float speed_ = 1.0f;
  bool loop_ = false;
};

// Code attached to states and sub-state machines, made afresh for every animator that runs the
// controller. It is an asset of its animator: woken (Awake, OnEnable) when made and destroyed
// with the animator or when the controller is replaced.
class StateMachineBehaviour : public ScriptableObject {
 public:
  StateMachineBehaviour() = default;
  ~StateMachineBehaviour() override;

  virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    (void)animator, (void)stateInfo, (void)layerIndex;
  }
  // The hash of the machine's full path "<layer>.<machine path with dots>".
  virtual void OnStateMachineEnter(Animator* animator, int stateMachinePathHash) {
    (void)animator, (void)stateMachinePathHash;
  }
  virtual void OnStateMachineExit(Animator* animator, int stateMachinePathHash) {
    (void)animator, (void)stateMachinePathHash;
  }
};

// One call of a parameter setter, as the animator received it.
struct AnimatorParameterWrite {
  enum class Kind { Bool, Integer, Float, Trigger, ResetTrigger };
  Kind kind = Kind::Bool;
  int nameHash = 0;
  // The parameter's name when the animator knows it.
  std::string name;
  // The value written (bools and triggers as 0 or 1).
  float value = 0.0f;
  // False when the write was refused (unknown parameter or wrong type).
  bool applied = false;
};

class Animator final : public Behaviour {
 public:
  // The newest writes kept in ParameterWrites().
  static constexpr std::size_t kParameterWriteHistory = 256;
  // Play's default time: from the start, unless the state is already the current one.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  static constexpr int StringToHash(std::string_view name) { return detail::NameHash(name); }

  Animator() = default;
  ~Animator() override;

  // Controller. Throws std::invalid_argument when the controller does not validate, and
  // std::logic_error when called from inside one of the animator's hooks.
  const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  void SetRuntimeAnimatorController(AnimatorController controller);
  bool hasController() const { return controller_ != nullptr; }

  // Parameters (none without a controller).
  const std::deque<AnimatorControllerParameter>& parameters() const;
  int parameterCount() const { return static_cast<int>(parameters().size()); }
  // Throws std::out_of_range for a bad index.
  const AnimatorControllerParameter& GetParameter(int index) const;

  // Bools and triggers both answer to SetBool/GetBool.
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);

  // Switches the layer to the state (a short name or a full path, or its hash) at the normalised
  // time; with layer -1 the first layer that has the state. With kKeepTime a state that is
  // already current goes on untouched, any other starts at 0; any other time enters the state
  // again at that time, also when it is current.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);

  // A default (zero) state info for a layer without a state; a bad index is logged.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
  bool HasState(int layerIndex, int stateID) const;
  // Transitions are instant.
  bool IsInTransition(int layerIndex) const {
    (void)layerIndex;
    return false;
  }

  int layerCount() const;
  // Empty for a bad index.
  std::string GetLayerName(int layerIndex) const;
  // -1 when there is no such layer.
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layerIndex) const;
  void SetLayerWeight(int layerIndex, float weight);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // Advances by hand, as a frame would; nothing while the animator is not active and enabled, or
  // when called from inside one of its own hooks or event handlers.
  void Update(float deltaTime);
  // Parameters to their defaults and layers to their default states at time 0 (leaving and
  // entering states as needed).
  void Rebind();

  // The behaviours this animator made, in layer order, each layer's states first and then its
  // machines.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : AllBehaviours()) {
      if (T* t = dynamic_cast<T*>(b)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (const auto& b : AllBehaviours()) {
      if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
    }
    return out;
  }

  // A non-looping state reached its end: the animator, the state, the layer.
  Event<Animator*, const AnimatorStateInfo&, int>& OnStateEnd() { return stateEnd_; }
  // An animation event was passed: the animator, the event, the state it sits on, the layer.
  Event<Animator*, const AnimationEvent&, const AnimatorStateInfo&, int>& OnAnimationEvent() { return animationEvent_; }

  // The newest parameter writes, oldest first.
  const std::deque<AnimatorParameterWrite>& ParameterWrites() const { return writes_; }
  void ClearParameterWrites() { writes_.clear(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct StateRuntime {
    int shortHash = 0;
    int fullHash = 0;
    int tagHash = 0;
    // Indices into the layer's machines, outermost first.
    std::vector<int> machines;
    // Indices of the state's transitions' destinations, in order.
    std::vector<int> targets;
    // For each transition, the index of each condition's parameter (-1 for none).
    std::vector<std::vector<int>> conditionParameters;
    // The state's events by time.
    std::vector<int> eventOrder;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  };
  struct MachineRuntime {
    std::string path;
    int pathHash = 0;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
  };
  struct LayerRuntime {
    std::vector<StateRuntime> states;
    std::vector<MachineRuntime> machines;
    std::unordered_map<int, int> stateByHash;
    std::vector<int> anyTargets;
    std::vector<std::vector<int>> anyConditionParameters;
    int defaultState = -1;
    float weight = 1.0f;
    int state = -1;
    double time = 0.0;
    bool entered = false;
    bool endRaised = false;
    bool firstAdvance = true;
  };
  struct Op {
    enum class Kind { Switch, EnterAll, LeaveAll };
    Kind kind = Kind::Switch;
    int layer = 0;
    int state = 0;
    double normalizedTime = 0.0;
    // Switch: nothing when the state is already the current one.
    bool keep = false;
    // LeaveAll: back to the defaults afterwards.
    bool reset = false;
  };

  // Runs the op now, or after the hook that is running.
  void Submit(const Op& op);
  void Drain();
  void Execute(const Op& op);
  void SwitchNow(int layer, int state, double normalizedTime, bool keep);
  void EnterNow(int layer, std::size_t commonMachines);
  void LeaveNow(int layer, std::size_t commonMachines);
  void ResetToDefaults();

  void Install(std::shared_ptr<const AnimatorController> controller);
  void Uninstall();
  void Advance(double delta);
  void AdvanceLayer(int layer, double delta);
  void RaiseEvents(int layer, double from, double to, bool first);
  void CallStateHook(int layer, void (StateMachineBehaviour::*hook)(Animator*, const AnimatorStateInfo&, int),
                     const char* what);
  bool TryTransitions(int layer);
  // parameters: the index of each condition's parameter, as Install found them.
  bool ConditionsHold(const AnimatorStateTransition& t, const std::vector<int>& parameters) const;
  void ConsumeTriggers(const std::vector<int>& parameters);

  AnimatorStateInfo InfoOf(int layer) const;
  double NormalizedTime(int layer) const;
  const AnimatorState& StateDesc(int layer, int state) const;
  int FindParameter(int hash) const;
  // The parameter's index when it exists and has one of the types; logs and answers -1 otherwise.
  int Resolve(const char* call, int hash, std::string_view name, std::initializer_list<AnimatorControllerParameterType> types) const;
  void Record(AnimatorParameterWrite::Kind kind, int hash, std::string_view name, int index, float value);
  void WriteBool(const char* call, int hash, std::string_view name, bool value, AnimatorParameterWrite::Kind kind,
                 std::initializer_list<AnimatorControllerParameterType> types);
  void WriteInteger(int hash, std::string_view name, int value);
  void WriteFloat(int hash, std::string_view name, float value);
  bool ReadBool(int hash, std::string_view name) const;
  int ReadInteger(int hash, std::string_view name) const;
  float ReadFloat(int hash, std::string_view name) const;
  void PlayHash(const char* call, int hash, std::string_view name, int layer, float normalizedTime);
  bool CheckLayer(const char* call, int layerIndex) const;
  std::vector<StateMachineBehaviour*> AllBehaviours() const;

  template <class F>
  void Guarded(const char* what, const StateMachineBehaviour* b, F&& call);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Value> values_;
  std::unordered_map<int, int> parameterByHash_;
  std::vector<LayerRuntime> layers_;
  std::deque<Op> ops_;
  std::deque<AnimatorParameterWrite> writes_;
  Event<Animator*, const AnimatorStateInfo&, int> stateEnd_;
  Event<Animator*, const AnimationEvent&, const AnimatorStateInfo&, int> animationEvent_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool applyRootMotion_ = false;
  bool keepStateOnDisable_ = false;
  // Between OnEnable and OnDisable.
  bool on_ = false;
  // A hook or handler of this animator is running: new ops wait.
  bool busy_ = false;
};

}  // namespace engine
