#pragma once
// The advert settings of "settings/ads.json": {"AndroidAppID": "<the app's id at the mediation SDK>"}.

#include <string>
#include <string_view>

namespace zindle::content {

struct AdsSettings {
  std::string AndroidAppID;
};

// Reads the file's text with the bounds every outside document gets (engine::json::Parse). Throws
// std::runtime_error naming the file for text that is not JSON, is not an object or has no string
// "AndroidAppID"; other members are ignored.
AdsSettings ParseAdsSettings(std::string_view text);

}  // namespace zindle::content
