/*
 * Loads JSON term tables, answers lookups in the current or fallback language, and prepares the
 * text for display. LoadFromString checks a whole document against staged copies and then moves
 * them into the members, so a lookup sees the tables either before or after a load. A lookup goes
 * from Localize through GetTranslation to GetTranslationIn, after which parameters are filled and
 * right-to-left text is reordered. The reordering cuts the text into units, pairs the rich-text
 * tags and writes the units out backwards. A language must be loaded before it can be made
 * current.
 */
#include "platform/localization/localizer.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// LoadFromFile catches this exception type to append the path, so a format error thrown as another
// type would reach the caller without the file's name.
[[noreturn]] void Reject(const std::string& what) {
  throw std::invalid_argument("[Localizer] LoadFromString() - " + what);
}

// A missing key gives an empty list, which is what makes "languages" and "rtl" optional. Empty
// names are rejected, so no stored language is ever called "".
std::vector<std::string> ReadNameList(const json& doc, const char* key) {
  std::vector<std::string> names;
  const auto it = doc.find(key);
  if (it == doc.end()) return names;
  if (!it->is_array()) Reject(std::string("\"") + key + "\" must be an array of names");
  for (const json& entry : *it) {
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
      Reject(std::string("\"") + key + "\" holds an entry that is not a non-empty string");
    }
    names.push_back(entry.get<std::string>());
  }
  return names;
}

// Length of the UTF-8 sequence starting at i, or 1 when the bytes there do not form one, so that a
// broken sequence is carried over byte by byte and never read past the end.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
  // The lead byte sets the expected length: 0xD8 announces two bytes, and 0xD8 0xA7 gives 2. ASCII
  // and stray continuation bytes fall through to 1.
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
  } else {
    return 1;
  }
  // A sequence cut off by the end of the text counts as a single byte, and this test must come
  // before the loop that reads s[i + k].
  if (i + len > s.size()) return 1;
  for (std::size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (c < 0x80 || c > 0xBF) return 1;
  }
  return len;
}

bool IsLatinOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A bracket that opened a phrase stands at its other end once the text is reversed, so it has to
// face the other way. Angle brackets get here when they are not part of a tag.
char Mirrored(char c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    default: return c;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A separator inside a number ("12.5", "1,000", "12:30") belongs to the number.
bool IsNumberSeparator(std::string_view s, std::size_t i) {
  // Both neighbours must be digits: the dot in "12.5" stays inside the run, while the one in "12."
  // ends it and becomes a unit of its own.
  return (s[i] == '.' || s[i] == ',' || s[i] == ':') && i > 0 && i + 1 < s.size() && IsDigit(s[i - 1]) &&
         IsDigit(s[i + 1]);
}

// One piece that reordering moves without changing its inner order. The text is a view into the
// caller's string, so units must not outlive it.
struct Unit {
  std::string_view text;
  bool tag = false;
  std::size_t partner = std::string_view::npos;  // the other tag of an opening/closing pair
};

// "<b>" -> "b", "</color>" -> "color", "<color=#FF0000>" -> "color".
std::string_view TagName(std::string_view tag, bool& closing) {
  // Index 0 is the '<'. For "</color>" the slash at 1 marks a closing tag and the name runs from 2
  // up to the '>'; for "<color=#FF0000>" it stops at the '='. "<>" gives an empty name.
  std::size_t i = 1;
  closing = i < tag.size() && tag[i] == '/';
  if (closing) ++i;
  std::size_t end = i;
  while (end < tag.size() && tag[end] != ' ' && tag[end] != '=' && tag[end] != '>' && tag[end] != '/') ++end;
  return tag.substr(i, end - i);
}

// Cuts the text into tags, Latin or digit runs and single characters, leaving no byte out, so
// joining the units in order gives the input back.
std::vector<Unit> SplitUnits(std::string_view text) {
  std::vector<Unit> units;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      // A '<' with no '>' after it is ordinary text and falls through to the character handling
      // below.
      if (close != std::string_view::npos) {
        units.push_back(Unit{text.substr(i, close + 1 - i), true});
        i = close + 1;
        continue;
      }
    }
    std::size_t len;
    if (IsLatinOrDigit(text[i])) {
      len = 1;
      while (i + len < text.size() && (IsLatinOrDigit(text[i + len]) || IsNumberSeparator(text, i + len))) ++len;
    } else {
      len = SequenceLength(text, i);
    }
    units.push_back(Unit{text.substr(i, len), false});
    i += len;
  }
  return units;
}

