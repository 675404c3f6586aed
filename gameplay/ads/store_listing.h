#pragma once
// The link to the game's page in the store: "market://details?id=" and the application's
// identifier.

#include <string>

namespace zindle {

class StoreListing {
 public:
  static constexpr const char* kPrefix = "market://details?id=";
  static std::string GetURL();
  static std::string GetGooglePlayURL();
};

}  // namespace zindle
