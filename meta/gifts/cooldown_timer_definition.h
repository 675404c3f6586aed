#pragma once
// A cooldown: the timer service's timer it runs on and how long it lasts.

#include <string>

#include "platform/engine/object.h"

namespace zindle {

class CooldownTimerDefinition : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::string TimerID;
  float CooldownDurationSeconds = 0.0f;

  float CooldownDurationMinutes() const { return CooldownDurationSeconds / 60.0f; }
  void SetCooldownDurationMinutes(float minutes) { CooldownDurationSeconds = minutes * 60.0f; }
  float CooldownDurationHours() const { return CooldownDurationSeconds / 3600.0f; }
  void SetCooldownDurationHours(float hours) { CooldownDurationSeconds = hours * 3600.0f; }
};

}  // namespace zindle
