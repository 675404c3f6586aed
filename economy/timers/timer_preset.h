#pragma once
// A timer as the editor names it: id, duration in seconds and parameter.

#include <string>

#include "platform/engine/object.h"

namespace zindle {

// Editor data only.
class TimerPreset : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  std::string TimerID;
  float Duration = 0.0f;
  std::string Param;
};

}  // namespace zindle
