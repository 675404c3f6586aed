/*
 * Checks the logic gates over lists of inputs and the node classes that build condition trees from
 * them. Inputs written as short text patterns drive the gate functions, with entries that fail the
 * test when a gate reads further than it needs. Small leaf nodes then stand under gate and single
 * nodes to show that one context object travels from the root to the leaves and that answers come
 * back up. Empty lists, empty slots, destroyed nodes and unknown gate values each have a fixed
 * result or exception.
 */
#include "core/logic/logic_gates.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zindle::BaseLogicNode;
using zindle::BaseLogicNodeT;
using zindle::GateLogicNode;
using zindle::ILogicState;
using zindle::LogicGate;
using zindle::LogicGates;
using zindle::LogicParams;
using zindle::SingleLogicNode;

// A plain input that answers a fixed state and writes its name into a shared log when evaluated;
// the "explodes" one fails the test if anything evaluates it.
class Input : public ILogicState {
 public:
  Input(bool state, std::string name, std::string* log) : state_(state), name_(std::move(name)), log_(log) {}
  bool GetState(const LogicParams&) override {
    // The log belongs to the caller and may be null, in which case nothing is recorded.
    if (log_ != nullptr) *log_ += name_;
    return state_;
  }

 private:
  bool state_;
  std::string name_;
  std::string* log_;
};

class Explodes : public ILogicState {
 public:
  bool GetState(const LogicParams&) override {
    ADD_FAILURE() << "an input was evaluated that the gate must not reach";
    // ADD_FAILURE only records the failure and goes on, so the throw is what stops the gate and
    // spares this method an invented answer.
    throw std::logic_error("evaluated");
  }
};

// Inputs written as text: T true, F false, X explodes if evaluated.
struct Inputs {
  explicit Inputs(const std::string& pattern) {
    for (char c : pattern) {
      if (c == 'X') {
        owned.push_back(std::make_unique<Explodes>());
      } else {
        // Each input keeps the address of this object's log, so an Inputs must stay where it was
        // built: a copy's inputs would go on writing to the original's log.
        owned.push_back(std::make_unique<Input>(c == 'T', std::string(1, c), &log));
      }
      list.push_back(owned.back().get());
    }
  }
  std::vector<std::unique_ptr<ILogicState>> owned;
  // Raw pointers into owned, in pattern order, because the gates take a list of plain pointers.
  // They are valid as long as owned is.
  std::vector<ILogicState*> list;
  std::string log;
};

// One row of the table: a gate, its inputs as a pattern for Inputs, and the answer. An X in the
// pattern marks the point the gate must have stopped before.
struct GateCase {
  LogicGate gate;
  const char* inputs;
  bool expected;
};

std::string GateName(LogicGate g) {
  // Indexed by the enumerator's value, so the names must follow the order of LogicGate; a gate
  // added there needs its name here too, or the lookup runs past the array.
  static const char* names[] = {"AND", "OR", "XOR", "NAND", "NOR", "XNOR", "TRUE", "FALSE"};
  return names[static_cast<int>(g)];
}

class GateTable : public testing::TestWithParam<GateCase> {};

