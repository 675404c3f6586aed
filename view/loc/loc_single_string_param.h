#pragma once
// A parameter provider that answers with one text, for every placeholder or for one name.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "view/loc/localize.h"

namespace zindle {

class LocSingleStringParam : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  const std::string& Value() const { return _value; }
  void SetValue(std::string value);
  // With CheckParamName only the placeholder named ParamName is answered.
  std::optional<std::string> GetParameterValue(std::string_view name) override;

  std::string _value;
  bool CheckParamName = false;
  std::string ParamName;

  // Gives the text's placeholder `name` this value through the provider answering exactly that
  // name on the text's object (made on first need), and localises the text again.
  static void SetParameter(Localize* localize, const std::string& name, const std::string& value);
};

}  // namespace zindle
