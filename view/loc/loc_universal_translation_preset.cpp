/*
 * Turns the preset's fields into a translation without parameters; an assigned ColorStyle takes
 * precedence over TextColor, while ChangeColor is passed on unchanged.
 */
#include "view/loc/loc_universal_translation_preset.h"

namespace zindle {

LocUniversalTranslation LocUniversalTranslationPreset::GetUniversalTranslation() const {
  return GetUniversalTranslation(Priority);
}

LocUniversalTranslation LocUniversalTranslationPreset::GetUniversalTranslation(int overridePriority) const {
  LocUniversalTranslation t(Term, overridePriority);
  t.ChangeColor = ChangeColor;
  t.TextColor = ColorStyle ? ColorStyle->Color : TextColor;
  return t;
}

}  // namespace zindle
