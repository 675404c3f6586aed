/*
 * Exercises the localizer from loading JSON tables to the text that reaches the screen. Most
 * fixture tests share one small table with deliberate gaps, and look a term up in the current
 * language, then in the fallback, then fill its parameters and finally put right-to-left text in
 * display order. Parameterised suites cover rejected tables, placeholder syntax and the reordering
 * itself. Language changes are watched through a subscriber that logs each name it is told, so the
 * moment of subscribing decides what a test sees.
 */
#include "platform/localization/localizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using engine::Localizer;
using engine::ParamMap;
using engine::ParamResolver;
using engine::TranslationOptions;

// English comes first and so becomes both the starting and the fallback language. The gaps matter:
// Main/Shop has an empty Spanish text and no Hebrew one, and Only/Spanish has no English text.
// Tests also compare the exact lists of languages and terms, so an added entry has to be added
// there too.
constexpr const char* kTables = R"({
  "languages": ["English", "Spanish", "Hebrew"],
  "rtl": ["Hebrew"],
  "terms": {
    "Level/Number": {"English": "Level {[NUM]}", "Spanish": "Nivel {[NUM]}", "Hebrew": "שלב {[NUM]}"},
    "Main/Play":    {"English": "Play", "Spanish": "Jugar", "Hebrew": "שחק"},
    "Main/Shop":    {"English": "Shop", "Spanish": ""},
    "Only/Spanish": {"Spanish": "Solo"}
  }
})";

class LocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override { loc.LoadFromString(kTables); }

  // SetUp has already loaded the table, so the event of that first load is not in the log; it
  // holds only what happens after this call.
  void Subscribe() {
    seen.clear();
    loc.OnLanguageChanged.Add(engine::Delegate<void(const std::string&)>(
        this, 1, [this](const std::string& language) { seen.push_back(language); }));
  }

  Localizer loc;
  std::vector<std::string> seen;
};

// A scratch file that removes itself.
class TempFile {
 public:
  // The tag and the process id in the name keep tests that run at the same time in separate
  // processes from sharing a file.
  explicit TempFile(const std::string& tag, const std::string& contents)
      : path_(std::filesystem::temp_directory_path() /
              ("localizer_" + tag + "_" + std::to_string(::getpid()) + ".json")) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anyone reads the path. Binary mode writes the bytes as given.
    std::ofstream(path_, std::ios::binary) << contents;
  }
  ~TempFile() {
    std::error_code ec;
    // The overload with an error code reports a failure without throwing, which matters in a
    // destructor: an exception leaving it would end the program.
    std::filesystem::remove(path_, ec);
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// ---- Loading ----

TEST_F(LocalizerTest, LoadsLanguagesInOrderAndStartsInTheFirst) {
  EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Spanish", "Hebrew"}));
  EXPECT_EQ(loc.Terms(), (std::vector<std::string>{"Level/Number", "Main/Play", "Main/Shop", "Only/Spanish"}));
  EXPECT_EQ(loc.CurrentLanguage(), "English");
  EXPECT_EQ(loc.FallbackLanguage(), "English");
  EXPECT_TRUE(loc.HasTerm("Main/Play"));
  EXPECT_FALSE(loc.HasTerm("Main/Quit"));
  EXPECT_TRUE(loc.HasLanguage("Hebrew"));
  // Language names are matched with their case.
  EXPECT_FALSE(loc.HasLanguage("hebrew"));
}

TEST_F(LocalizerTest, LaterTablesAddLanguagesAndReplaceOnlyTheirOwnTexts) {
  // Moves away from the first language, to show that a later load leaves the current choice alone.
  ASSERT_TRUE(loc.SetCurrentLanguage("Spanish"));
  // Spanish is already known and keeps its place, while French goes to the end. Main/Quit may use
  // English although this table does not list it, because the first one did. The missing rtl list
  // does not clear Hebrew's mark.
  loc.LoadFromString(R"({
    "languages": ["Spanish", "French"],
    "terms": {
      "Main/Play": {"Spanish": "¡Jugar!", "French": "Jouer"},
      "Main/Quit": {"English": "Quit"}
    }
  })");
  EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Spanish", "Hebrew", "French"}));
  EXPECT_EQ(loc.CurrentLanguage(), "Spanish");
  EXPECT_EQ(loc.FallbackLanguage(), "English");
  EXPECT_EQ(loc.GetTranslationIn("Main/Play", "Spanish"), "¡Jugar!");
  EXPECT_EQ(loc.GetTranslationIn("Main/Play", "English"), "Play");
  EXPECT_EQ(loc.GetTranslationIn("Main/Play", "French"), "Jouer");
  EXPECT_EQ(loc.GetTranslationIn("Main/Quit", "English"), "Quit");
  EXPECT_TRUE(loc.IsRightToLeft("Hebrew"));
}