TEST_P(GateTable, CombinesInputsAndStopsAsSoonAsTheAnswerIsKnown) {
  const GateCase& c = GetParam();
  Inputs in(c.inputs);
  EXPECT_EQ(LogicGates::GetState(c.gate, in.list, LogicParams::Empty()), c.expected)
      << GateName(c.gate) << " over " << c.inputs;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GateTable,
    testing::Values(
        // AND
        GateCase{LogicGate::AND, "", false}, GateCase{LogicGate::AND, "T", true}, GateCase{LogicGate::AND, "F", false},
        GateCase{LogicGate::AND, "TTT", true}, GateCase{LogicGate::AND, "TFX", false},
        GateCase{LogicGate::AND, "FX", false},
        // OR
        GateCase{LogicGate::OR, "", false}, GateCase{LogicGate::OR, "F", false}, GateCase{LogicGate::OR, "FFF", false},
        GateCase{LogicGate::OR, "FTX", true}, GateCase{LogicGate::OR, "TX", true},
        // XOR: exactly one, not odd parity
        GateCase{LogicGate::XOR, "", false}, GateCase{LogicGate::XOR, "T", true}, GateCase{LogicGate::XOR, "F", false},
        GateCase{LogicGate::XOR, "FTF", true}, GateCase{LogicGate::XOR, "FFT", true},
        GateCase{LogicGate::XOR, "TTX", false}, GateCase{LogicGate::XOR, "FTTX", false},
        GateCase{LogicGate::XOR, "TTT", false}, GateCase{LogicGate::XOR, "FFF", false},
        // the negations
        GateCase{LogicGate::NAND, "", true}, GateCase{LogicGate::NAND, "TT", false},
        GateCase{LogicGate::NAND, "TFX", true}, GateCase{LogicGate::NOR, "", true},
        GateCase{LogicGate::NOR, "FF", true}, GateCase{LogicGate::NOR, "FTX", false},
        GateCase{LogicGate::XNOR, "", true}, GateCase{LogicGate::XNOR, "FTF", false},
        GateCase{LogicGate::XNOR, "TTX", true}, GateCase{LogicGate::XNOR, "TTT", true},
        GateCase{LogicGate::XNOR, "FF", true},
        // constants evaluate nothing
        GateCase{LogicGate::TRUE, "XX", true}, GateCase{LogicGate::TRUE, "F", true},
        GateCase{LogicGate::FALSE, "XX", false}, GateCase{LogicGate::FALSE, "T", false}),
    [](const testing::TestParamInfo<GateCase>& info) {
      // The names must be unique within the suite and hold only letters, digits and underscores,
      // so an empty pattern is spelled out: AND over "TFX" becomes AND_TFX, AND over "" becomes
      // AND_empty. Repeating a row would repeat its name, which GoogleTest rejects.
      std::string in = info.param.inputs;
      return GateName(info.param.gate) + "_" + (in.empty() ? std::string("empty") : in);
    });

TEST(LogicGates, MissingListGivesTheEmptyListAnswers) {
  // A typed null pointer, so the calls below pass a missing list of a known type; TRUE and FALSE
  // further down are also called with a bare nullptr.
  const std::vector<ILogicState*>* missing = nullptr;
  const LogicParams& p = LogicParams::Empty();
  EXPECT_FALSE(LogicGates::GetState(LogicGate::AND, missing, p));
  EXPECT_FALSE(LogicGates::GetState(LogicGate::OR, missing, p));
  EXPECT_FALSE(LogicGates::GetState(LogicGate::XOR, missing, p));
  EXPECT_TRUE(LogicGates::GetState(LogicGate::NAND, missing, p));
  EXPECT_TRUE(LogicGates::GetState(LogicGate::NOR, missing, p));
  EXPECT_TRUE(LogicGates::GetState(LogicGate::XNOR, missing, p));
  EXPECT_TRUE(LogicGates::GetState(LogicGate::TRUE, nullptr, p));
  EXPECT_FALSE(LogicGates::GetState(LogicGate::FALSE, nullptr, p));
  EXPECT_FALSE(LogicGates::AND(missing, p));
  EXPECT_FALSE(LogicGates::OR(missing, p));
  EXPECT_FALSE(LogicGates::XOR(missing, p));
  // The same calls with a pointer to a non-const list, which must compile and answer alike.
  std::vector<ILogicState*>* missingMutable = nullptr;
  EXPECT_TRUE(LogicGates::GetState(LogicGate::NOR, missingMutable, p));
  EXPECT_FALSE(LogicGates::OR(missingMutable, p));
  Inputs in("T");
  EXPECT_TRUE(LogicGates::GetState(LogicGate::AND, &in.list, p));
}

