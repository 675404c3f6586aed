#pragma once
// Shows the current value of a variable asset in a text and follows its changes.

#include <string>

#include "core/variables/a_variable.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Text;
}  // namespace engine

namespace zindle {

// Shows PropertyToDisplay in TextField and follows every change while enabled (shown or not).
class VariableDisplay : public AViewBehaviour {
 public:
  // TextField defaults to the text on its own object.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The variable's text, under FormatString when there is one.
  void UpdateValue();
  // With UseTextAdditions: Prefix, the text, Suffix (each only when not empty).
  void SetText(const std::string& text);

  // The one buffer all displays share; emptied by the reload reset.
  static void ResetClassState();

  engine::Ref<engine::Text> TextField;
  bool UseTextAdditions = false;
  std::string Prefix;
  std::string Suffix;
  engine::Ref<AVariable<>> PropertyToDisplay;
  std::string FormatString;

 private:
  void Unsubscribe();

  engine::Ref<AVariable<>> _subscribedTo;
};

}  // namespace zindle
