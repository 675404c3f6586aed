#pragma once
// Either a localisation term or a literal text, and how each reaches a text field.

#include <string>

#include "view/loc/localize.h"

namespace engine {
class Text;
}  // namespace engine

namespace zindle {

// Either a term or a literal text.
class LocalizableString {
 public:
  LocalizableString() = default;
  static LocalizableString FromTerm(std::string term);
  static LocalizableString FromText(std::string text);

  // A term's text in the current language (fixed for right-to-left display, placeholders left
  // as they are; empty when it has none), or the literal text.
  std::string GetTranslation() const;
  std::string ToString() const { return GetTranslation(); }
  // Localisation on exactly for a term; a literal text goes straight into the text field.
  void ApplyTo(engine::Text* textField, Localize* textFieldLocalize) const;

  bool _isTerm = false;
  std::string _term;
  std::string _stringValue;
};

}  // namespace zindle