struct BadTable {
  const char* name;
  const char* json;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadTable& c, std::ostream* os) { *os << c.name; }

class LocalizerRejects : public ::testing::TestWithParam<BadTable> {};

// A load is all or nothing. Most of the bad tables name Arabic before or beside the mistake, so a
// loader that applied entries while still reading would leave a trace in the checks below.
TEST_P(LocalizerRejects, WholeFileAndKeepsWhatWasLoaded) {
  Localizer loc;
  loc.LoadFromString(kTables);
  try {
    loc.LoadFromString(GetParam().json);
    // FAIL returns from the test, so the checks after the catch run only for a table that was
    // rejected.
    FAIL() << "accepted " << GetParam().json;
  } catch (const std::invalid_argument& e) {
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix.
    EXPECT_EQ(std::string(e.what()).rfind("[Localizer] ", 0), 0u) << e.what();
  }
  EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Spanish", "Hebrew"}));
  EXPECT_EQ(loc.Terms().size(), 4u);
  EXPECT_EQ(loc.GetTranslationIn("Main/Play", "English"), "Play");
  // Catches the case where Arabic is a valid right-to-left entry but the next name in that list is
  // unknown.
  EXPECT_FALSE(loc.IsRightToLeft("Arabic"));
}

// TextUnknownLanguage pairs a good English text with a bad Klingon one: if the good half were
// kept, Main/Play would read Go instead of Play. UnknownKey shows that a misspelled section is an
// error and not silently skipped. The last argument turns each case's name into part of the test
// name, so the names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    BadTables, LocalizerRejects,
    ::testing::Values(
        BadTable{"NotJson", R"({"languages": ["Arabic"],)"}, BadTable{"NotAnObject", R"(["English"])"},
        BadTable{"LanguagesNotArray", R"({"languages": "Arabic"})"},
        BadTable{"LanguageNotString", R"({"languages": ["Arabic", 3]})"},
        BadTable{"LanguageEmpty", R"({"languages": ["Arabic", ""]})"},
        BadTable{"RtlUnknownLanguage", R"({"languages": ["Arabic"], "rtl": ["Arabic", "Farsi"]})"},
        BadTable{"TermsNotObject", R"({"languages": ["Arabic"], "terms": ["Main/Play"]})"},
        BadTable{"TermNotObject", R"({"languages": ["Arabic"], "terms": {"Main/Play": "Play"}})"},
        BadTable{"TermEmptyKey", R"({"languages": ["Arabic"], "terms": {"": {"Arabic": "x"}}})"},
        BadTable{"TextUnknownLanguage",
                 R"({"languages": ["Arabic"], "terms": {"Main/Play": {"English": "Go", "Klingon": "x"}}})"},
        BadTable{"TextNotString", R"({"languages": ["Arabic"], "terms": {"Main/Play": {"English": 5}}})"},
        BadTable{"UnknownKey", R"({"languages": ["Arabic"], "langauges": ["Farsi"]})"}),
    [](const ::testing::TestParamInfo<BadTable>& info) { return info.param.name; });

TEST(LocalizerFile, LoadsFromAPath) {
  TempFile file("ok", R"({"languages": ["English"], "terms": {"Main/Play": {"English": "Play"}}})");
  Localizer loc;
  loc.LoadFromFile(file.Path());
  EXPECT_EQ(loc.GetTranslation("Main/Play"), "Play");
}