// Pairs each closing tag with the latest open tag of the same name.
void PairTags(std::vector<Unit>& units) {
  // The names are views into the same text as the units. An opening tag still in this list at the
  // end keeps no partner and is later written as it stands.
  std::vector<std::pair<std::string_view, std::size_t>> open;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!units[i].tag) continue;
    bool closing = false;
    const std::string_view name = TagName(units[i].text, closing);
    const bool selfClosing = units[i].text.size() >= 2 && units[i].text[units[i].text.size() - 2] == '/';
    // Tags without a name and self-closing ones such as "<b/>" have no other end, so they must not
    // enter the open list.
    if (name.empty() || selfClosing) continue;
    if (!closing) {
      open.emplace_back(name, i);
      continue;
    }
    // Searching from the newest entry makes nested tags of one name pair inside out. Tags of other
    // names are passed over, so in "<b><i></b></i>" both pairs are still found.
    for (std::size_t k = open.size(); k-- > 0;) {
      if (open[k].first == name) {
        units[i].partner = open[k].second;
        units[open[k].second].partner = i;
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
    }
  }
}

}  // namespace

Localizer& Localizer::Shared() {
  static Localizer shared;
  return shared;
}

void Localizer::ResetShared() { Shared().Reset(); }

// With the current language empty again, the next load that brings a language picks a current one
// afresh.
void Localizer::Reset() {
  languages_.clear();
  rightToLeft_.clear();
  terms_.clear();
  currentLanguage_.clear();
  OnLanguageChanged.Clear();
}

void Localizer::LoadFromFile(const std::string& path) {
  // Binary mode hands the parser the bytes exactly as stored, with no line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("[Localizer] LoadFromFile() - cannot read '" + path + "'");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("[Localizer] LoadFromFile() - cannot read '" + path + "'");
  try {
    LoadFromString(text.str());
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(std::string(e.what()) + " (in '" + path + "')");
  }
}

void Localizer::LoadFromString(std::string_view text) {
  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    Reject(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) Reject("the tables must be a JSON object");

  // Everything is checked into staging copies first, so a rejected file changes nothing.
  std::vector<std::string> languages = languages_;
  // New names go to the end, so the first language ever loaded stays in front and remains the
  // fallback through later loads.
  for (std::string& name : ReadNameList(doc, "languages")) {
    if (std::find(languages.begin(), languages.end(), name) == languages.end()) {
      languages.push_back(std::move(name));
    }
  }
  // Looks in the staged list, not in languages_, so "rtl" and "terms" may use a language that this
  // same document introduces.
  const auto known = [&languages](std::string_view name) {
    return std::find(languages.begin(), languages.end(), name) != languages.end();
  };

  std::set<std::string, std::less<>> rightToLeft = rightToLeft_;
  for (std::string& name : ReadNameList(doc, "rtl")) {
    if (!known(name)) Reject("\"rtl\" names the unknown language '" + name + "'");
    rightToLeft.insert(std::move(name));
  }

  auto terms = terms_;
  if (const auto it = doc.find("terms"); it != doc.end()) {
    if (!it->is_object()) Reject("\"terms\" must be an object of terms");
    for (const auto& [term, texts] : it->items()) {
      if (term.empty()) Reject("a term has an empty key");
      if (!texts.is_object()) Reject("term '" + term + "' must map languages to texts");
      // The entry is created even when the term maps to an empty object, so HasTerm and Terms then
      // report a term that has no translation.
      Texts& slot = terms[term];
      for (const auto& [language, value] : texts.items()) {
        if (!known(language)) Reject("term '" + term + "' has text for the unknown language '" + language + "'");
        if (!value.is_string()) Reject("term '" + term + "' in '" + language + "' is not a string");
        // An empty text also replaces an earlier one, after which GetTranslationIn treats the term
        // as having none in that language.
        slot[language] = value.get<std::string>();
      }
    }
  }

  for (const auto& key : doc.items()) {
    if (key.key() != "languages" && key.key() != "rtl" && key.key() != "terms") {
      Reject("unknown key '" + key.key() + "'");
    }
  }

  // No format check may follow this point, since a rejection from here on would leave the tables
  // changed.
  languages_ = std::move(languages);
  rightToLeft_ = std::move(rightToLeft);
  terms_ = std::move(terms);
  // This comes after the moves because SetCurrentLanguage looks the name up in languages_, and
  // subscribers it notifies may read the new terms. Later loads keep the language already chosen.
  if (currentLanguage_.empty() && !languages_.empty()) SetCurrentLanguage(languages_.front());
}

