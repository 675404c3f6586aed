/*
 * Holds a term or a literal text behind one flag and sends it to the screen by the matching route:
 * terms through Localize, literals straight into the text field.
 */
#include "view/loc/localizable_string.h"

#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"

namespace zindle {

LocalizableString LocalizableString::FromTerm(std::string term) {
  LocalizableString s;
  s._isTerm = true;
  s._term = std::move(term);
  return s;
}

LocalizableString LocalizableString::FromText(std::string text) {
  LocalizableString s;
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
  if (textFieldLocalize != nullptr) textFieldLocalize->SetEnabled(_isTerm);
  // A term without a localisation component leaves the text field untouched; only a literal is
  // written to it directly.
  if (_isTerm) {
    if (textFieldLocalize != nullptr) textFieldLocalize->SetTerm(_term);
  } else if (textField != nullptr) {
    textField->SetText(_stringValue);
  }
}

}  // namespace zindle
