#pragma once
// Conditions that designers assemble from assets: every node answers a yes/no state for an
// evaluation context, and gate nodes combine their inputs with one of eight gates. Inputs are
// evaluated in list order and only as far as the gate needs.
//
// A family of conditions needs only leaf nodes (subclasses of BaseLogicNode or BaseLogicNodeT<T>)
// that answer their state; LogicParams may be subclassed to carry what the leaves read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"

namespace zindle {

// The evaluation context, passed unchanged to every node of a tree.
class LogicParams {
 public:
  virtual ~LogicParams() = default;
  // One shared context for evaluations without one.
  static const LogicParams& Empty();
};

class ILogicState {
 public:
  virtual ~ILogicState() = default;
  virtual bool GetState(const LogicParams& logicParams) = 0;
};

enum class LogicGate : std::int32_t { AND = 0, OR = 1, XOR = 2, NAND = 3, NOR = 4, XNOR = 5, TRUE = 6, FALSE = 7 };

// The gates over a list of inputs. A list is any container with size() and operator[] whose
// entries are pointers or handles to ILogicState (raw pointers, engine::Ref, smart pointers); a
// missing list is a null pointer. An empty entry (null, or an asset that no longer exists) throws
// std::invalid_argument when the gate reaches it.
class LogicGates {
 public:
  // AND, OR, XOR; NAND, NOR, XNOR their negations (so true for an empty list); TRUE and FALSE
  // without evaluating anything. Any other value throws std::out_of_range.
  template <class List>
  static bool GetState(LogicGate gate, const List* inputs, const LogicParams& logicParams);
  template <class List>
    requires(!std::is_pointer_v<List>)
  static bool GetState(LogicGate gate, const List& inputs, const LogicParams& logicParams) {
    return GetState(gate, &inputs, logicParams);
  }
  static bool GetState(LogicGate gate, std::nullptr_t, const LogicParams& logicParams) {
    return GetState(gate, static_cast<const std::vector<ILogicState*>*>(nullptr), logicParams);
  }

  // False for a missing or empty list; false at the first false input; else true.
  template <class List>
  static bool AND(const List* inputs, const LogicParams& logicParams);
  // False for a missing or empty list; true at the first true input; else false.
  template <class List>
  static bool OR(const List* inputs, const LogicParams& logicParams);
  // Exactly one true input (not odd parity): false for a missing or empty list, false as soon as a
  // second true input is met.
  template <class List>
  static bool XOR(const List* inputs, const LogicParams& logicParams);

  template <class List>
    requires(!std::is_pointer_v<List>)
  static bool AND(const List& inputs, const LogicParams& logicParams) {
    return AND(&inputs, logicParams);
  }
  template <class List>
    requires(!std::is_pointer_v<List>)
  static bool OR(const List& inputs, const LogicParams& logicParams) {
    return OR(&inputs, logicParams);
  }
  template <class List>
    requires(!std::is_pointer_v<List>)
  static bool XOR(const List& inputs, const LogicParams& logicParams) {
    return XOR(&inputs, logicParams);
  }

 private:
  template <class Entry>
  static bool StateOf(const Entry& entry, std::size_t index, const LogicParams& logicParams);
  [[noreturn]] static void ThrowMissingInput(std::size_t index);
  [[noreturn]] static void ThrowGateOutOfRange(LogicGate gate);
};

// A node asset.
class BaseLogicNode : public engine::ScriptableObject, public ILogicState {
 public:
  using engine::ScriptableObject::ScriptableObject;
  bool GetState(const LogicParams& logicParams) override = 0;
};

// A node of one family of conditions; T names the family and adds nothing here.
template <class T>
class BaseLogicNodeT : public BaseLogicNode {
 public:
  using BaseLogicNode::BaseLogicNode;
};

// Combines its inputs with its gate.
template <class T>
class GateLogicNode : public BaseLogicNodeT<T> {
 public:
  using BaseLogicNodeT<T>::BaseLogicNodeT;

  LogicGate Gate = LogicGate::AND;
  std::vector<engine::Ref<BaseLogicNode>> Inputs;

  bool GetState(const LogicParams& logicParams) override { return LogicGates::GetState(Gate, Inputs, logicParams); }
};

// Answers the state of one other node; the second type parameter is for the family's own use.
template <class TLogic, class T>
class SingleLogicNode : public BaseLogicNode {
 public:
  using BaseLogicNode::BaseLogicNode;

  engine::Ref<TLogic> Logic;

  // A missing node throws std::invalid_argument.
  bool GetState(const LogicParams& logicParams) override {
    TLogic* logic = Logic.Get();
    if (logic == nullptr) {
      throw std::invalid_argument("[SingleLogicNode] GetState() - Logic is missing");
    }
    return logic->GetState(logicParams);
  }
};

// ---- implementation ----

template <class Entry>
bool LogicGates::StateOf(const Entry& entry, std::size_t index, const LogicParams& logicParams) {
  ILogicState* state = nullptr;
  if constexpr (std::is_pointer_v<Entry>) {
    state = entry;
  } else if constexpr (requires { entry.Get(); }) {
    state = entry.Get();
  } else {
    state = entry.get();
  }
  if (state == nullptr) ThrowMissingInput(index);
  return state->GetState(logicParams);
}

template <class List>
bool LogicGates::AND(const List* inputs, const LogicParams& logicParams) {
  if (inputs == nullptr || inputs->size() == 0) return false;
  for (std::size_t i = 0; i < inputs->size(); ++i) {
    if (!StateOf((*inputs)[i], i, logicParams)) return false;
  }
  return true;
}

template <class List>
bool LogicGates::OR(const List* inputs, const LogicParams& logicParams) {
  if (inputs == nullptr) return false;
  for (std::size_t i = 0; i < inputs->size(); ++i) {
    if (StateOf((*inputs)[i], i, logicParams)) return true;
  }
  return false;
}

template <class List>
bool LogicGates::XOR(const List* inputs, const LogicParams& logicParams) {
  if (inputs == nullptr) return false;
  bool metTrue = false;
  for (std::size_t i = 0; i < inputs->size(); ++i) {
    if (!StateOf((*inputs)[i], i, logicParams)) continue;
    if (metTrue) return false;
    metTrue = true;
  }
  return metTrue;
}

template <class List>
bool LogicGates::GetState(LogicGate gate, const List* inputs, const LogicParams& logicParams) {
  switch (gate) {
    case LogicGate::AND:
      return AND(inputs, logicParams);
    case LogicGate::OR:
      return OR(inputs, logicParams);
    case LogicGate::XOR:
      return XOR(inputs, logicParams);
    case LogicGate::NAND:
      return !AND(inputs, logicParams);
    case LogicGate::NOR:
      return !OR(inputs, logicParams);
    case LogicGate::XNOR:
      return !XOR(inputs, logicParams);
    case LogicGate::TRUE:
      return true;
    case LogicGate::FALSE:
      return false;
  }
  ThrowGateOutOfRange(gate);
}

}  // namespace zindle
