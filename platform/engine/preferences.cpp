/*
 * Keeps typed settings in one process-wide map behind a single mutex and exchanges them with a
 * JSON file. Public calls take the lock and, except for Reset, go through Loaded(), which reads
 * the file on the first call and afterwards returns the same state. Getters and setters then touch
 * memory alone, while Save turns the whole map back into JSON. Helpers below the lock never take
 * it themselves, because the mutex is not recursive and a second lock from the same thread would
 * hang.
 */
#include "platform/engine/preferences.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/application.h"
#include "platform/engine/files.h"

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using Store = std::map<std::string, Value>;

void Warn(const std::string& message) { std::fprintf(stderr, "[PlayerPrefs] %s\n", message.c_str()); }

// Reads into a wider type so the range is tested before narrowing: 2147483648 is refused instead
// of wrapping. A number written as 3.0 is a floating-point value to the JSON library and is
// refused too.
std::optional<int> AsInt(const nlohmann::json& v) {
  if (!v.is_number_integer()) return std::nullopt;
  const auto n = v.get<long long>();
  if (n < INT_MIN || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

std::optional<float> AsFloat(const nlohmann::json& v) {
  if (v.is_string()) {
    const auto& t = v.get_ref<const std::string&>();
    if (t == "NaN") return std::nanf("");
    if (t == "Infinity") return HUGE_VALF;
    if (t == "-Infinity") return -HUGE_VALF;
    return std::nullopt;
  }
  if (!v.is_number()) return std::nullopt;
  // Read back through text as a float, so the shortest form written for FLT_MAX still fits and a
  // number beyond the float range is refused rather than cast.
  const std::string text = v.dump();
  float f = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
  // Both tests are needed: 1e39 fails with a range error, and the end check demands that the whole
  // text was consumed. A whole number such as 2 passes and becomes 2.0f.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return f;
}

// Reads what it can: a section or an entry of the wrong shape is skipped and reported, the rest
// is kept. False only when the text is not JSON at all or not an object.
bool ParseStore(std::string_view text, Store& out) {
  const auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  int skipped = 0;
  // Sections come in sorted order (float, int, string), so a key present in several keeps the
  // value read last.
  for (const auto& [section, body] : doc.items()) {
    const bool known = section == "int" || section == "float" || section == "string";
    if (!known) continue;  // written by a later version, perhaps; not ours to judge
    if (!body.is_object()) {
      ++skipped;
      continue;
    }
    for (const auto& [key, value] : body.items()) {
      if (section == "int") {
        if (auto n = AsInt(value)) {
          out[key] = *n;
          continue;
        }
      } else if (section == "float") {
        if (auto f = AsFloat(value)) {
          out[key] = *f;
          continue;
        }
      } else if (value.is_string()) {
        out[key] = value.get<std::string>();
        continue;
      }
      // Reached only when no branch above stored the value and continued.
      ++skipped;
    }
  }
  if (skipped > 0) {
    Warn("skipped " + std::to_string(skipped) + " malformed entr" + (skipped == 1 ? "y" : "ies") +
         " in the preferences file");
  }
  return true;
}

// JSON has no literal for these non-finite values, hence the texts that AsFloat recognises. For
// 0.1f the buffer holds "0.1", which parses to the double 0.1; a plain cast would print as
// 0.10000000149011612.
nlohmann::json FloatValue(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  // Through the float's shortest text, so the file shows 0.1 and not the double nearest 0.1f.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0.0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

std::string Serialise(const Store& store) {
  // The three sections are created up front, so an empty store still writes them all.
  nlohmann::json doc = {{"int", nlohmann::json::object()},
                        {"float", nlohmann::json::object()},
                        {"string", nlohmann::json::object()}};
  for (const auto& [key, value] : store) {
    if (const int* n = std::get_if<int>(&value)) {
      doc["int"][key] = *n;
    } else if (const float* f = std::get_if<float>(&value)) {
      doc["float"][key] = FloatValue(*f);
    } else {
      doc["string"][key] = std::get<std::string>(value);
    }
  }
  // Throws when a string is not valid UTF-8; Save catches that.
  return doc.dump(2) + "\n";
}

// ---- State.

struct PrefsState {
  bool loaded = false;
  std::string path;
  Store values;
};

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

PrefsState& State() {
  static PrefsState s;
  return s;
}

// Caller holds the lock. May throw when the data directory cannot be made.
PrefsState& Loaded() {
  auto& s = State();
  if (s.loaded) return s;
  // Worked out before the try block, so a failure here reaches the caller and leaves the state
  // unloaded for the next call to try again.
  const std::string path =
      (std::filesystem::path(Application::persistentDataPath()) / PlayerPrefs::kFileName).string();
  Store values;
  try {
    if (auto text = files::ReadAll(path)) {
      if (!ParseStore(*text, values)) {
        Warn("'" + path + "' is not a valid preferences file; starting with no preferences");
        values.clear();
      }
    }
  } catch (const std::exception& e) {
    Warn(std::string(e.what()) + "; starting with no preferences");
    // The exception may have come after some entries were stored, so the partial result is
    // dropped.
    values.clear();
  }
  s.path = path;
  s.values = std::move(values);
  // Set after a failed read as well, so the file is not tried again until Reset.
  s.loaded = true;
  return s;
}

template <class T>
T Get(const std::string& key, T defaultValue) {
  std::lock_guard lock(Lock());
  auto& values = Loaded().values;
  const auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  // Only the exact type matches, with no conversion: after SetInt of 2, GetFloat with default 1.0f
  // gives 1.0f. The result is a copy, so it stays valid once the lock is released.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

template <class T>
void Set(const std::string& key, T value) {
  std::lock_guard lock(Lock());
  Loaded().values[key] = std::move(value);
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set<int>(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set<float>(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Get<float>(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Set<std::string>(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get<std::string>(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(Lock());
  return Loaded().values.count(key) > 0;
}

// Loading first matters: otherwise a later first read would bring the key back from the file.
void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(Lock());
  Loaded().values.erase(key);
}

void PlayerPrefs::DeleteAll() {
  std::lock_guard lock(Lock());
  Loaded().values.clear();
}

bool PlayerPrefs::Save() {
  std::lock_guard lock(Lock());
  try {
    // Inside the try block, so a data directory that cannot be made also ends in false.
    auto& s = Loaded();
    files::WriteAtomic(s.path, Serialise(s.values));
    return true;
  } catch (const std::exception& e) {
    Warn(std::string("Save failed, the preferences stay in memory: ") + e.what());
    return false;
  }
}

std::string PlayerPrefs::FilePath() {
  std::lock_guard lock(Lock());
  return Loaded().path;
}

void PlayerPrefs::Reset() {
  // Declared before the lock guard and therefore destroyed after it, so the old entries are freed
  // once the mutex is released.
  Store old;
  std::lock_guard lock(Lock());
  // Uses State() and not Loaded(), so resetting never reads the file.
  auto& s = State();
  std::swap(old, s.values);
  s.path.clear();
  s.loaded = false;
}

}  // namespace engine
