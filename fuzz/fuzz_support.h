#pragma once
// What the fuzz targets share: a quiet log, the game's "$type" names, a scratch data directory on
// a stand-in device with the game's storage settings, and the check that ends the run when a
// decoder breaks its promise (a refusal with its own error, or a state that writes back and reads
// again the same).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "economy/currency/currency_definition.h"
#include "gameplay/ball/goal_kind.h"
#include "gameplay/collectables/collectable_kinds.h"
#include "gameplay/obstacles/obstacle_kinds.h"
#include "platform/engine/log.h"
#include "tests/support/data_directory.h"

namespace fuzz {

// The saves of the seed corpus were written on this device.
inline constexpr const char* kDeviceId = "zindle-fuzz-device";

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", what.c_str());
  std::abort();
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Millions of inputs are refused, each with its warning: the run keeps none of them.
inline void MuteLog() {
  engine::Log::SetSink([](engine::LogType, const std::string&) {});
}

// Every kind a document of the game may name with "$type", as the game registers them.
inline void RegisterGameTypes() {
  zindle::RegisterCurrencyJsonTypes();
  zindle::RegisterObstacleKinds();
  zindle::RegisterCollectableKinds();
  zindle::RegisterGoalKind();
}

// One data directory for the whole run, made on first use and removed at a normal exit (libFuzzer
// often ends a run without one: ./zindle.sh fuzz removes the folder it set as TMPDIR).
inline const std::filesystem::path& ScratchDataDirectory() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = test_support::UseFreshDataDirectory("zindle-fuzz", kDeviceId);
    if (made.empty()) Fail("no scratch data directory could be made");
    std::atexit([] { test_support::LeaveDataDirectory(ScratchDataDirectory()); });
    return made;
  }();
  return dir;
}

// Empties the scratch directory, so that an input meets no file an earlier one left.
inline void ClearScratchDataDirectory() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDataDirectory(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

}  // namespace fuzz
