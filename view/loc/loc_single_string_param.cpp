/*
 * Supplies one text to placeholders, either for any name or for a single matching one. SetValue
 * stores the text and renders through the provider's own object, while SetParameter finds or adds
 * the provider for a name and then renders the given component.
 */
#include "view/loc/loc_single_string_param.h"

#include "platform/engine/game_object.h"
#include "view/loc/relocalize_own_object.h"

namespace zindle {

void LocSingleStringParam::SetValue(std::string value) {
  _value = std::move(value);
  RelocalizeOwnObject(this);
}

void LocSingleStringParam::SetParameter(Localize* localize, const std::string& name, const std::string& value) {
  LocSingleStringParam* provider = nullptr;
  for (LocSingleStringParam* candidate : localize->GetComponents<LocSingleStringParam>()) {
    if (candidate->CheckParamName && candidate->ParamName == name) {
      provider = candidate;
      break;
    }
  }
  if (provider == nullptr) {
    provider = localize->GetGameObject()->AddComponent<LocSingleStringParam>();
    provider->CheckParamName = true;
    provider->ParamName = name;
  }
  // Written straight to the field, since SetValue would trigger a render of its own before the one
  // below.
  provider->_value = value;
  localize->OnLocalize(true);
}

std::optional<std::string> LocSingleStringParam::GetParameterValue(std::string_view name) {
  if (CheckParamName && ParamName != name) return std::nullopt;
  return _value;
}

}  // namespace zindle