TEST(LocalizerFile, MissingFileIsARuntimeErrorNamingThePath) {
  Localizer loc;
  const std::string path = (std::filesystem::temp_directory_path() / "localizer_absent_file.json").string();
  try {
    // A file that cannot be read and a file with bad content are told apart by type:
    // invalid_argument is a logic_error, so this catch would not take it.
    loc.LoadFromFile(path);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  EXPECT_TRUE(loc.Languages().empty());
}

TEST(LocalizerFile, BadContentNamesTheFile) {
  TempFile file("bad", R"({"languages": "English"})");
  Localizer loc;
  try {
    loc.LoadFromFile(file.Path());
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The path has to be added to the parse error, since the JSON text itself does not contain it.
    EXPECT_NE(std::string(e.what()).find(file.Path()), std::string::npos) << e.what();
  }
}

TEST(LocalizerEmpty, HasNoLanguageAndNoTranslation) {
  Localizer loc;
  // An empty object is a valid table; languages, rtl and terms may all be left out.
  loc.LoadFromString("{}");
  EXPECT_EQ(loc.CurrentLanguage(), "");
  EXPECT_EQ(loc.FallbackLanguage(), "");
  EXPECT_FALSE(loc.SetCurrentLanguage("English"));
  EXPECT_EQ(loc.GetTranslation("Main/Play"), std::nullopt);
  // Localize always has something to show: without a translation it gives back the term itself,
  // where GetTranslation gives nullopt.
  EXPECT_EQ(loc.Localize("Main/Play"), "Main/Play");
  EXPECT_FALSE(loc.IsRightToLeft());
}

// ---- Current language and its event ----

TEST_F(LocalizerTest, ChangingLanguageRaisesTheEventOnlyOnARealChange) {
  Subscribe();
  EXPECT_TRUE(loc.SetCurrentLanguage("Spanish"));
  // Choosing the current language again succeeds but raises nothing. An unknown name fails and
  // leaves Spanish in place, so four calls make two entries.
  EXPECT_TRUE(loc.SetCurrentLanguage("Spanish"));
  EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(loc.CurrentLanguage(), "Spanish");
  EXPECT_TRUE(loc.SetCurrentLanguage("English"));
  EXPECT_EQ(seen, (std::vector<std::string>{"Spanish", "English"}));
  EXPECT_EQ(loc.GetTranslation("Main/Play"), "Play");
}

TEST(LocalizerEvent, FirstLoadRaisesTheFallbackLanguage) {
  Localizer loc;
  std::vector<std::string> seen;
  loc.OnLanguageChanged.Add(
      engine::Delegate<void(const std::string&)>(&loc, 1, [&seen](const std::string& l) { seen.push_back(l); }));
  loc.LoadFromString(kTables);
  // English stays current when French is added, so the second load raises nothing.
  loc.LoadFromString(R"({"languages": ["French"]})");
  EXPECT_EQ(seen, (std::vector<std::string>{"English"}));
}

TEST_F(LocalizerTest, ASubscriberSwitchingAgainDoesNotRewriteWhatOthersAreTold) {
  // Added before the recorder, and that order is what the test needs. Spanish reaches this
  // subscriber first; it switches to Hebrew, and the nested event tells the recorder Hebrew before
  // the outer one goes on to tell it Spanish. The check on the name ends the recursion, as Hebrew
  // triggers no further switch.
  loc.OnLanguageChanged.Add(engine::Delegate<void(const std::string&)>(this, 2, [this](const std::string& l) {
    if (l == "Spanish") loc.SetCurrentLanguage("Hebrew");
  }));
  Subscribe();
  loc.SetCurrentLanguage("Spanish");
  // The nested change is told first, then the outer one still with its own language.
  EXPECT_EQ(seen, (std::vector<std::string>{"Hebrew", "Spanish"}));
  // The last name told is therefore not always the language in force; CurrentLanguage is.
  EXPECT_EQ(loc.CurrentLanguage(), "Hebrew");
}

TEST_F(LocalizerTest, ResetForgetsTablesLanguageAndSubscribers) {
  Subscribe();
  loc.Reset();
  EXPECT_TRUE(loc.Languages().empty());
  EXPECT_TRUE(loc.Terms().empty());
  EXPECT_EQ(loc.CurrentLanguage(), "");
  EXPECT_EQ(loc.OnLanguageChanged.Count(), 0);
  loc.LoadFromString(kTables);
  // This load starts a language afresh, which would have been logged had the subscriber survived
  // the reset.
  EXPECT_TRUE(seen.empty());
}

TEST(LocalizerShared, ResetSharedEmptiesTheOneInstance) {
  Localizer::Shared().LoadFromString(kTables);
  EXPECT_EQ(&Localizer::Shared(), &Localizer::Shared());
  EXPECT_EQ(Localizer::Shared().CurrentLanguage(), "English");
  // The shared instance outlives a single test, so this also leaves it empty for whatever runs
  // next in the process.
  Localizer::ResetShared();
  EXPECT_TRUE(Localizer::Shared().Languages().empty());
  EXPECT_EQ(Localizer::Shared().CurrentLanguage(), "");
}

// ---- Missing texts ----

TEST_F(LocalizerTest, MissingTextInTheCurrentLanguageFallsBackToTheFirstLanguage) {
  ASSERT_TRUE(loc.SetCurrentLanguage("Hebrew"));
  EXPECT_EQ(loc.GetTranslation("Main/Shop"), "Shop");
  // HasTranslation looks at the current language alone, so it can be false while GetTranslation
  // still finds a fallback text.
  EXPECT_FALSE(loc.HasTranslation("Main/Shop"));
  TranslationOptions strict;
  strict.useFallback = false;
  EXPECT_EQ(loc.GetTranslation("Main/Shop", strict), std::nullopt);
}

TEST_F(LocalizerTest, EmptyTextCountsAsMissing) {
  ASSERT_TRUE(loc.SetCurrentLanguage("Spanish"));
  EXPECT_EQ(loc.GetTranslationIn("Main/Shop", "Spanish"), std::nullopt);
  EXPECT_FALSE(loc.HasTranslation("Main/Shop"));
  EXPECT_EQ(loc.GetTranslation("Main/Shop"), "Shop");
}

TEST_F(LocalizerTest, TermWithoutTextInCurrentOrFallbackHasNoTranslation) {
  // English is both the current and the fallback language here, and the existing Spanish text is
  // not searched.
  EXPECT_EQ(loc.GetTranslation("Only/Spanish"), std::nullopt);
  EXPECT_EQ(loc.GetTranslation("No/Such/Term"), std::nullopt);
  EXPECT_FALSE(loc.HasTranslation("No/Such/Term"));
  EXPECT_EQ(loc.Localize("Only/Spanish"), "Only/Spanish");
  EXPECT_EQ(loc.Localize("No/Such/Term"), "No/Such/Term");
  ASSERT_TRUE(loc.SetCurrentLanguage("Spanish"));
  EXPECT_EQ(loc.GetTranslation("Only/Spanish"), "Solo");
  EXPECT_TRUE(loc.HasTranslation("Only/Spanish"));
}

// ---- Parameters ----

struct ParamCase {
  const char* name;
  const char* text;
  const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ParamCase& c, std::ostream* os) { *os << c.name; }

class LocalizerParams : public ::testing::TestWithParam<ParamCase> {};

TEST_P(LocalizerParams, FillsKnownPlaceholdersOnly) {
  // LOOP's value is itself a placeholder, and EMPTY is known but blank, which is not the same as
  // unknown. COINS is left out on purpose.
  const ParamMap values{{"NUM", "12"}, {"PARAM1", "3"}, {"LOOP", "{[NUM]}"}, {"EMPTY", ""}};
  EXPECT_EQ(Localizer::ApplyParameters(GetParam().text, values), GetParam().expected);
  // Passing the map and passing a resolver made from it have to give the same text.
  EXPECT_EQ(Localizer::ApplyParameters(GetParam().text, Localizer::Resolver(values)), GetParam().expected);
}

// In InnermostOpeningWins the second opening starts the name over: the first one stays as plain
// text and only NUM is filled, giving 12 after it. In ValuesAreNotExpandedAgain, LOOP turns into
// the NUM placeholder and stays so, because inserted values are not scanned again; a value naming
// itself can therefore not loop.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, LocalizerParams,
    ::testing::Values(ParamCase{"One", "Level {[NUM]}", "Level 12"},
                      ParamCase{"TwoAndRepeated", "{[PARAM1]}/{[NUM]} of {[NUM]}", "3/12 of 12"},
                      ParamCase{"Adjacent", "{[PARAM1]}{[NUM]}", "312"},
                      ParamCase{"UnknownStays", "Win {[COINS]} coins", "Win {[COINS]} coins"},
                      ParamCase{"NamesAreCaseSensitive", "{[num]}", "{[num]}"},
                      ParamCase{"EmptyValue", "a{[EMPTY]}b", "ab"},
                      ParamCase{"EmptyNameStays", "x{[]}y", "x{[]}y"},
                      ParamCase{"UnterminatedStays", "Level {[NUM", "Level {[NUM"},
                      ParamCase{"UnterminatedAfterOne", "{[NUM]} and {[PARAM1", "12 and {[PARAM1"},
                      ParamCase{"InnermostOpeningWins", "{[X {[NUM]}", "{[X 12"},
                      ParamCase{"ValuesAreNotExpandedAgain", "see {[LOOP]}", "see {[NUM]}"},
                      ParamCase{"PlainBraces", "{NUM} [NUM]", "{NUM} [NUM]"},
                      ParamCase{"NoPlaceholder", "", ""}),
    [](const ::testing::TestParamInfo<ParamCase>& info) { return info.param.name; });