TEST(LogicGates, InputsAreEvaluatedInListOrder) {
  Inputs in("FFFT");
  EXPECT_TRUE(LogicGates::OR(in.list, LogicParams::Empty()));
  EXPECT_EQ(in.log, "FFFT");
  Inputs all("TTTF");
  EXPECT_FALSE(LogicGates::AND(all.list, LogicParams::Empty()));
  EXPECT_EQ(all.log, "TTTF");
  // XOR has to read on after its first true, since a second one would turn the answer to false;
  // with none following, all four inputs are logged.
  Inputs x("FTFF");
  EXPECT_TRUE(LogicGates::XOR(x.list, LogicParams::Empty()));
  EXPECT_EQ(x.log, "FTFF");
}

TEST(LogicGates, OtherGateValuesAreOutOfRangeAndEvaluateNothing) {
  Inputs in("XX");
  // GateName's table covers 0 to 7, so 8 is the first value past the gates, and -1 checks the
  // lower side. The inputs explode, so the value must be refused before any input is read.
  for (int value : {8, -1, 100}) {
    try {
      LogicGates::GetState(static_cast<LogicGate>(value), in.list, LogicParams::Empty());
      ADD_FAILURE() << "gate " << value << " was accepted";
    } catch (const std::out_of_range& e) {
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("[LogicGates]", 0), 0u) << e.what();
    }
  }
}

TEST(LogicGates, AnEmptySlotIsAnErrorNotACrash) {
  Inputs in("F");
  std::vector<ILogicState*> withHole{in.list[0], nullptr};
  // The leading F does not settle an OR, so the gate goes on to the null slot and must throw; the
  // AND below is settled by the same F.
  EXPECT_THROW(LogicGates::GetState(LogicGate::OR, withHole, LogicParams::Empty()), std::invalid_argument);
  // A gate that stops before the hole never meets it.
  std::vector<ILogicState*> holeAfterAnswer{in.list[0], nullptr};
  EXPECT_FALSE(LogicGates::AND(holeAfterAnswer, LogicParams::Empty()));
}

// ---- node assets ----

struct Quest {};  // a family of conditions

class Leaf : public BaseLogicNodeT<Quest> {
 public:
  explicit Leaf(bool state) : state_(state) {}
  bool GetState(const LogicParams& logicParams) override {
    ++calls;
    // Only the address is kept, to compare with the caller's context; it must not be followed once
    // that context is gone.
    lastParams = &logicParams;
    return state_;
  }
  int calls = 0;
  const LogicParams* lastParams = nullptr;

 private:
  bool state_;
};

struct QuestParams : LogicParams {
  int level = 0;
};

class ReachedLevel : public BaseLogicNodeT<Quest> {
 public:
  explicit ReachedLevel(int level) : level_(level) {}
  bool GetState(const LogicParams& logicParams) override {
    // The context arrives as the base type. One of another kind makes the cast give null, and the
    // condition then answers false instead of failing.
    const auto* p = dynamic_cast<const QuestParams*>(&logicParams);
    return p != nullptr && p->level >= level_;
  }

 private:
  int level_;
};

TEST(LogicNodes, EmptyContextIsOneSharedInstance) { EXPECT_EQ(&LogicParams::Empty(), &LogicParams::Empty()); }

TEST(LogicNodes, GateNodeStartsAsAnEmptyAnd) {
  GateLogicNode<Quest> gate;
  EXPECT_EQ(gate.Gate, LogicGate::AND);
  EXPECT_TRUE(gate.Inputs.empty());
  // An empty AND answers false here, not the true that the usual mathematical convention gives.
  EXPECT_FALSE(gate.GetState(LogicParams::Empty()));
}

