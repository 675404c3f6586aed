// Per-platform values read from their JSON form, and links that remote configuration may replace.

#include "gameplay/terms/platform_overrides.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/terms/url_address.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/sdk/remote_config.h"
#include "platform/serialization/serializer.h"
#include "tests/support/table_remote.h"

namespace {

using engine::RuntimePlatform;
using zindle::RemoteConfigFetcher;
using zindle::StringPlatformOverrides;
using zindle::URLAddress;

// The current platform is global state. TearDown puts it back to Android so that a test that
// switched it does not affect the next one.
class PlatformOverridesTest : public ::testing::Test {
 protected:
  void SetUp() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }
  void TearDown() override {
    engine::Application::SetPlatform(RuntimePlatform::Android);
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  // Switches the global platform and leaves it switched. The value is chosen at the moment of the
  // call, so one object can be asked for several platforms in turn.
  static std::string On(RuntimePlatform platform, const StringPlatformOverrides& overrides) {
    engine::Application::SetPlatform(platform);
    return overrides.GetCurrentPlatformValue();
  }
};

// One JSON text, the value expected on each of the two platforms, and whether each override should
// count as present.
struct MatrixCase {
  const char* json;
  const char* android;
  const char* ios;
  bool overrideForAndroid;
  bool overrideForIos;
};

TEST_F(PlatformOverridesTest, ThePlatformsValueAppliesExactlyWhenItsKeyWasPresentAndNotNull) {
  const MatrixCase cases[] = {
      {R"({"default":"d","android":"a"})", "a", "d", true, false},
      {R"({"default":"d"})", "d", "d", false, false},
      {R"({"default":"d","ios":"i"})", "d", "i", false, true},
      {R"({"default":"d","android":"a","ios":"i"})", "a", "i", true, true},
      {R"({"default":"d","android":null,"ios":null})", "d", "d", false, false},
      // An empty text is a value of its own.
      {R"({"default":"d","android":""})", "", "d", true, false},
      {R"({"android":"a"})", "a", "", true, false},
  };
  // The flags are checked apart from the values because a value alone can hide the difference:
  // with "android":null the flag is off and Android reads "d", while "android":"" turns the flag
  // on and Android reads an empty text. In the last row no default is given, so iOS reads an empty
  // one.
  for (const MatrixCase& c : cases) {
    const auto overrides = engine::json::DeserializeText<StringPlatformOverrides>(c.json);
    EXPECT_EQ(overrides.OverrideForAndroid, c.overrideForAndroid) << c.json;
    EXPECT_EQ(overrides.OverrideForIos, c.overrideForIos) << c.json;
    EXPECT_EQ(On(RuntimePlatform::Android, overrides), c.android) << c.json;
    EXPECT_EQ(On(RuntimePlatform::IPhonePlayer, overrides), c.ios) << c.json;
    // Linux has no value of its own and falls back to the default, whichever overrides are on.
    EXPECT_EQ(On(RuntimePlatform::LinuxPlayer, overrides), overrides.DefaultValue) << c.json;
  }
}

TEST_F(PlatformOverridesTest, AnOverrideThatIsOffIsWrittenAsNullSoTheObjectReadsBackTheSame) {
  StringPlatformOverrides overrides;
  overrides.DefaultValue = "d";
  overrides.AndroidValue = "stale";  // kept, but off
  overrides.OverrideForIos = true;
  overrides.IosValue = "i";
  const std::string text = engine::json::SerializeText(overrides);
  // The text "stale" is not written, since only a null makes the override read back as off. The
  // comparison also fixes the order of the keys.
  EXPECT_EQ(text, R"({"default":"d","android":null,"ios":"i"})");

  const auto back = engine::json::DeserializeText<StringPlatformOverrides>(text);
  EXPECT_FALSE(back.OverrideForAndroid);
  EXPECT_TRUE(back.OverrideForIos);
  EXPECT_EQ(back.IosValue, "i");
}

TEST_F(PlatformOverridesTest, FillingAnObjectAgainFollowsTheNewDocument) {
  auto overrides = engine::json::DeserializeText<StringPlatformOverrides>(R"({"default":"d","android":"a"})");
  // The target already has its Android override on. The missing key has to switch it off, or
  // Android would go on returning "a" from the first document.
  engine::json::PopulateText(R"({"default":"e"})", overrides);
  EXPECT_FALSE(overrides.OverrideForAndroid);
  EXPECT_EQ(On(RuntimePlatform::Android, overrides), "e");
}

TEST_F(PlatformOverridesTest, OtherValueTypesWorkTheSameWay) {
  const auto numbers = engine::json::DeserializeText<zindle::APlatformOverrides<int>>(R"({"default":1,"android":2})");
  engine::Application::SetPlatform(RuntimePlatform::Android);
  EXPECT_EQ(numbers.GetCurrentPlatformValue(), 2);
  engine::Application::SetPlatform(RuntimePlatform::IPhonePlayer);
  // The document has no "ios" key, so the default 1 applies.
  EXPECT_EQ(numbers.GetCurrentPlatformValue(), 1);
}

// ---- links ----

using test_support::TableRemote;

class URLAddressTest : public PlatformOverridesTest {
 protected:
  void SetUp() override {
    PlatformOverridesTest::SetUp();
    // The fetcher is given the address of a fixture member, so TearDown takes the service away
    // again before that member is destroyed.
    RemoteConfigFetcher::SetService(&remote_);
    engine::Application::SetPlatform(RuntimePlatform::Android);
    link_.URL.DefaultValue = "https://zindle.example/help";
    link_.OverrideFromRemoteConfigID = "help_link";
  }
  void TearDown() override {
    RemoteConfigFetcher::SetService(nullptr);
    PlatformOverridesTest::TearDown();
  }

