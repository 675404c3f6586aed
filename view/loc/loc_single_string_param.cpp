#include "view/loc/loc_single_string_param.h"

#include "view/loc/relocalize_own_object.h"

namespace zindle {

void LocSingleStringParam::SetValue(std::string value) {
  _value = std::move(value);
  RelocalizeOwnObject(this);
}

std::optional<std::string> LocSingleStringParam::GetParameterValue(std::string_view name) {
  if (CheckParamName && ParamName != name) return std::nullopt;
  return _value;
}

}  // namespace zindle
