/*
 * Checks saved preferences from the setters through the JSON file and back. Values live in memory
 * until Save writes them, and the file is read on the first use after a Reset, which is how
 * Restart imitates a new run of the game. Each test works in its own temporary directory, handed
 * over through the Application's data path. The tests cover exact round trips, one type per key,
 * damaged files, failed saves and a changed directory.
 */
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <locale>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/files.h"

namespace fs = std::filesystem;

namespace {

// Preferences and Application hold process-wide state, so both are reset before and after each
// test; otherwise values or a path could leak into the next one.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "zindle-prefs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::Application::Reset();
    engine::Application::SetPersistentDataPath(dir_.string());
    // Comes after the data path is set, so that the first use works out its file inside this
    // test's directory.
    engine::PlayerPrefs::Reset();
  }
  void TearDown() override {
    engine::PlayerPrefs::Reset();
    engine::Application::Reset();
    // The error code overload keeps a failed clean-up from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // As if the game were started again: nothing in memory, the file read anew.
  static void Restart() { engine::PlayerPrefs::Reset(); }

  fs::path File() const { return dir_ / "prefs.json"; }
  void WriteFile(const std::string& text) const { engine::files::WriteAtomic(File(), text); }

  fs::path dir_;
};

// Compares floats by representation, since == treats -0.0f and 0.0f as equal and would miss a lost
// sign.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// ---- Round trip through the file

TEST_F(PlayerPrefsTest, EveryTypeSurvivesSaveAndRestart) {
  // Mixes characters that JSON must escape with a raw control character and multi-byte UTF-8, so
  // both escaping and plain pass-through are exercised.
  const std::string awkward = "quote\" back\\slash\nnew\ttab \x01 ctrl / caf\xC3\xA9 \xF0\x9F\x8E\x89";
  engine::PlayerPrefs::SetInt("TargetFPS", 30);
  engine::PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  engine::PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
  engine::PlayerPrefs::SetString("text", awkward);
  engine::PlayerPrefs::SetString("empty", "");
  engine::PlayerPrefs::SetString("key with \"quotes\"\n", "v");
  // An empty key is an ordinary key and must not be dropped.
  engine::PlayerPrefs::SetString("", "empty key");
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS", -1), 30);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(engine::PlayerPrefs::GetString("text"), awkward);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("empty"));
  // The non-empty default tells a stored empty string from a missing key.
  EXPECT_EQ(engine::PlayerPrefs::GetString("empty", "default"), "");
  EXPECT_EQ(engine::PlayerPrefs::GetString("key with \"quotes\"\n"), "v");
  EXPECT_EQ(engine::PlayerPrefs::GetString(""), "empty key");
}

TEST_F(PlayerPrefsTest, FloatsComeBackBitForBit) {
  const float values[] = {0.1f,
                          0.25f,
                          -0.0f,
                          1.0f / 3.0f,
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    engine::PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
  }
  // Kept apart from the table because a NaN only has to come back as some NaN, not with the same
  // bits.
  engine::PlayerPrefs::SetFloat("nan", std::nanf(""));
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  Restart();
  for (std::size_t i = 0; i < std::size(values); ++i) {
    // The default 42 is not among the values, so a key that failed to load cannot pass by chance.
    EXPECT_EQ(Bits(engine::PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f)), Bits(values[i]))
        << "value " << values[i];
  }
  EXPECT_TRUE(std::isnan(engine::PlayerPrefs::GetFloat("nan", 0.0f)));
}

// A decimal comma in the process locale must not change how numbers are written or read.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Groups of three digits, so a stream using this locale would print 1234567 as 1.234.567, which
  // is not a JSON number.
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(PlayerPrefsTest, NumbersIgnoreTheProcessLocale) {
  // The locale takes ownership of the facet and deletes it with its last copy, so there is no
  // delete here.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Copied into a string because a later setlocale call may overwrite the buffer the returned
  // pointer refers to.
  const std::string c_previous = std::setlocale(LC_NUMERIC, nullptr);
  // Used as well when the machine has such a locale installed.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  engine::PlayerPrefs::SetFloat("Zindle_dynamicResolution", 0.5f);
  engine::PlayerPrefs::SetInt("big", 1234567);
  // Results are only stored here and checked once both locales are restored, so that a failing
  // check cannot leave the process in the comma locale.
  const bool saved = engine::PlayerPrefs::Save();
  Restart();
  const float back = engine::PlayerPrefs::GetFloat("Zindle_dynamicResolution");
  const int big = engine::PlayerPrefs::GetInt("big");
  std::setlocale(LC_NUMERIC, c_previous.c_str());
  std::locale::global(previous);

  EXPECT_TRUE(saved);
  EXPECT_EQ(back, 0.5f);
  EXPECT_EQ(big, 1234567);
  const auto text = engine::files::ReadAll(File()).value();
  // The round trip alone would also pass if writer and reader both used the comma, so the text of
  // the file is checked too.
  EXPECT_NE(text.find("0.5"), std::string::npos) << text;
  EXPECT_NE(text.find("1234567"), std::string::npos) << text;
}