  TableRemote remote_;
  URLAddress link_;
};

TEST_F(URLAddressTest, WithoutARemoteKeyTheConfiguredAddressOfThePlatformIsUsed) {
  link_.OverrideFromRemoteConfigID.clear();
  link_.URL.OverrideForAndroid = true;
  link_.URL.AndroidValue = "market://details?id=com.zindle.football";
  // The table still holds a value under the former key and the fetch succeeds, so the configured
  // address can win only because an empty ID asks for nothing.
  remote_.values["help_link"] = R"({"default":"https://elsewhere.example"})";
  RemoteConfigFetcher::OnFetchComplete(true);
  EXPECT_EQ(link_.Value(), "market://details?id=com.zindle.football");
}

TEST_F(URLAddressTest, AfterTheFetchAValidRemoteValueReplacesTheLinkAtOnce) {
  remote_.values["help_link"] = R"({"default":"https://new.example/help","android":"market://details?id=x"})";
  RemoteConfigFetcher::OnFetchComplete(true);
  // The fetch has already ended, so this first call both takes over the remote value and returns
  // it.
  EXPECT_EQ(link_.Value(), "market://details?id=x");
  EXPECT_TRUE(link_.URL.OverrideForAndroid);
  // The whole set of addresses is replaced, not just the one for the current platform.
  EXPECT_EQ(link_.URL.DefaultValue, "https://new.example/help");
}

TEST_F(URLAddressTest, BeforeTheFetchEndsTheReplacementServesTheLaterCalls) {
  remote_.values["help_link"] = R"({"default":"https://new.example/help"})";
  // This call does two things: it returns the configured address, and it leaves a request behind
  // that the end of the fetch answers.
  EXPECT_EQ(link_.Value(), "https://zindle.example/help");
  RemoteConfigFetcher::OnFetchComplete(true);
  EXPECT_EQ(link_.Value(), "https://new.example/help");
}

TEST_F(URLAddressTest, ARemoteValueThatIsMissingMalformedOrNotASafeLinkLeavesTheLinkAsItWas) {
  struct Rejected {
    const char* value;
    // Tells the two kinds of refusal apart: a missing or malformed value is dropped silently, a
    // refused address leaves one warning.
    bool unsafe;  // well formed, refused for its address (and logged)
  };
  const Rejected cases[] = {
      {"", false},
      {"not json", false},
      {"null", false},
      {"[\"https://a.example\"]", false},
      {"42", false},
      {R"j({"default":"javascript:alert(1)"})j", true},
      {R"({"default":"http://plain.example"})", true},
      {R"({"android":"file:///sdcard/secret"})", true},
      {R"({"default":"https://ok.example","android":"intent://scan#Intent;end"})", true},
      {R"({"default":"https://ok.example","ios":"tel:123"})", true},
      {R"({"default":"https://a.example/x y"})", true},
      {R"({"default":"https://a.example/\nx"})", true},
      {R"({"default":"https://"})", true},
      {R"({"default":" https://a.example"})", true},
  };
  // The fetch ends before the loop, so each Value() call judges the current table entry straight
  // away.
  RemoteConfigFetcher::OnFetchComplete(true);
  // All cases share one link, so a refused value must leave no trace in it. Every address of a
  // value counts: the row with a bad "ios" address is refused although the platform is Android,
  // and a good default does not rescue a bad "android" one.
  for (const Rejected& c : cases) {
    remote_.values["help_link"] = c.value;
    // A new capture for each case keeps the warnings of earlier cases out of the count.
    engine::ScopedLogCapture log;
    EXPECT_EQ(link_.Value(), "https://zindle.example/help") << c.value;
    EXPECT_FALSE(link_.URL.OverrideForAndroid) << c.value;
    EXPECT_EQ(log.Count(engine::LogType::Warning, "[URLAddress]"), c.unsafe ? 1 : 0) << c.value;
  }
}

TEST_F(URLAddressTest, HttpsAndMarketLinksInAnyCaseAndEmptyAddressesAreAccepted) {
  RemoteConfigFetcher::OnFetchComplete(true);
  const char* accepted[][2] = {
      {R"({"default":"HTTPS://Zindle.Example/Help"})", "HTTPS://Zindle.Example/Help"},
      {R"({"default":"https://a.example","android":"Market://details?id=com.zindle.football"})",
       "Market://details?id=com.zindle.football"},
      // A platform without an address opens nothing.
      {R"({"default":"https://a.example","android":""})", ""},
  };
  for (const auto& [value, expected] : accepted) {
    // Starts each row without overrides, so the result comes from this row's value alone.
    link_.URL = StringPlatformOverrides{};
    remote_.values["help_link"] = value;
    // The address comes back exactly as written, capitals included. In the last row the empty
    // Android address wins over the default.
    EXPECT_EQ(link_.Value(), expected) << value;
  }
}

TEST_F(URLAddressTest, AnAnswerArrivingAfterTheLinkIsGoneTouchesNothing) {
  remote_.values["help_link"] = R"({"default":"https://new.example/help"})";
  auto link = std::make_unique<URLAddress>(link_);
  // Asking before the fetch ends leaves a request pending for this object.
  EXPECT_EQ(link->Value(), "https://zindle.example/help");
  // Copied while the request is pending, and the original is destroyed before the answer arrives.
  URLAddress copy = *link;
  link.reset();
  RemoteConfigFetcher::OnFetchComplete(true);
  // The copy asked nothing itself, so the answer meant for the original does not reach it.
  EXPECT_EQ(copy.URL.DefaultValue, "https://zindle.example/help");
}

}  // namespace
