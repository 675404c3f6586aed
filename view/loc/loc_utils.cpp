/*
 * Carries terms, literal texts and placeholder values to the Localize component that renders them.
 * A LocalizableString or the translation behaviour hands over the term, and Localize asks the
 * providers for values while rendering, so the values have to be in place before SetTerm. The
 * providers' value setters render again through RelocalizeOwnObject.
 */
#include "view/loc/loc_utils.h"

#include "core/util/component_helpers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"

namespace zindle {

// ---- terms and literal texts ----

LocalizableString LocalizableString::FromTerm(std::string term) {
  LocalizableString s;
  s._isTerm = true;
  s._term = std::move(term);
  return s;
}

LocalizableString LocalizableString::FromText(std::string text) {
  LocalizableString s;
  // _isTerm keeps its false default, which is what marks the string as literal.
  s._stringValue = std::move(text);
  return s;
}

std::string LocalizableString::GetTranslation() const {
  if (!_isTerm) return _stringValue;
  engine::TranslationOptions options;
  options.fixForRightToLeft = true;
  return engine::Localizer::Shared().GetTranslation(_term, options).value_or(std::string());
}

void LocalizableString::ApplyTo(engine::Text* textField, Localize* textFieldLocalize) const {
  // Done before SetTerm, which renders only while the component is enabled. For a literal it is
  // switched off, so a later language change does not write a term over the text.
  if (textFieldLocalize != nullptr) textFieldLocalize->SetEnabled(_isTerm);
  if (_isTerm) {
    if (textFieldLocalize != nullptr) textFieldLocalize->SetTerm(_term);
  } else if (textField != nullptr) {
    textField->SetText(_stringValue);
  }
}

void LocalizableTarget::ApplyLocalizableString(const LocalizableString* localizableString) const {
  if (localizableString != nullptr) {
    localizableString->ApplyTo(_targetTextField.Get(), _targetLocalize.Get());
    return;
  }
  // An enabled component would write its term back into the emptied field at the next language
  // change.
  if (Localize* localize = _targetLocalize.Get()) localize->SetEnabled(false);
  if (engine::Text* text = _targetTextField.Get()) text->SetText(std::string());
}

// ---- parameter providers ----

void RelocalizeOwnObject(const engine::Component* provider) {
  if (Localize* localize = provider->GetComponent<Localize>()) localize->OnLocalize(true);
}

void LocSingleIntParam::SetValue(int value) {
  _value = value;
  RelocalizeOwnObject(this);
}

std::optional<std::string> LocSingleIntParam::GetParameterValue(std::string_view name) {
  (void)name;
  return std::to_string(_value);
}

void LocSingleStringParam::SetValue(std::string value) {
  _value = std::move(value);
  RelocalizeOwnObject(this);
}

std::optional<std::string> LocSingleStringParam::GetParameterValue(std::string_view name) {
  // nullopt lets Localize go on to the next provider, whereas an empty string would count as an
  // answer and end the search.
  if (CheckParamName && ParamName != name) return std::nullopt;
  return _value;
}

std::optional<std::string> LocUniversalParamProvider::GetParameterValue(std::string_view name) {
  for (const auto& param : Params) {
    if (param && param->ParamName() == name) return param->GetParamValue();
  }
  return std::nullopt;
}

// ---- priority translations ----

int LocUniversalTranslation::CompareTo(const IPriorityItem* other) const {
  if (other == nullptr) return 0;
  const int theirs = other->ItemPriority();
  // Priority 2 against 5 gives -1, 5 against 2 gives 1, and equal priorities give 0.
  return Priority < theirs ? -1 : (Priority > theirs ? 1 : 0);
}

LocUniversalTranslation LocUniversalTranslationPreset::GetUniversalTranslation() const {
  return GetUniversalTranslation(Priority);
}

LocUniversalTranslation LocUniversalTranslationPreset::GetUniversalTranslation(int overridePriority) const {
  LocUniversalTranslation t(Term, overridePriority);
  t.ChangeColor = ChangeColor;
  t.TextColor = ColorStyle ? ColorStyle->Color : TextColor;
  return t;
}

void LocUniversalTranslationBehaviour::Awake() {
  // Taken before a translation recolours the text, so that a later one with ChangeColor false can
  // restore it.
  if (engine::Text* text = Text.Get()) _defaultColor = text->color();
}

void LocUniversalTranslationBehaviour::SetTranslation(const LocUniversalTranslation& translation) {
  if (engine::Text* text = Text.Get()) text->SetColor(translation.ChangeColor ? translation.TextColor : _defaultColor);
  SetParams(translation.LocalizeParams);
  if (zindle::Localize* localize = Localize.Get()) localize->SetTerm(translation.Term);
}

void LocUniversalTranslationBehaviour::SetParams(const LocalizeParamList& params) {
  if (params.empty()) {
    if (!_paramProvider) _paramProvider = GetComponent<LocUniversalParamProvider>();
    // Emptied so that values from the previous translation do not answer placeholders of the next
    // term.
    if (LocUniversalParamProvider* provider = _paramProvider.Get()) provider->Params.clear();
    return;
  }
  if (!_paramProvider) _paramProvider = BehaviourExtensions::GetOrAddComponent<LocUniversalParamProvider>(this);
  // Copies the list but shares its elements, so a parameter object that changes later shows its
  // new value at the next render.
  if (LocUniversalParamProvider* provider = _paramProvider.Get()) provider->Params = params;
}

}  // namespace zindle
