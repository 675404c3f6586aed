#pragma once
// A parameter provider that answers from a list of named parameters.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "view/loc/i_localize_param.h"
#include "view/loc/localize.h"
#include "view/loc/relocalize_own_object.h"

namespace zindle {

class LocUniversalParamProvider : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  // The value of the first parameter of that name.
  std::optional<std::string> GetParameterValue(std::string_view name) override;
  void OnLocalize() { RelocalizeOwnObject(this); }

  LocalizeParamList Params;
};

}  // namespace zindle
