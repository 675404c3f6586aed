/*
 * Passes a string on to its text field and localisation component; for null it disables
 * localisation, so no later render refills the emptied field.
 */
#include "view/loc/localizable_target.h"

#include <string>

#include "platform/engine/ui/text.h"

namespace zindle {

void LocalizableTarget::ApplyLocalizableString(const LocalizableString* localizableString) const {
  if (localizableString != nullptr) {
    localizableString->ApplyTo(_targetTextField.Get(), _targetLocalize.Get());
    return;
  }
  if (Localize* localize = _targetLocalize.Get()) localize->SetEnabled(false);
  if (engine::Text* text = _targetTextField.Get()) text->SetText(std::string());
}

}  // namespace zindle
