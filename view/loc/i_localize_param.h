#pragma once
// One named parameter of a translation, and the list translations carry them in.

#include <memory>
#include <string>
#include <vector>

namespace zindle {

class ILocalizeParam {
 public:
  virtual ~ILocalizeParam() = default;
  virtual std::string ParamName() const = 0;
  virtual std::string GetParamValue() const = 0;
};

using LocalizeParamList = std::vector<std::shared_ptr<ILocalizeParam>>;

}  // namespace zindle
