// The advert settings file: its app id is read, and a file the game cannot use is refused naming
// the file (the game does not start with an advert service it cannot set up).

#include "content/ads_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(AdsSettingsTest, TheAppIdAndTheRemovalProductAreReadAndOtherMembersAreIgnored) {
  const zindle::content::AdsSettings read = zindle::content::ParseAdsSettings(
      R"({"AndroidAppID": "zindle-android", "RemoveAdsProductID": "zindle.noads", "later": 1})");
  EXPECT_EQ(read.AndroidAppID, "zindle-android");
  EXPECT_EQ(read.RemoveAdsProductID, "zindle.noads");
}

TEST(AdsSettingsTest, AFileWithoutBothStringsIsRefusedNamingTheFile) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& text : {std::string(""), std::string("{"), std::string("[]"), std::string("{}"),
                                  std::string(R"({"AndroidAppID": 5, "RemoveAdsProductID": "p"})"),
                                  std::string(R"({"AndroidAppID": null, "RemoveAdsProductID": "p"})"),
                                  std::string(R"({"AndroidAppID": "a"})"),
                                  std::string(R"({"AndroidAppID": "a", "RemoveAdsProductID": ["p"]})"),
                                  deep}) {
    try {
      zindle::content::ParseAdsSettings(text);
      ADD_FAILURE() << "taken: " << text.substr(0, 40);
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("[GameContent] settings/ads.json: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