TEST_F(LocalizerTest, AsksTheResolverForEachPlaceholderName) {
  std::vector<std::string> asked;
  const ParamResolver provider = [&asked](std::string_view name) -> std::optional<std::string> {
    // Copies the name into a string, so the log does not depend on the view staying valid after
    // the call.
    asked.emplace_back(name);
    if (name == "NUM") return "7";
    // Answering nullopt leaves the placeholder standing, as for A below.
    return std::nullopt;
  };
  EXPECT_EQ(loc.Localize("Level/Number", provider), "Level 7");
  EXPECT_EQ(Localizer::ApplyParameters("{[A]} {[NUM]}", provider), "{[A]} 7");
  // Names arrive without their brackets, from left to right. NUM appears twice because nothing is
  // remembered between the two texts.
  EXPECT_EQ(asked, (std::vector<std::string>{"NUM", "A", "NUM"}));
}

TEST_F(LocalizerTest, TranslationWithoutResolverKeepsPlaceholders) {
  EXPECT_EQ(loc.GetTranslation("Level/Number"), "Level {[NUM]}");
  // A resolver holding no function counts as having no parameters and must not be called.
  EXPECT_EQ(Localizer::ApplyParameters("Level {[NUM]}", ParamResolver{}), "Level {[NUM]}");
  loc.SetCurrentLanguage("Spanish");
  TranslationOptions options;
  options.params = Localizer::Resolver({{"NUM", "4"}});
  EXPECT_EQ(loc.GetTranslation("Level/Number", options), "Nivel 4");
}