TEST(LogicNodes, NestedTreePassesTheContextUnchangedToEveryLeaf) {
  Leaf yes(true), no(false);
  ReachedLevel level5(5);
  GateLogicNode<Quest> inner;
  inner.Gate = LogicGate::OR;
  inner.Inputs = {&no, &yes};
  GateLogicNode<Quest> root;
  root.Gate = LogicGate::AND;
  root.Inputs = {&inner, &level5};

  QuestParams params;
  params.level = 4;
  // The inner OR of false and true is true both times, so the level decides: 4 >= 5 is false, 5 >=
  // 5 is true.
  EXPECT_FALSE(root.GetState(params));
  params.level = 5;
  EXPECT_TRUE(root.GetState(params));
  EXPECT_EQ(yes.lastParams, &params);
  EXPECT_EQ(no.lastParams, &params);

  BaseLogicNode& asBase = root;
  ILogicState& asState = root;
  EXPECT_TRUE(asBase.GetState(params));
  EXPECT_TRUE(asState.GetState(params));
}

TEST(LogicNodes, GateNodeShortCircuitsOverItsAssets) {
  Leaf yes(true), no(false), never(true);
  GateLogicNode<Quest> gate;
  gate.Gate = LogicGate::NAND;
  // The false in second place already makes the AND false and so the NAND true, which leaves the
  // third node uncalled.
  gate.Inputs = {&yes, &no, &never};
  EXPECT_TRUE(gate.GetState(LogicParams::Empty()));
  EXPECT_EQ(yes.calls, 1);
  EXPECT_EQ(no.calls, 1);
  EXPECT_EQ(never.calls, 0);
}

TEST(LogicNodes, DestroyedInputIsAnError) {
  Leaf yes(true);
  auto gone = std::make_unique<Leaf>(true);
  GateLogicNode<Quest> gate;
  gate.Gate = LogicGate::AND;
  gate.Inputs = {&yes, gone.get()};
  // Unload marks the asset as destroyed while the unique_ptr still holds its memory, so the gate
  // has to notice the state and not merely a null pointer. The error names the slot counting from
  // 0, hence "input 1" for the second.
  gone->Unload();
  try {
    gate.GetState(LogicParams::Empty());
    FAIL() << "a destroyed input was evaluated";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("input 1"), std::string::npos) << e.what();
  }
}

TEST(LogicNodes, SingleNodeAnswersItsNode) {
  Leaf yes(true);
  SingleLogicNode<Leaf, Quest> single;
  single.Logic = &yes;
  QuestParams params;
  EXPECT_TRUE(single.GetState(params));
  EXPECT_EQ(yes.lastParams, &params);

  GateLogicNode<Quest> gate;
  gate.Gate = LogicGate::NOR;
  // The wrapper's family, int, differs from the wrapped gate's, Quest, so the two type arguments
  // are independent. A NOR without inputs answers true, which shows the answer passing through.
  SingleLogicNode<GateLogicNode<Quest>, int> wrapsGate;
  wrapsGate.Logic = &gate;
  EXPECT_TRUE(wrapsGate.GetState(LogicParams::Empty()));
}

TEST(LogicNodes, SingleNodeWithoutItsNodeIsAnError) {
  SingleLogicNode<Leaf, Quest> single;
  EXPECT_THROW(single.GetState(LogicParams::Empty()), std::invalid_argument);
  auto leaf = std::make_unique<Leaf>(true);
  single.Logic = leaf.get();
  // Here the leaf is really deleted while Logic stays assigned, so the node must recognise a dead
  // target without reading through the old address.
  leaf.reset();
  EXPECT_THROW(single.GetState(LogicParams::Empty()), std::invalid_argument);
}

TEST(LogicNodes, ListsOfOwningPointersWork) {
  std::vector<std::unique_ptr<Leaf>> owned;
  owned.push_back(std::make_unique<Leaf>(false));
  owned.push_back(std::make_unique<Leaf>(true));
  // The gates accept lists of smart pointers as well as raw ones. False and true give exactly one
  // true; the shared list below holds two, so XOR answers false.
  EXPECT_TRUE(LogicGates::GetState(LogicGate::XOR, owned, LogicParams::Empty()));
  std::vector<std::shared_ptr<ILogicState>> shared{std::make_shared<Leaf>(true), std::make_shared<Leaf>(true)};
  EXPECT_FALSE(LogicGates::GetState(LogicGate::XOR, shared, LogicParams::Empty()));
}

}  // namespace
