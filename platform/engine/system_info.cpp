/*
 * Finds the device identifier by trying its sources in turn, and keeps the first non-empty answer
 * in a DeviceState shared by the process. The public methods take one mutex before touching that
 * state; the helpers below them do not lock and work on strings passed between them. An empty
 * string means "no identifier" throughout, which is what moves the search on to the next source.
 */
#include "platform/engine/system_info.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>

#include "platform/engine/application.h"
#include "platform/engine/files.h"

namespace engine {

namespace {

constexpr const char* kDefaultMachineIdPath = "/etc/machine-id";

struct DeviceState {
  std::string machineIdPath = kDefaultMachineIdPath;
  std::string cached;
};

std::mutex& DeviceLock() {
  static std::mutex m;
  return m;
}

DeviceState& Device() {
  static DeviceState s;
  return s;
}

// Text of whitespace alone gives an empty string. For "ab12\n" first is 0 and last is 3, so 4
// characters are kept.
std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Overwrites the characters before letting go of them, so the old identifier does not linger in
// freed memory.
void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

std::string FromMachineId(const std::string& path) {
  if (path.empty()) return {};
  try {
    auto bytes = files::ReadAll(path);
    if (!bytes) return {};
    std::string id = Trimmed(*bytes);
    Wipe(*bytes);
    return id;
  } catch (const std::exception&) {
    // An unreadable machine id only means falling through to the kept identifier.
    return {};
  }
}

// Four 32-bit words give 8 digits each, 32 in all. The lowest four bits come first, so 0x1234abcd
// is written as "dcba4321".
std::string Generated() {
  std::random_device rd;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = rd();
    for (int nibble = 0; nibble < 8; ++nibble) {
      id.push_back(kHex[bits & 0xFu]);
      bits >>= 4;
    }
  }
  return id;
}

std::string FromDataDirectory() {
  const auto path = std::filesystem::path(Application::persistentDataPath()) / SystemInfo::kDeviceIdFileName;
  std::optional<std::string> bytes;
  try {
    bytes = files::ReadAll(path);
  } catch (const std::exception& e) {
    // The message names the path only, never the content.
    throw std::runtime_error(std::string("[SystemInfo] deviceUniqueIdentifier - cannot read the "
                                         "kept identifier: ") +
                             e.what());
  }
  if (bytes) {
    std::string id = Trimmed(*bytes);
    Wipe(*bytes);
    // A blank file counts as missing: a new identifier is generated and written over it.
    if (!id.empty()) return id;
  }
  std::string id = Generated();
  try {
    // The identifier is returned only after it has been written, so no caller gets one that the
    // next run could not find. The newline is trimmed off when it is read back.
    files::WriteAtomic(path, id + "\n");
  } catch (const std::exception& e) {
    Wipe(id);
    throw std::runtime_error(std::string("[SystemInfo] deviceUniqueIdentifier - cannot keep the "
                                         "generated identifier: ") +
                             e.what());
  }
  return id;
}

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
  // Held through the whole lookup, so two threads cannot both generate an identifier on first use.
  std::lock_guard lock(DeviceLock());
  auto& s = Device();
  if (!s.cached.empty()) return s.cached;
  const char* env = std::getenv(kDeviceIdVariable);
  if (env != nullptr && *env != '\0') {
    s.cached = env;
  } else {
    s.cached = FromMachineId(s.machineIdPath);
    // If this throws, cached is still empty and the next call starts the search again.
    if (s.cached.empty()) s.cached = FromDataDirectory();
  }
  return s.cached;
}

// Has no effect on an identifier already cached. To switch, call Reset() first and this second,
// because Reset() puts the default path back.
void SystemInfo::SetMachineIdPath(std::string path) {
  std::lock_guard lock(DeviceLock());
  Device().machineIdPath = std::move(path);
}

void SystemInfo::Reset() {
  std::lock_guard lock(DeviceLock());
  auto& s = Device();
  Wipe(s.cached);
  s.machineIdPath = kDefaultMachineIdPath;
}

}  // namespace engine
