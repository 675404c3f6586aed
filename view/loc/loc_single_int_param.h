#pragma once
// A parameter provider that answers every placeholder with one whole number.

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "view/loc/localize.h"

namespace zindle {

class LocSingleIntParam : public engine::Behaviour, public ILocalizationParamsProvider {
 public:
  int Value() const { return _value; }
  void SetValue(int value);
  // The value for any name.
  std::optional<std::string> GetParameterValue(std::string_view name) override;

  int _value = 0;
};

}  // namespace zindle
