#pragma once
// The game's term tables: one text per term and language, the current language, whether a
// language reads right to left, and texts with named parameters. Main thread only.
//
// Term tables are JSON; each file may add languages and terms to those already loaded:
//
//   {
//     "languages": ["English", "Spanish", "Arabic"],
//     "rtl": ["Arabic"],
//     "terms": {
//       "Level/Number": {"English": "Level {[NUM]}", "Spanish": "Nivel {[NUM]}"},
//       "Main/Play":    {"English": "Play"}
//     }
//   }
//
// - "languages": names in listing order; the first language ever loaded is the fallback language.
//   A name already known is skipped. Optional in a later file.
// - "rtl": languages (known, or listed in the same file) that read right to left. Optional.
// - "terms": term -> {language -> text}; every language must be known or listed in the same file.
//   A later file's text replaces an earlier one for the same term and language. Optional.
// No other key is allowed. A file that breaks any of these rules is rejected whole, leaving the
// tables as they were.
//
// Missing texts: an empty text counts as no text. A term without text in the current language
// takes the fallback language's text; a term without text in either has no translation.
//
// Parameters: "{[NAME]}" in a text is replaced by the value the resolver gives for NAME. A
// placeholder the resolver does not know stays as it is. Values are inserted as they are and are
// not searched for placeholders again, so a value cannot pull in other values.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/signals/event.h"

namespace engine {

// Answers the value of a named placeholder, or nothing when it does not know the name.
using ParamResolver = std::function<std::optional<std::string>(std::string_view name)>;
using ParamMap = std::map<std::string, std::string, std::less<>>;

// How GetTranslation turns a term into text.
struct TranslationOptions {
  // Reverse the text for display when the current language reads right to left.
  bool fixForRightToLeft = true;
  // Take the fallback language's text when the current language has none.
  bool useFallback = true;
  // Values for "{[NAME]}" placeholders; none leaves placeholders as they are.
  ParamResolver params;
};

class Localizer {
 public:
  // The process-wide tables the game reads.
  static Localizer& Shared();
  // Empties the shared tables and drops their subscribers. For tests and a fresh start.
  static void ResetShared();

  Localizer() = default;
  Localizer(const Localizer&) = delete;
  Localizer& operator=(const Localizer&) = delete;

  // Adds the tables of a JSON file or text (format above). Throws std::runtime_error when the
  // file cannot be read and std::invalid_argument when the text breaks the format; nothing is
  // added then. When no current language is set yet, the fallback language becomes current.
  void LoadFromFile(const std::string& path);
  void LoadFromString(std::string_view json);

  // Forgets all tables, the current language and every subscriber, without raising anything.
  void Reset();

  // Known languages in listing order.
  const std::vector<std::string>& Languages() const { return languages_; }
  bool HasLanguage(std::string_view language) const;
  // Every known term, sorted.
  std::vector<std::string> Terms() const;
  bool HasTerm(std::string_view term) const;

  // Empty until the first table with a language is loaded.
  const std::string& CurrentLanguage() const { return currentLanguage_; }
  // Switches to a known language and raises OnLanguageChanged when it differs from the current
  // one. An unknown language changes nothing and answers false.
  bool SetCurrentLanguage(std::string_view language);
  // The first language loaded; empty when none is.
  const std::string& FallbackLanguage() const;

  bool IsRightToLeft() const { return IsRightToLeft(currentLanguage_); }
  bool IsRightToLeft(std::string_view language) const;

  // The term's text in the current language, with the options applied; nothing when the term is
  // unknown or has no text (also after the fallback, when that is allowed).
  std::optional<std::string> GetTranslation(std::string_view term, const TranslationOptions& options = {}) const;
  // The stored text of the term in that language exactly: no fallback, no parameters, no
  // right-to-left fixing; nothing when it is missing or empty.
  std::optional<std::string> GetTranslationIn(std::string_view term, std::string_view language) const;
  // True when the current language itself has a non-empty text for the term.
  bool HasTranslation(std::string_view term) const;

  // What a text field shows for a term: the translation with parameters, fixed for
  // right-to-left display; the term itself when it has no translation, so a missing text is
  // visible rather than blank.
  std::string Localize(std::string_view term, const ParamResolver& params = {}) const;

  // Fills "{[NAME]}" placeholders (see above).
  static std::string ApplyParameters(std::string_view text, const ParamResolver& params);
  static std::string ApplyParameters(std::string_view text, const ParamMap& params);
  static ParamResolver Resolver(ParamMap params);

  // Puts logically ordered right-to-left text into display order: the characters are reversed,
  // while runs of Latin letters and digits (with the separators inside a number) keep their own
  // order and brackets are mirrored. Rich-text tags move as whole units, and the two ends of a tag
  // pair swap, so the markup stays well formed. Bytes that are not valid UTF-8 are carried over one
  // by one.
  static std::string FixRightToLeft(std::string_view text);

  // Raised with the new language each time CurrentLanguage() changes.
  Event<const std::string&> OnLanguageChanged;

 private:
  using Texts = std::map<std::string, std::string, std::less<>>;

  std::vector<std::string> languages_;
  std::set<std::string, std::less<>> rightToLeft_;
  std::map<std::string, Texts, std::less<>> terms_;
  std::string currentLanguage_;
};

}  // namespace engine
