/*
 * Turns the advert settings' text into a struct, passing parser errors and member checks through
 * one helper so that they share a type and a prefix.
 */
#include "content/ads_settings.h"

#include <exception>
#include <stdexcept>

#include "platform/serialization/json.h"

namespace zindle::content {

AdsSettings ParseAdsSettings(std::string_view text) {
  const auto fail = [](const std::string& why) { return std::runtime_error("[GameContent] settings/ads.json: " + why); };
  engine::json::Json document;
  try {
    document = engine::json::Parse(text);
  } catch (const std::exception& e) {
    throw fail(e.what());
  }
  if (!document.is_object()) throw fail("not a JSON object");
  // A number or null under the key fails just as an absent key does, while an empty string is
  // accepted.
  const auto member = [&](const char* key) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_string()) throw fail(std::string("\"") + key + "\" is missing or not a string");
    return it->get<std::string>();
  };
  AdsSettings settings;
  settings.AndroidAppID = member("AndroidAppID");
  settings.RemoveAdsProductID = member("RemoveAdsProductID");
  return settings;
}

}  // namespace zindle::content
