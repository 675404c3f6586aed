/*
 * Reads the save files' salt and key words from JSON and shares one immutable copy across the
 * process. Load passes the file's text to Parse, which checks everything before it builds an
 * object, so half-filled settings never come out. Current loads on demand and caches the result in
 * a state that is touched only under its mutex; SetPath, SetCurrent and Reset change that state.
 * Callers hold a shared pointer, so a replacement does not alter the settings they already have.
 */
#include "core/saving/storage_settings.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/reload/domain_reload_handler.h"
#include "platform/crypto/hex.h"
#include "platform/serialization/json.h"

namespace zindle {

namespace {

struct SettingsState {
  std::mutex mutex;
  std::string path;
  std::shared_ptr<const StorageSettings> current;
};

SettingsState& State() {
  // Built at the first call, so code that runs during another source file's static initialization
  // can already use it.
  static SettingsState state;
  return state;
}

const bool kResetStorageSettings =
    DomainReloadHandler::RegisterClearOnReload("StorageSettings::_current", [] { StorageSettings::Reset(); });

// KeyWord returns a reference, so a miss needs an object that outlives the call.
const std::string kNoKeyWord;

}  // namespace

StorageSettings::StorageSettings(std::array<std::uint8_t, 16> salt,
                                 std::map<std::string, std::string, std::less<>> keyWords)
    : salt_(salt), keyWords_(std::move(keyWords)) {}

StorageSettings StorageSettings::Parse(std::string_view text, const std::string& source) {
  const auto fail = [&](const std::string& why) {
    return std::runtime_error("[StorageSettings] " + source + " - " + why);
  };
  engine::json::Json doc;
  try {
    doc = engine::json::Parse(text);
  } catch (const std::exception&) {
    // The parser's message may quote the text, which holds the secrets.
    throw fail("not a JSON document");
  }
  if (!doc.is_object()) throw fail("not a JSON object");

  auto salt = doc.find("salt");
  if (salt == doc.end() || !salt->is_string()) throw fail("\"salt\" is missing or not a string");
  std::array<std::uint8_t, 16> saltBytes{};
  try {
    saltBytes = engine::crypto::SaltFromHex(salt->get_ref<const std::string&>());
  } catch (const std::invalid_argument&) {
    throw fail("\"salt\" is not 32 hex digits");
  }

  std::map<std::string, std::string, std::less<>> words;
  auto keyWords = doc.find("keyWords");
  if (keyWords != doc.end()) {
    if (!keyWords->is_object()) throw fail("\"keyWords\" is not an object");
    for (const auto& [id, word] : keyWords->items()) {
      if (!word.is_string()) throw fail("the key word of '" + id + "' is not a string");
      words.emplace(id, word.get<std::string>());
    }
  }
  return StorageSettings(saltBytes, std::move(words));
}

StorageSettings StorageSettings::Load(const std::string& path) {
  std::optional<std::string> text;
  try {
    text = engine::json::ReadFile(path);
  } catch (const std::exception& e) {
    throw std::runtime_error("[StorageSettings] Load('" + path + "') - " + e.what());
  }
  if (!text) throw std::runtime_error("[StorageSettings] Load('" + path + "') - no such file");
  return Parse(*text, "Load('" + path + "')");
}

std::string StorageSettings::DefaultPath() {
  const char* env = std::getenv(kPathVariable);
  return env != nullptr ? std::string(env) : std::string();
}

bool StorageSettings::HasPath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // The environment variable is not counted, so this can be false while Current() still finds a
  // file.
  return !state.path.empty() || state.current != nullptr;
}

std::shared_ptr<const StorageSettings> StorageSettings::Current() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.current) {
    const std::string path = state.path.empty() ? DefaultPath() : state.path;
    if (path.empty()) {
      throw std::runtime_error(
          std::string("[StorageSettings] Current() - no settings file was handed over (SetPath, or $") +
          kPathVariable + ")");
    }
    // Loading under the lock lets simultaneous first callers share one load. When Load throws, the
    // pointer stays null and the next call tries again.
    state.current = std::make_shared<const StorageSettings>(Load(path));
  }
  return state.current;
}

void StorageSettings::SetPath(std::string path) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.path = std::move(path);
  // Without dropping the cached settings, Current() would go on returning them and never read the
  // new path.
  state.current.reset();
}

void StorageSettings::SetCurrent(StorageSettings settings) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // The stored path stays but is not read while these settings are cached: they win until SetPath
  // or Reset drops them.
  state.current = std::make_shared<const StorageSettings>(std::move(settings));
}

void StorageSettings::Reset() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.path.clear();
  state.current.reset();
}

const std::string& StorageSettings::KeyWord(std::string_view storageId) const {
  auto it = keyWords_.find(storageId);
  return it == keyWords_.end() ? kNoKeyWord : it->second;
}

bool StorageSettings::HasKeyWord(std::string_view storageId) const {
  auto it = keyWords_.find(storageId);
  // A word listed with no characters counts as no key word, the same as an id that is not listed.
  return it != keyWords_.end() && !it->second.empty();
}

}  // namespace zindle
