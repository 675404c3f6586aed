/*
 * Resolves a placeholder by searching the list in order, skipping null entries, so gaps are
 * allowed.
 */
#include "view/loc/loc_universal_param_provider.h"

namespace zindle {

std::optional<std::string> LocUniversalParamProvider::GetParameterValue(std::string_view name) {
  for (const auto& param : Params) {
    if (param && param->ParamName() == name) return param->GetParamValue();
  }
  return std::nullopt;
}

}  // namespace zindle