bool Localizer::HasLanguage(std::string_view language) const {
  return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

std::vector<std::string> Localizer::Terms() const {
  std::vector<std::string> out;
  out.reserve(terms_.size());
  for (const auto& entry : terms_) out.push_back(entry.first);
  return out;
}

bool Localizer::HasTerm(std::string_view term) const { return terms_.find(term) != terms_.end(); }

// Selecting the current language again succeeds without raising the event.
bool Localizer::SetCurrentLanguage(std::string_view language) {
  if (!HasLanguage(language)) return false;
  if (language == currentLanguage_) return true;
  currentLanguage_ = std::string(language);
  // A copy, so a subscriber that switches again does not change what later subscribers are told.
  const std::string changed = currentLanguage_;
  OnLanguageChanged.Invoke(changed);
  return true;
}

const std::string& Localizer::FallbackLanguage() const {
  // The function returns a reference, so the empty answer needs a string that outlives the call.
  // Looking up a term under that empty name finds nothing.
  static const std::string none;
  return languages_.empty() ? none : languages_.front();
}

bool Localizer::IsRightToLeft(std::string_view language) const {
  return rightToLeft_.find(language) != rightToLeft_.end();
}

std::optional<std::string> Localizer::GetTranslationIn(std::string_view term, std::string_view language) const {
  const auto t = terms_.find(term);
  if (t == terms_.end()) return std::nullopt;
  const auto text = t->second.find(language);
  if (text == t->second.end() || text->second.empty()) return std::nullopt;
  return text->second;
}

bool Localizer::HasTranslation(std::string_view term) const {
  return GetTranslationIn(term, currentLanguage_).has_value();
}

std::optional<std::string> Localizer::GetTranslation(std::string_view term, const TranslationOptions& options) const {
  std::optional<std::string> text = GetTranslationIn(term, currentLanguage_);
  if (!text && options.useFallback) text = GetTranslationIn(term, FallbackLanguage());
  if (!text) return std::nullopt;
  // Parameters go in before the reordering, so that inserted values are put into display order
  // together with the text around them.
  if (options.params) *text = ApplyParameters(*text, options.params);
  if (options.fixForRightToLeft && IsRightToLeft()) *text = FixRightToLeft(*text);
  return text;
}

std::string Localizer::Localize(std::string_view term, const ParamResolver& params) const {
  TranslationOptions options;
  options.params = params;
  if (auto text = GetTranslation(term, options)) return std::move(*text);
  return std::string(term);
}

// Copies the text in one pass, swapping placeholders for values. The search resumes behind each
// placeholder in the source and never looks at the output, which keeps inserted values from being
// expanded again.
std::string Localizer::ApplyParameters(std::string_view text, const ParamResolver& params) {
  if (!params) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find("{[", pos);
    if (open == std::string_view::npos) break;
    const std::size_t close = text.find("]}", open + 2);
    if (close == std::string_view::npos) break;
    // "{[A {[B]}": only the innermost opening belongs to the placeholder.
    const std::size_t reopen = text.find("{[", open + 2);
    if (reopen != std::string_view::npos && reopen < close) {
      out.append(text.substr(pos, reopen - pos));
      pos = reopen;
      continue;
    }
    out.append(text.substr(pos, open - pos));
    // For "{[NUM]}" at position 0, close is 5, so the name is the 3 characters from position 2,
    // and pos moves on to 7.
    const std::string_view name = text.substr(open + 2, close - open - 2);
    std::optional<std::string> value;
    // "{[]}" is never put to the resolver and stays in the text like an unknown name.
    if (!name.empty()) value = params(name);
    if (value) {
      out.append(*value);
    } else {
      out.append(text.substr(open, close + 2 - open));
    }
    pos = close + 2;
  }
  out.append(text.substr(std::min(pos, text.size())));
  return out;
}

std::string Localizer::ApplyParameters(std::string_view text, const ParamMap& params) {
  // Capturing the map by reference is enough here because the resolver is used up within this
  // call.
  return ApplyParameters(text, ParamResolver([&params](std::string_view name) -> std::optional<std::string> {
                           const auto it = params.find(name);
                           if (it == params.end()) return std::nullopt;
                           return it->second;
                         }));
}

ParamResolver Localizer::Resolver(ParamMap params) {
  // The resolver owns its map, so it can be kept after the caller's own map is gone.
  return [map = std::move(params)](std::string_view name) -> std::optional<std::string> {
    const auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
  };
}

// Works from the last unit to the first: "<b>(AB)</b>" becomes "<b>(AB)</b>" again, because the
// tags trade texts, the brackets trade places and are mirrored, and "AB" is one unit.
std::string Localizer::FixRightToLeft(std::string_view text) {
  std::vector<Unit> units = SplitUnits(text);
  PairTags(units);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = units.size(); i-- > 0;) {
    const Unit& unit = units[i];
    if (unit.tag) {
      // Reversed, a pair's closing tag comes first, so each end takes its partner's text.
      out.append(unit.partner == std::string_view::npos ? unit.text : units[unit.partner].text);
    } else if (unit.text.size() == 1) {
      out.push_back(Mirrored(unit.text[0]));
    } else {
      out.append(unit.text);
    }
  }
  return out;
}

}  // namespace engine
