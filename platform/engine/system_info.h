#pragma once
// What the system tells of the device: its identifier, a string that stays the same across runs.
// Locked save files derive their key from it, so it is treated as a secret: it is never logged or
// put into an error message.

#include <string>

namespace engine {

class SystemInfo {
 public:
  // The environment variable that overrides the identifier (tests, several "devices" on one
  // machine). Used exactly as set when it is not empty.
  static constexpr const char* kDeviceIdVariable = "ZINDLE_DEVICE_ID";
  // The name of the file in the data directory that keeps a generated identifier.
  static constexpr const char* kDeviceIdFileName = "device-id";

  // Read once and then cached: the override variable; else the machine id file (trimmed) when it
  // is readable and not empty; else the identifier kept in the data directory, generated there on
  // first need as 32 random lower-case hexadecimal digits. Throws std::runtime_error when the
  // kept identifier can be neither read nor made, since any stand-in would change from run to run
  // and lock the player out of the files it writes.
  static std::string deviceUniqueIdentifier();

  // Where the machine id is read from ("/etc/machine-id" by default); an empty path skips it.
  static void SetMachineIdPath(std::string path);

  // Forgets the cached identifier and restores the default machine id path.
  static void Reset();
};

}  // namespace engine
