/*
 * Writes a variable's text into a text field and rewrites it when the variable changes. OnEnable
 * subscribes UpdateValue to the variable and also calls it once; UpdateValue formats the value,
 * and SetText adds the prefix and suffix in a buffer shared by the displays. OnDisable ends the
 * subscription, so changes made meanwhile show up at the next enable.
 */
#include "view/translators/variable_display.h"

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/ui/text.h"

namespace zindle {

namespace {

std::string& SharedBuilder() {
  static std::string builder = [] {
    std::string s;
    s.reserve(15);
    return s;
  }();
  return builder;
}

const bool kResetVariableDisplay =
    DomainReloadHandler::RegisterClearOnReload("VariableDisplay::_stringBuilder", [] { VariableDisplay::ResetClassState(); });

}  // namespace

void VariableDisplay::ResetClassState() {
  std::string& builder = SharedBuilder();
  builder.clear();
  builder.shrink_to_fit();
  builder.reserve(15);
}

void VariableDisplay::Awake() {
  // Set before the base wake, because that links to the parent, which may show this view at once.
  if (!TextField) TextField = GetComponent<engine::Text>();
  AViewBehaviour::Awake();
}

void VariableDisplay::OnEnable() {
  ABaseViewBehaviour::OnEnable();
  // Drops an earlier subscription first, so that enabling again does not leave the handler
  // registered twice.
  Unsubscribe();
  if (AVariable<>* variable = PropertyToDisplay.Get()) {
    variable->OnChanged.Add({this, &VariableDisplay::UpdateValue});
    _subscribedTo = variable;
  }
  UpdateValue();
}

void VariableDisplay::OnDisable() {
  ABaseViewBehaviour::OnDisable();
  Unsubscribe();
}

void VariableDisplay::Unsubscribe() {
  // From the variable it subscribed to, even when PropertyToDisplay was changed meanwhile.
  if (AVariable<>* variable = _subscribedTo.Get()) variable->OnChanged.Remove({this, &VariableDisplay::UpdateValue});
  if (AVariable<>* variable = PropertyToDisplay.Get()) variable->OnChanged.Remove({this, &VariableDisplay::UpdateValue});
  _subscribedTo.Reset();
}

void VariableDisplay::UpdateValue() {
  const AVariable<>* variable = PropertyToDisplay.Get();
  if (variable == nullptr) return;
  SetText(FormatString.empty() ? variable->ToString() : variable->ToString(FormatString));
}

void VariableDisplay::SetText(const std::string& text) {
  engine::Text* field = TextField.Get();
  if (field == nullptr) return;
  if (!UseTextAdditions) {
    field->SetText(text);
    return;
  }
  std::string& builder = SharedBuilder();
  // Clears what another display left. With Prefix "Score: " and Suffix " pts", the text "12"
  // becomes "Score: 12 pts".
  builder.clear();
  if (!Prefix.empty()) builder += Prefix;
  builder += text;
  if (!Suffix.empty()) builder += Suffix;
  field->SetText(builder);
}

}  // namespace zindle
