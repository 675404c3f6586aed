/*
 * Holds the non-template parts of the gates: the shared empty context and the throwing helpers
 * called by the header's templates.
 */
#include "core/logic/logic_gates.h"

namespace zindle {

const LogicParams& LogicParams::Empty() {
  // Built on the first call and shared by all later ones.
  static const LogicParams empty;
  return empty;
}

void LogicGates::ThrowMissingInput(std::size_t index) {
  throw std::invalid_argument("[LogicGates] GetState() - input " + std::to_string(index) + " is missing");
}

void LogicGates::ThrowGateOutOfRange(LogicGate gate) {
  throw std::out_of_range("[LogicGates] GetState() - gate " + std::to_string(static_cast<std::int32_t>(gate)) +
                          " is not a logic gate");
}

}  // namespace zindle
