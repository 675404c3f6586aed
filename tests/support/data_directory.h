#pragma once
// The way back from saving_test::UseFreshDataDirectory, for fixtures that run against a fresh
// data directory: the next test must not find this test's directory, device or files.

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/engine/application.h"
#include "platform/engine/system_info.h"

namespace test_support {

// Forgets the data directory and the test device, then removes the directory and what is in it.
inline void LeaveDataDirectory(const std::filesystem::path& dir) {
  engine::Application::SetPersistentDataPath("");
  ::unsetenv(engine::SystemInfo::kDeviceIdVariable);
  engine::SystemInfo::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace test_support
