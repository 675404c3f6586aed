// The remote value "version": refused with a reason, or read with both versions, a reward, and a
// target no lower than either; the target's saved text reads back as the target itself, so a
// promise saved from it is reached exactly when that version runs.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "core/versioning/version_number.h"
#include "fuzz/fuzz_support.h"
#include "services/version/version_checker.h"
#include "services/version/version_remote_config.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MuteLog();
  fuzz::RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zindle::VersionNumber;
  std::string why;
  const auto config = zindle::VersionRemoteConfig::Parse(fuzz::Text(data, size), &why);
  if (!config) {
    if (why.empty()) fuzz::Fail("a version value was refused without a reason");
    return 0;
  }
  if (config->UpdateReward == nullptr) fuzz::Fail("a version value was taken without a reward");
  const VersionNumber target = config->Target();
  if (target < config->Newest || target < config->Required) fuzz::Fail("the target is below a version it is made of");
  const std::string saved = zindle::VersionChecker::SavedVersionText(target);
  VersionNumber back;
  try {
    back = VersionNumber::Parse(saved);
  } catch (const std::exception& e) {
    fuzz::Fail("the saved target \"" + saved + "\" does not read: " + e.what());
  }
  if (back != target) fuzz::Fail("the saved target \"" + saved + "\" reads as another version");
  return 0;
}
