#pragma once
// Small typed key/value settings that outlive a run (frame-rate choice, render scale, switches).
// Kept in memory from the first use on and written to "prefs.json" in the data directory by
// Save(); the engine's player saves on quit. Safe from any thread.
//
// A key holds one type at a time: setting it with another type replaces it, and reading it as
// another type answers the default, as if it were absent. A file that cannot be read or parsed
// loads as no preferences, with a warning on stderr. Apart from Save(), which never throws, a call
// throws only when the data directory itself cannot be made (Application::persistentDataPath).
//
// The file: {"int": {key: number}, "float": {key: number}, "string": {key: text}}, keys sorted;
// a float that is not finite is written as the text "NaN", "Infinity" or "-Infinity".

#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.json";

  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");

  // True when the key holds a value of any type.
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Removes every key; like every change, it reaches the file at the next Save().
  static void DeleteAll();

  // Writes every preference to the file at once, atomically. A failure is logged and answered
  // false, and the values stay in memory for a later try; nothing is thrown.
  static bool Save();

  // The file the preferences load from and save to: the data directory, fixed at first use.
  static std::string FilePath();

  // Forgets the values and the file path without saving, so the next use reads the file again
  // (from the data directory as it then stands). For tests and for a fresh start between runs.
  static void Reset();
};

}  // namespace engine
