/*
 * Passes each value to the NumericFormat overload for its type, so a float is written from its own
 * shortest digits and not a double's. The culture is the default, read from the global locale on
 * each call.
 */
#include "core/variables/variables.h"

#include "core/variables/numeric_format.h"

namespace zindle {

std::string IntVariable::ToString(std::string_view formatString) const {
  return NumericFormat::Format(Value(), formatString);
}

std::string FloatVariable::ToString() const { return NumericFormat::Format(Value(), "0.00"); }

std::string FloatVariable::ToString(std::string_view formatString) const {
  return NumericFormat::Format(Value(), formatString);
}

std::string DoubleVariable::ToString() const { return NumericFormat::Format(Value(), "0.00"); }

std::string DoubleVariable::ToString(std::string_view formatString) const {
  return NumericFormat::Format(Value(), formatString);
}

}  // namespace zindle
