#pragma once
// The advert settings of "settings/ads.json": {"AndroidAppID": "<the app's id at the mediation SDK>",
// "RemoveAdsProductID": "<the store product that removes the adverts>"}.

#include <string>
#include <string_view>

namespace zindle::content {

struct AdsSettings {
  std::string AndroidAppID;
  std::string RemoveAdsProductID;
};

// Reads the file's text with the bounds every outside document gets (engine::json::Parse). Throws
// std::runtime_error naming the file for text that is not JSON, is not an object or lacks either
// string; other members are ignored.
AdsSettings ParseAdsSettings(std::string_view text);

}  // namespace zindle::content
