#pragma once
// Lets text written under an old short type name read into the type now registered under another
// name; writing keeps the registered name.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace zindle {

class JsonTypeBinderFixer : public engine::Behaviour {
 public:
  struct AliasName {
    std::string Alias;
    std::string ExistingName;
  };

  std::vector<AliasName> NameToTypeBinds;

 protected:
  // Adds every alias; one that cannot be added (its existing name is unknown, or the alias already
  // names another type) is logged and the others still apply.
  void Awake() override;
};

}  // namespace zindle
