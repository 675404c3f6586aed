#pragma once
// A text field with its localisation component, the place a localizable string is shown.

#include "platform/engine/object.h"
#include "view/loc/localizable_string.h"
#include "view/loc/localize.h"

namespace engine {
class Text;
}  // namespace engine

namespace zindle {

struct LocalizableTarget {
  // Without a string the localisation is switched off and the text emptied.
  void ApplyLocalizableString(const LocalizableString* localizableString) const;

  engine::Ref<Localize> _targetLocalize;
  engine::Ref<engine::Text> _targetTextField;
};

}  // namespace zindle