// ---- Right to left ----

TEST_F(LocalizerTest, RightToLeftFollowsTheCurrentLanguage) {
  EXPECT_FALSE(loc.IsRightToLeft());
  loc.SetCurrentLanguage("Hebrew");
  EXPECT_TRUE(loc.IsRightToLeft());
  EXPECT_FALSE(loc.IsRightToLeft("Spanish"));
  // An unknown language is simply not right-to-left; asking about it is no error.
  EXPECT_FALSE(loc.IsRightToLeft("Klingon"));
}

TEST_F(LocalizerTest, RightToLeftTextsAreFixedOnlyWhenAsked) {
  loc.SetCurrentLanguage("Hebrew");
  EXPECT_EQ(loc.GetTranslation("Main/Play"), "קחש");
  TranslationOptions raw;
  raw.fixForRightToLeft = false;
  EXPECT_EQ(loc.GetTranslation("Main/Play", raw), "שחק");
  // Asking for a language by name returns the text as stored, without turning it.
  EXPECT_EQ(loc.GetTranslationIn("Main/Play", "Hebrew"), "שחק");
  // The fallback text is fixed too: it is shown in a right-to-left layout.
  EXPECT_EQ(loc.GetTranslation("Main/Shop"), "Shop");
}

TEST_F(LocalizerTest, ParametersAreFilledBeforeTheTextIsTurned) {
  loc.SetCurrentLanguage("Hebrew");
  // The number goes in first, so the turning sees real digits: 12 moves to the left end as a unit
  // and does not become 21.
  EXPECT_EQ(loc.Localize("Level/Number", Localizer::Resolver({{"NUM", "12"}})), "12 בלש");
}

