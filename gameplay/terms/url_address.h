#pragma once

#include <memory>
#include <string>

#include "gameplay/terms/platform_overrides.h"

namespace zindle {

// A link whose address can differ per platform and can be replaced from remote configuration.
//
// A remote replacement is accepted only when every address it carries is an https:// or a
// market:// link: the address is opened with the platform's default handler, and a server value
// must not be able to point that at any other scheme (a file, an intent, a script).
class URLAddress {
 public:
  StringPlatformOverrides URL;
  // The remote-configuration key of the replacement; empty for none.
  std::string OverrideFromRemoteConfigID;

  URLAddress() = default;
  // A copy is its own link: a remote answer requested by one does not land in the other.
  URLAddress(const URLAddress& other) : URL(other.URL), OverrideFromRemoteConfigID(other.OverrideFromRemoteConfigID) {}
  URLAddress& operator=(const URLAddress& other) {
    URL = other.URL;
    OverrideFromRemoteConfigID = other.OverrideFromRemoteConfigID;
    return *this;
  }

  // The address for the current platform. With a remote key, the remote value is asked for first:
  // after the fetch it replaces URL at once (when valid), before it the replacement serves the
  // later calls.
  std::string Value();

  // True for an address a remote value may set: https:// or market:// (the scheme in any case),
  // with something after it and no white space or control characters.
  static bool IsAllowedRemoteAddress(const std::string& address);
  // Every address the object would hand out is allowed or empty (an empty address opens nothing).
  static bool IsAllowedRemoteOverride(const StringPlatformOverrides& overrides);

  template <class V>
  void Describe(V& v) {
    v("URL", URL);
    v("OverrideFromRemoteConfigID", OverrideFromRemoteConfigID);
  }

 private:
  // Lives as long as this object; a remote answer arriving after it is gone finds it expired.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace zindle
