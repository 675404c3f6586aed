#pragma once
// One named event parameter holding a 32- or 64-bit integer, a double or a string. A parameter
// made from a missing string holds nothing and is left out when the event is sent, as is a
// missing entry of a parameter list (ParamTimeInGame answers none for an untracked player).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zindle {

class AnalyticsParameter {
 public:
  using Value = std::variant<std::monostate, std::int32_t, std::int64_t, double, std::string>;

  AnalyticsParameter(std::string name, std::int32_t value) : ParameterName(std::move(name)), Value_(value) {}
  AnalyticsParameter(std::string name, std::int64_t value) : ParameterName(std::move(name)), Value_(value) {}
  AnalyticsParameter(std::string name, double value) : ParameterName(std::move(name)), Value_(value) {}
  AnalyticsParameter(std::string name, std::optional<std::string> value) : ParameterName(std::move(name)) {
    if (value) Value_ = std::move(*value);
  }
  AnalyticsParameter(std::string name, const char* value)
      : AnalyticsParameter(std::move(name), value != nullptr ? std::optional<std::string>(value) : std::nullopt) {}

  std::string ParameterName;
  const Value& GetValue() const { return Value_; }
  bool HasValue() const { return !std::holds_alternative<std::monostate>(Value_); }

 private:
  Value Value_;
};

using AnalyticsParameters = std::vector<std::optional<AnalyticsParameter>>;

}  // namespace zindle