struct RtlCase {
  const char* name;
  std::string text;
  std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RtlCase& c, std::ostream* os) { *os << c.name; }

class LocalizerRightToLeft : public ::testing::TestWithParam<RtlCase> {};

// The text is reversed character by character, except that Latin words, numbers and tags keep
// their inner order and brackets are mirrored. Expected values are in memory order, as a renderer
// drawing from left to right would take them.
TEST_P(LocalizerRightToLeft, PutsTextInDisplayOrder) {
  EXPECT_EQ(Localizer::FixRightToLeft(GetParam().text), GetParam().expected);
}

// A full stop between digits belongs to the number, so 12.5 stays whole, while the one after 12 is
// punctuation and ends up on its left. A tag pair swaps places when reversed, so the opening tag
// still comes first. Bytes that are not valid UTF-8 move one at a time: FF, D7 90, 80 becomes 80,
// D7 90, FF, with the valid pair intact. The literal before the final a is split because a hex
// escape would otherwise take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, LocalizerRightToLeft,
    ::testing::Values(RtlCase{"Empty", "", ""}, RtlCase{"Letters", "אבג", "גבא"},
                      RtlCase{"Words", "אב גד", "דג בא"},
                      RtlCase{"NumbersKeepTheirOrder", "אב 125", "125 בא"},
                      RtlCase{"LatinKeepsItsOrder", "אב VIP", "VIP בא"},
                      RtlCase{"BracketsAreMirrored", "(א) [ב]", "[ב] (א)"},
                      RtlCase{"NumberSeparatorsStayInTheNumber", "אב 12.5 1,000 12:30", "12:30 1,000 12.5 בא"},
                      RtlCase{"SentencePunctuationMoves", "אב 12. ג", "ג .12 בא"},
                      RtlCase{"TagPairsStayWellFormed", "<b>אב</b> ג", "ג <b>בא</b>"},
                      RtlCase{"NestedTags", "<b><color=#FF0000>א</color>ב</b>", "<b>ב<color=#FF0000>א</color></b>"},
                      RtlCase{"UnpairedTagMovesAsIs", "</b>אב", "בא</b>"},
                      RtlCase{"SpriteTagIsKeptWhole", "אב<sprite name=\"coin\">", "<sprite name=\"coin\">בא"},
                      RtlCase{"LoneAngleIsText", "a < b", "b > a"},
                      RtlCase{"FourByteCharacters", "\xF0\x9F\x98\x80x", "x\xF0\x9F\x98\x80"},
                      RtlCase{"InvalidBytesOneByOne", std::string("\xFF\xD7\x90\x80"), std::string("\x80\xD7\x90\xFF")},
                      RtlCase{"TruncatedSequenceAtEnd", std::string("a\xE2\x82"), std::string("\x82\xE2" "a")}),
    [](const ::testing::TestParamInfo<RtlCase>& info) { return info.param.name; });

}  // namespace
