/*
 * Checks the storage settings from two sides: the real settings file, read raw and through the
 * loader and then compared, and small JSON texts that the parser has to refuse without echoing
 * their values. The later tests cover where the path comes from and how the loaded settings are
 * cached. Path and cache are static state, so those tests begin with a reload reset and set a path
 * before asking for the current settings.
 */
#include "core/saving/storage_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/crypto/hex.h"
#include "saving_test_support.h"

namespace {

using saving_test::ReadRawSettings;
using saving_test::SettingsPath;
using zindle::StorageSettings;

TEST(StorageSettingsFile, HoldsASaltAndALowercaseKeyWordOfTheRightLengthForEveryStorage) {
  const auto raw = ReadRawSettings();
  // 32 hex digits stand for a salt of 16 bytes.
  ASSERT_EQ(raw.saltHex.size(), 32u);
  for (char c : raw.saltHex) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)));

  // Pairs a storage id with the length its key word must have; a changed length in the file fails
  // here under the id named by SCOPED_TRACE.
  const std::pair<const char*, std::size_t> expected[] = {
      {"appdata", 9}, {"cmp", 6}, {"player", 4}, {"quests", 5}, {"casy", 5}, {"_CRC", 4}, {"_ach", 6}};
  const StorageSettings settings = StorageSettings::Load(SettingsPath());
  for (const auto& [id, length] : expected) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(settings.HasKeyWord(id));
    const std::string& word = settings.KeyWord(id);
    EXPECT_EQ(word.size(), length);
    for (char c : word) EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_EQ(word, raw.keyWords.at(id).get<std::string>());
  }
  // The file may spell its hex digits in either case, whereas the encoder's output is compared in
  // lowercase, so the raw text is lowered first. The cast to unsigned char matters because tolower
  // is undefined for negative char values.
  EXPECT_EQ(engine::crypto::HexEncode(settings.Salt()), [&] {
    std::string lower = raw.saltHex;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  }());
}

TEST(StorageSettingsFile, AnUnknownStorageHasNoKeyWord) {
  const StorageSettings settings = StorageSettings::Load(SettingsPath());
  EXPECT_FALSE(settings.HasKeyWord("nothing"));
  // A missing id gives an empty string rather than an exception, so callers that must tell the
  // difference ask HasKeyWord first.
  EXPECT_EQ(settings.KeyWord("nothing"), "");
}

struct BadSettings {
  const char* name;
  const char* text;
};

class StorageSettingsRefuses : public ::testing::TestWithParam<BadSettings> {};

// The refusals never repeat what the file holds: it is the secret.
TEST_P(StorageSettingsRefuses, WithAMessageThatQuotesNoValue) {
  try {
    StorageSettings::Parse(GetParam().text, "test");
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // rfind with position 0 can match only at the start, so this demands the tag as a prefix and
    // not just somewhere in the message.
    EXPECT_EQ(what.rfind("[StorageSettings]", 0), 0u) << what;
    // These two fragments are the start of the salts and the key word used in the cases, so a
    // message quoting a longer piece of the input is caught too.
    EXPECT_EQ(what.find("secretword"), std::string::npos) << what;
    EXPECT_EQ(what.find("00112233"), std::string::npos) << what;
  }
}

// Cases are built to reach different checks. SaltNotHex has the full 32 characters and fails on
// its last one, "g", so a length check alone would let it through. The two key word cases carry a
// valid salt, which leaves the key words as the reason for refusal. NotJson breaks right at the
// word, where a parser's echoed context would show it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageSettingsRefuses,
    ::testing::Values(
        BadSettings{"NotJson", "{\"salt\": \"00112233\", secretword"},
        BadSettings{"NotAnObject", "[\"00112233445566778899aabbccddeeff\"]"},
        BadSettings{"NoSalt", "{\"keyWords\": {\"cmp\": \"secretword\"}}"},
        BadSettings{"ShortSalt", "{\"salt\": \"00112233\"}"},
        BadSettings{"SaltNotHex", "{\"salt\": \"00112233445566778899aabbccddeefg\"}"},
        BadSettings{"SaltNotAString", "{\"salt\": 1234}"},
        BadSettings{"KeyWordsNotAnObject",
                    "{\"salt\": \"00112233445566778899aabbccddeeff\", \"keyWords\": [\"secretword\"]}"},
        BadSettings{"KeyWordNotAString",
                    "{\"salt\": \"00112233445566778899aabbccddeeff\", \"keyWords\": {\"cmp\": 7}}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StorageSettingsLoad, AMissingFileIsAnErrorNamingThePath) {
  try {
    StorageSettings::Load("/nonexistent/settings/storage.json");
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/settings/storage.json"), std::string::npos);
  }
}

// The layer knows no file of the game's: the path comes from the program, else from the variable.
TEST(StorageSettingsDefaultPath, IsTheVariableElseNothingAndNothingIsAClearError) {
  // The value is copied because the setenv below may invalidate this pointer.
  const char* saved = std::getenv(StorageSettings::kPathVariable);
  const std::string previous = saved ? saved : "";
  zindle::DomainReloadHandler::OnRuntimeLoad();

  ::setenv(StorageSettings::kPathVariable, "/opt/game/storage.json", 1);
  EXPECT_EQ(StorageSettings::DefaultPath(), "/opt/game/storage.json");
  // A path found through the variable doesn't count as a set path; HasPath reports what SetPath
  // stored.
  EXPECT_FALSE(StorageSettings::HasPath());

  ::unsetenv(StorageSettings::kPathVariable);
  EXPECT_EQ(StorageSettings::DefaultPath(), "");
  try {
    StorageSettings::Current();
    FAIL() << "settings without a file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("[StorageSettings]"), std::string::npos) << e.what();
  }
  StorageSettings::SetPath("/somewhere/storage.json");
  EXPECT_TRUE(StorageSettings::HasPath());
  StorageSettings::Reset();
  EXPECT_FALSE(StorageSettings::HasPath());

  // Nothing to do when the variable was absent at the start, since the test has already unset it.
  if (saved) ::setenv(StorageSettings::kPathVariable, previous.c_str(), 1);
}

TEST(StorageSettingsCurrent, LoadsOnceFromTheSetPathAndStartsAgainAfterAReset) {
  zindle::DomainReloadHandler::OnRuntimeLoad();
  StorageSettings::SetPath(SettingsPath());
  auto first = StorageSettings::Current();
  // The same object twice shows that the second call answered from the cache and did not load the
  // file again.
  EXPECT_EQ(first.get(), StorageSettings::Current().get());
  EXPECT_TRUE(first->HasKeyWord("appdata"));

  StorageSettings::SetCurrent(StorageSettings({}, {{"x", "word"}}));
  EXPECT_EQ(StorageSettings::Current()->KeyWord("x"), "word");
  // An answer taken before a replacement stays valid.
  EXPECT_TRUE(first->HasKeyWord("appdata"));

  zindle::DomainReloadHandler::OnRuntimeLoad();
  // Had the replaced settings survived the reload, Current would return them and never touch this
  // missing path. The throw therefore shows that the cache was emptied.
  StorageSettings::SetPath("/nonexistent/storage.json");
  EXPECT_THROW(StorageSettings::Current(), std::runtime_error);
  // Drops the unusable path so later tests in this process don't inherit it.
  StorageSettings::Reset();
}

}  // namespace