TEST_F(PlayerPrefsTest, AFileInTheDocumentedFormatIsRead) {
  WriteFile(
      "\xEF\xBB\xBF{ \"int\": {\"TargetFPS\": 30, \"neg\": -7},\n"
      "  \"float\": {\"Zindle_dynamicResolution\": 0.5, \"whole\": 2, \"exp\": 1.5e-3, \"n\": \"NaN\"},\n"
      "  \"string\": {\"esc\": \"a\\u00e9\\ud83c\\udf89\\/\"}, \"later\": [1, {\"x\": null}] }");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS"), 30);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("neg"), -7);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("Zindle_dynamicResolution"), 0.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("whole"), 2.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("exp"), 1.5e-3f);
  EXPECT_TRUE(std::isnan(engine::PlayerPrefs::GetFloat("n")));
  EXPECT_EQ(engine::PlayerPrefs::GetString("esc"), "a\xC3\xA9\xF0\x9F\x8E\x89/");
}

// ---- What stays in memory and when it reaches the file

TEST_F(PlayerPrefsTest, ChangesReachTheFileOnlyOnSave) {
  engine::PlayerPrefs::SetInt("TargetFPS", 60);
  EXPECT_FALSE(fs::exists(File()));
  // Without a Save the value existed only in memory, so the restart loses it.
  Restart();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TargetFPS"));

  engine::PlayerPrefs::SetInt("TargetFPS", 60);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::SetInt("TargetFPS", 30);  // not saved
  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS"), 60);
}

TEST_F(PlayerPrefsTest, TheFileIsReadAtFirstUseNotBefore) {
  // Asking for the path needs no file to exist.
  EXPECT_EQ(engine::PlayerPrefs::FilePath(), File().string());
  Restart();
  // Written after the reset but before any read: the next use must see it.
  WriteFile(R"({"int":{"TargetFPS":30},"float":{},"string":{}})");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS", -1), 30);
}

TEST_F(PlayerPrefsTest, DeletionsAreKeptByTheNextSave) {
  engine::PlayerPrefs::SetInt("a", 1);
  engine::PlayerPrefs::SetFloat("b", 2.0f);
  engine::PlayerPrefs::SetString("c", "3");
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  engine::PlayerPrefs::DeleteKey("a");
  // Deleting an unknown key does nothing and must not disturb the save that follows.
  engine::PlayerPrefs::DeleteKey("never-there");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("a"));
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("b"));

  engine::PlayerPrefs::DeleteAll();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("b"));
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("c"));
}

// ---- A key keeps one type

TEST_F(PlayerPrefsTest, ReadingAsAnotherTypeAnswersTheDefault) {
  engine::PlayerPrefs::SetInt("i", 5);
  engine::PlayerPrefs::SetFloat("f", 0.5f);
  // The text looks like a number on purpose: GetInt must answer the default, not 7.
  engine::PlayerPrefs::SetString("s", "7");
  for (int round = 0; round < 2; ++round) {  // in memory, then after a reload
    SCOPED_TRACE(round == 0 ? "in memory" : "after reload");
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("i"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("f"));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("s"));
    // Saving and restarting at the end of the first round makes the second one read its types from
    // the file. A mismatched read must not have removed or converted the key.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    Restart();
  }
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheKey) {
  engine::PlayerPrefs::SetInt("k", 5);
  // The int entry has to go when the float arrives. If both were saved, GetInt would still answer
  // 5 after the restart.
  engine::PlayerPrefs::SetFloat("k", 0.25f);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("k"), 0.25f);
}

// Without an explicit default the answers are 0, 0.0f and an empty string.
TEST_F(PlayerPrefsTest, MissingKeysAnswerTheDefaults) {
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS", -1), -1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS"), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("x"), 0.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("x"), "");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("x"));
}

// ---- Damaged files

struct CorruptCase {
  const char* name;
  std::string text;
};

