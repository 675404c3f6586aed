#pragma once
// The result a closed window hands back to its opener.

#include <any>
#include <utility>

#include "platform/engine/object.h"
#include "view/windows/window_definition.h"

namespace zindle {

// What a closed window hands back to its opener. An empty Result is "no result".
struct WindowReturnData {
  engine::Ref<zindle::WindowDefinition> WindowDefinition;
  int UniqueID = 0;
  std::any Result;

  WindowReturnData() = default;
  WindowReturnData(zindle::WindowDefinition* windowDefinition, int uniqueID, std::any result)
      : WindowDefinition(windowDefinition), UniqueID(uniqueID), Result(std::move(result)) {}
};

}  // namespace zindle
