/*
 * Answers placeholders with one stored number; SetValue renders the object's text again even when
 * the number is unchanged.
 */
#include "view/loc/loc_single_int_param.h"

#include "view/loc/relocalize_own_object.h"

namespace zindle {

void LocSingleIntParam::SetValue(int value) {
  _value = value;
  RelocalizeOwnObject(this);
}

std::optional<std::string> LocSingleIntParam::GetParameterValue(std::string_view name) {
  (void)name;
  return std::to_string(_value);
}

}  // namespace zindle