// Runs the damaged-file test once per case, with a fresh directory each time from the inherited
// SetUp.
class CorruptPrefsFile : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefsFile, LoadsAsEmptyWithAWarningAndIsReplacedByTheNextSave) {
  WriteFile(GetParam().text);
  ::testing::internal::CaptureStderr();
  // This first use triggers the load, so the warning falls inside the capture.
  const bool has = engine::PlayerPrefs::HasKey("TargetFPS");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Several cases hold a readable TargetFPS before the damage. The file is rejected as a whole, so
  // nothing from it may show up.
  EXPECT_FALSE(has);
  EXPECT_NE(err.find("[PlayerPrefs]"), std::string::npos) << err;

  engine::PlayerPrefs::SetInt("TargetFPS", 30);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  Restart();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS"), 30);
  // An empty capture shows that the saved file replaced the damaged one completely and loads
  // without a warning.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores. BinaryNoise passes its length of 5 because its first byte is zero, which would
// otherwise end the string at once.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptPrefsFile,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Blank", " \n"},
                      CorruptCase{"Truncated", R"({"int":{"TargetFPS":3)"},
                      CorruptCase{"NotJson", "TargetFPS=30"}, CorruptCase{"TopLevelArray", "[1,2]"},
                      CorruptCase{"TrailingGarbage", R"({"int":{"TargetFPS":30}} x)"},
                      CorruptCase{"BadEscape", R"({"string":{"a":"\q"}})"},
                      CorruptCase{"ShortUnicodeEscape", R"({"string":{"a":"\u12"}})"},
                      CorruptCase{"RawControlCharacter", "{\"string\":{\"a\":\"x\x01y\"}}"},
                      CorruptCase{"LeadingZero", R"({"int":{"TargetFPS":030}})"},
                      CorruptCase{"BareDot", R"({"float":{"f":.5}})"},
                      CorruptCase{"TrailingComma", R"({"int":{"TargetFPS":30,}})"},
                      CorruptCase{"BinaryNoise", std::string("\x00\xff\xfe{\x80", 5)},
                      // Deep enough to overflow a reader that recurses without a bound.
                      CorruptCase{"DeepNesting", std::string(200000, '[') + std::string(200000, ']')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, MalformedEntriesAreSkippedAndTheRestKept) {
  // The JSON itself is valid, so only single entries are dropped: four ints, three floats and two
  // strings, which makes the 9 in the warning. 99999999999 does not fit an int and 1e39 is beyond
  // the largest float, about 3.4e38. The section "junk" is unknown and not counted.
  WriteFile(R"({"int": {"i": 3, "text": "3", "fraction": 1.5, "huge": 99999999999, "flag": true},
               "float": {"f": 0.75, "word": "fast", "list": [1], "tooBig": 1e39},
               "string": {"s": "yes", "number": 5, "nothing": null},
               "junk": 12})");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("i"), 3);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("f"), 0.75f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("s"), "yes");
  for (const char* skipped :
       {"text", "fraction", "huge", "flag", "word", "list", "tooBig", "number", "nothing"}) {
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(skipped)) << skipped;
  }
  EXPECT_NE(err.find("9 malformed"), std::string::npos) << err;
}

TEST_F(PlayerPrefsTest, AnUnreadableFileLoadsAsEmptyAndSaveReportsTheFailure) {
  // A directory at that path makes both the read and the replacing write fail, whatever
  // permissions the test runs with.
  fs::create_directory(File());  // a folder where the file should be
  ::testing::internal::CaptureStderr();
  engine::PlayerPrefs::SetInt("TargetFPS", 30);
  const bool saved = engine::PlayerPrefs::Save();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  EXPECT_NE(err.find("Save failed"), std::string::npos) << err;
  // Nothing is lost from memory, and a later save can still succeed.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS"), 30);
  fs::remove(File());
  // Nothing was set since the failed attempt, so the change must still count as unsaved, or this
  // call could succeed without writing anything.
  EXPECT_TRUE(engine::PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TargetFPS"), 30);
}

TEST_F(PlayerPrefsTest, ResetForgetsThePathSoANewDataDirectoryIsUsed) {
  engine::PlayerPrefs::SetInt("TargetFPS", 30);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  const auto other = dir_ / "other";
  engine::Application::SetPersistentDataPath(other.string());
  // The path is remembered between uses, so the new directory only takes effect after this reset.
  // The old file stays where it was and is not consulted.
  Restart();
  EXPECT_EQ(engine::PlayerPrefs::FilePath(), (other / "prefs.json").string());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TargetFPS"));
}

}  // namespace
