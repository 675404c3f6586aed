/*
 * Hands out a link for the current platform and lets a remote value replace it once that value has
 * passed the address checks. Value starts the request and then reads URL, while the callback is
 * the one place here that writes a remote answer into it. An answer that is missing, unparsable or
 * refused leaves URL as it was.
 */
#include "gameplay/terms/url_address.h"

#include <optional>
#include <string_view>

#include "gameplay/remote/remote_config_fetcher.h"
#include "platform/engine/log.h"

namespace zindle {

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool URLAddress::IsAllowedRemoteAddress(const std::string& address) {
  std::size_t schemeLength = 0;
  if (StartsWithNoCase(address, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(address, "market://")) {
    schemeLength = 9;
  } else {
    return false;
  }
  if (address.size() == schemeLength) return false;
  // Unsigned, so bytes from 0x80 up do not turn negative and fall under the 0x20 limit.
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool URLAddress::IsAllowedRemoteOverride(const StringPlatformOverrides& overrides) {
  auto allowed = [](const std::string& address) { return address.empty() || IsAllowedRemoteAddress(address); };
  if (!allowed(overrides.DefaultValue)) return false;
  // A platform value whose flag is off is never handed out, so it is not checked.
  if (overrides.OverrideForAndroid && !allowed(overrides.AndroidValue)) return false;
  if (overrides.OverrideForIos && !allowed(overrides.IosValue)) return false;
  return true;
}

std::string URLAddress::Value() {
  if (!OverrideFromRemoteConfigID.empty()) {
    std::weak_ptr<bool> alive = _alive;
    RemoteConfigFetcher::GetValue(OverrideFromRemoteConfigID, [this, alive, key = OverrideFromRemoteConfigID](
                                                                  const RemoteConfigValue& value) {
      // Expiry is tested before any member is touched, since the captured this may be gone by
      // then.
      if (alive.expired() || !value.HasValue()) return;
      std::optional<StringPlatformOverrides> parsed;
      if (!value.TryGetTypedValue(parsed)) return;
      if (!IsAllowedRemoteOverride(*parsed)) {
        engine::Log::Warning("[URLAddress] Value() - the remote link of '" + key +
                             "' is not an https:// or market:// address; the configured one stays");
        return;
      }
      // Replaces flags and values together, so a platform without a remote override falls to the
      // remote default, not to its earlier value.
      URL = std::move(*parsed);
    });
  }
  return URL.GetCurrentPlatformValue();
}

}  // namespace zindle
