#pragma once
// A language button's own switch: a click on the button of its object makes Language the current
// language of the term tables and remembers the choice in the preferences ("Language"), which
// RestoreSavedLanguage() applies at the next start.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
}

namespace zindle {

class SetLanguage : public engine::Behaviour {
 public:
  static constexpr const char* kPreferenceKey = "Language";

  std::string _Language;

  void OnEnable() override;
  void OnDisable() override;
  // Switches and remembers; an unknown language is logged and changes nothing.
  void ApplyLanguage();

  // The remembered language, when the tables know it.
  static void RestoreSavedLanguage();

 private:
  engine::Ref<engine::Button> _subscribed;
};

}  // namespace zindle
