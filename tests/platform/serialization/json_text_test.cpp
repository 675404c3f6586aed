/*
 * Checks the JSON text layer: how numbers, strings and documents are written by Dump, and how
 * Parse, ParseObject and ReadFile take input in. Most cases go round the loop from value to text
 * and back and compare bits, or compare the result with the standard library's or nlohmann's own.
 * The rest pin the limits on nesting depth and file size, and the opening words of the error
 * messages. Number sweeps use fixed seeds or steps, so a failure repeats on the next run.
 */
#include "platform/serialization/json.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

using engine::json::Dump;
using engine::json::FormatDouble;
using engine::json::Json;
using engine::json::JsonError;
using engine::json::Parse;
using engine::json::ReadFile;
using engine::json::ShortestDouble;

namespace {

TEST(JsonNumberText, DoublesInShortestRoundTripForm) {
  struct Case {
    double value;
    const char* text;
  };
  // The rows mark where the layout changes. 123456789012345.0 is still written out but 1e15 takes
  // an exponent, and 0.00001 is written out but 1.5e-6 is not. Whole values keep ".0" so they read
  // back as floating point, and negative exponents are not padded with zeros.
  const Case kCases[] = {
      {0.1, "0.1"},
      {1.0, "1.0"},
      {-2.5, "-2.5"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {100.0, "100.0"},
      {12.34, "12.34"},
      {0.30000000000000004, "0.30000000000000004"},
      {123456789012345.0, "123456789012345.0"},
      {1e15, "1e+15"},
      {1e21, "1e+21"},
      {0.00001, "0.00001"},
      {1.5e-6, "1.5e-6"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1.25e-7, "-1.25e-7"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FormatDouble(c.value), c.text);
    EXPECT_EQ(Dump(Json(c.value)), c.text);
  }
}

TEST(JsonNumberText, FloatsAreWrittenAsTheirOwnShortestDecimal) {
  struct Case {
    float value;
    const char* text;
  };
  // Widening 0.1f to double directly would print 0.10000000149011612. ShortestDouble instead picks
  // the double nearest the float's own shortest decimal, so the text stays "0.1".
  const Case kCases[] = {
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.1f, "1.1"},
      {-7.75f, "-7.75"},
      {16777216.0f, "16777216.0"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Dump(Json(ShortestDouble(c.value))), c.text) << c.text;
}

// Counts the significant digits of a number text, whatever its layout.
int SignificantDigits(std::string_view text) {
  std::string digits;
  // The exponent is cut off first because its digits say nothing about precision; without an 'e',
  // find gives npos and substr keeps the whole text.
  for (char ch : text.substr(0, text.find('e'))) {
    if (ch >= '0' && ch <= '9') digits.push_back(ch);
  }
  const auto first = digits.find_first_not_of('0');
  // Zero has no non-zero digit, so "0.0" and "0e+00" both count as one.
  if (first == std::string::npos) return 1;
  digits = digits.substr(first);
  // Trailing zeros are dropped too: "100.0" gives the digits 1000 and counts as 1, the same as
  // "1e+02".
  return static_cast<int>(digits.find_last_not_of('0') + 1);
}

TEST(JsonNumberText, FloatTextReadsBackBitForBitAndIsNoLongerThanNeeded) {
  std::uint32_t bits = 12345;
  int checked = 0;
  for (int i = 0; i < 5000; ++i) {
    // Unsigned overflow wraps by definition, which makes this a repeatable walk over bit patterns
    // covering both signs and widely spread exponents.
    bits = bits * 1664525u + 1013904223u;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    const std::string text = Dump(Json(ShortestDouble(f)));
    float back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(r.ec, std::errc()) << text;
    // Comparing bytes, not values, tells -0.0 from 0.0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    char shortest[64];
    const auto s = std::to_chars(shortest, shortest + sizeof shortest, f, std::chars_format::scientific);
    // Only the digit counts are compared, since to_chars is asked for scientific layout and Dump
    // may write the same digits plainly.
    ASSERT_EQ(SignificantDigits(text), SignificantDigits(std::string_view(shortest, s.ptr))) << text;
    ++checked;
  }
  // Keeps the loop from passing by skipping. Only exponent 255 is non-finite, about 1 pattern in
  // 256, so roughly 20 of the 5000 should drop out.
  EXPECT_GT(checked, 4000);
}

// The double a float is written as is the one its shortest text reads as, bit for bit, whether
// it is worked out from the digits or read from the text.
TEST(JsonNumberText, AFloatsDoubleIsTheOneItsShortestTextReadsAs) {
  const auto expectReadBack = [](float f) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, f, std::chars_format::scientific).ptr;
    double read = 0;
    // to_chars writes no terminating zero, so the end pointer has to mark where the text stops.
    std::from_chars(text, end, read);
    const double ours = ShortestDouble(f);
    EXPECT_EQ(std::memcmp(&ours, &read, sizeof ours), 0)
        << std::string_view(text, static_cast<std::size_t>(end - text));
  };
  // The values sit where scaling digits by a power of ten is delicate: 1e22 is the largest power
  // of ten a double holds exactly and 1e23 is not exact. 16777217 has no float of its own and
  // becomes 16777216.
  const float kEdges[] = {0.0f, -0.0f, 1e-5f, 9.99999e-6f, 1e22f, 1e23f, 4.2e-23f, 123456789.0f, 16777217.0f,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max()};
  for (float f : kEdges) expectReadBack(f);
  // Every bit pattern's neighbourhood, a step apart, both signs and every exponent.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 65521) {
    const auto pattern = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &pattern, sizeof f);
    if (std::isfinite(f)) expectReadBack(f);
  }
}

TEST(JsonNumberText, DoubleTextReadsBackBitForBit) {
  std::uint64_t bits = 987654321;
  for (int i = 0; i < 5000; ++i) {
    bits = bits * 6364136223846793005ull + 1442695040888963407ull;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const Json back = Parse(Dump(Json(d)));
    // A large whole double written without ".0" or an exponent would come back as an integer, so
    // the kind is checked before the value.
    ASSERT_TRUE(back.is_number_float()) << Dump(Json(d));
    const double e = back.get<double>();
    ASSERT_EQ(std::memcmp(&d, &e, sizeof d), 0) << Dump(Json(d));
  }
}

TEST(JsonNumberText, IntegersAtTheirLimits) {
  EXPECT_EQ(Dump(Json(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(Dump(Json(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
  EXPECT_EQ(Parse("-9223372036854775808").get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Parse("18446744073709551615").get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
}

TEST(JsonNumberText, NonFiniteNumbersInADocumentBecomeNull) {
  // The serializer never stores them as numbers (it writes "NaN" and the like as text); a
  // document built by hand still dumps to valid JSON.
  EXPECT_EQ(Dump(Json::array({std::nan(""), HUGE_VAL, -HUGE_VAL})), "[null,null,null]");
}

TEST(JsonStringText, EscapesWhatJsonRequires) {
  // The zero byte is appended separately because a string built from a literal stops at the first
  // one. The slash, the 0x7f byte and the multi-byte characters must pass through unescaped.
  const std::string raw = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + std::string(1, '\0') + "\xC3\xA9\xE2\x82\xAC";
  const std::string text = Dump(Json(raw));
  EXPECT_EQ(text, "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\\u0000\xC3\xA9\xE2\x82\xAC\"");
  EXPECT_EQ(Parse(text).get<std::string>(), raw);
}

TEST(JsonStringText, InvalidUtf8IsReplacedSoTheTextStillParses) {
  Json doc = Json::object();
  // The literal is split because "\xC3b" would be read as one long hex escape. The lone C3 gives
  // one replacement character, while the encoded surrogate ED A0 80 gives three, one for each
  // byte.
  doc["k\xFF"] = "a\xC3" "b\xED\xA0\x80";
  const std::string text = Dump(doc);
  EXPECT_EQ(text, "{\"k\xEF\xBF\xBD\":\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}");
  EXPECT_NO_THROW(Parse(text));
}

// Includes an empty object and an empty array, which must stay on one line even when indented.
Json SampleDocument() {
  Json doc = Json::object();
  doc["a"] = 1;
  doc["b"] = Json::array({1, "two"});
  doc["c"] = Json::object();
  doc["d"] = Json::array();
  doc["e"] = Json::object({{"x", nullptr}, {"y", true}});
  return doc;
}

TEST(JsonDump, CompactHasNoWhitespace) {
  EXPECT_EQ(Dump(SampleDocument()), R"({"a":1,"b":[1,"two"],"c":{},"d":[],"e":{"x":null,"y":true}})");
}

TEST(JsonDump, IndentedPutsOneEntryPerLine) {
  EXPECT_EQ(Dump(SampleDocument(), true),
            "{\n"
            "  \"a\": 1,\n"
            "  \"b\": [\n"
            "    1,\n"
            "    \"two\"\n"
            "  ],\n"
            "  \"c\": {},\n"
            "  \"d\": [],\n"
            "  \"e\": {\n"
            "    \"x\": null,\n"
            "    \"y\": true\n"
            "  }\n"
            "}");
}

TEST(JsonDump, KeepsInsertionOrderOfKeys) {
  Json doc = Json::object();
  doc["z"] = 1;
  doc["a"] = 2;
  doc["m"] = 3;
  EXPECT_EQ(Dump(doc), R"({"z":1,"a":2,"m":3})");
  EXPECT_EQ(Dump(Parse(R"({"z":1,"a":2,"m":3})")), R"({"z":1,"a":2,"m":3})");
}

TEST(JsonDump, RefusesADocumentNestedBeyondReason) {
  const int depth = 100000;
  // Built past Parse(), which refuses such text itself.
  const Json deep = Json::parse(std::string(depth, '[') + std::string(depth, ']'));
  EXPECT_THROW(Dump(deep), JsonError);
  const Json fine = Parse(std::string(500, '[') + std::string(500, ']'));
  // 500 opening and 500 closing brackets make 1000 characters, so nothing was added or lost.
  EXPECT_EQ(Dump(fine).size(), 1000u);
}

TEST(JsonParse, RejectsTextThatIsNotOneJsonValue) {
  const char* kBad[] = {"", " ", "{", "}", "{\"a\":}", "[1,]", "{'a':1}", "nul", "1 2", "{\"a\":1}}",
                        "{\"a\" 1}", "[01]", "NaN", "\"\xFF\"", "// c\n{}"};
  for (const char* text : kBad) {
    try {
      Parse(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const JsonError& e) {
      // rfind with position 0 can match only at the start, so this tests for a prefix without
      // searching the rest of the message.
      EXPECT_EQ(std::string(e.what()).rfind("[Json]", 0), 0u) << e.what();
    }
  }
}

// The document is built as the parse goes; it must be the one nlohmann's own parse gives, member
// order and repeated keys included, and a fault must say what nlohmann says.
TEST(JsonParse, GivesTheDocumentAndTheFaultOfNlohmannsOwnParse) {
  const char* kTexts[] = {
      "null", "true", "-0", "18446744073709551615", "-9223372036854775808", "1.5e300", "\"a\\u00e9\"", "[]", "{}",
      R"({"b":1,"a":[1,"x",null,{"c":{}}],"d":{"e":[[],[1],[1,2,3],[]]}})",
      // Repeated keys: the first place, the last value.
      R"({"k":1,"j":2,"k":{"x":3}})",
      // Elements unlike the one before: bigger, smaller, of another kind.
      R"([{"a":1},{"a":1,"b":2,"c":3},{},{"a":1},[1,2],{"z":0},[[1,2,3],[1],[]],"s",[{"q":1}]])",
      R"({"long":")" "a string well past the short-string buffer of the library" R"("})",
      " \t\n[1 , 2]\r\n",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const Json ours = Parse(text);
    const Json theirs = Json::parse(text);
    EXPECT_EQ(ours, theirs);
    // The equality above treats 1 and 1.0 as the same number and so would miss a changed number
    // kind; the dumped texts show it.
    EXPECT_EQ(Dump(ours), Dump(theirs));
  }
  const char* kFaults[] = {"{\"a\":}", "[1,]", "1 2", "{\"a\":1}}", "[\"\\x\"]", "[1, tru]"};
  for (const char* text : kFaults) {
    SCOPED_TRACE(text);
    std::string theirs;
    try {
      const Json accepted = Json::parse(text);
      (void)accepted;
    } catch (const nlohmann::json::exception& e) {
      theirs = e.what();
    }
    // Had nlohmann accepted the text, there would be no message to compare with, so the test stops
    // here.
    ASSERT_FALSE(theirs.empty());
    try {
      (void)Parse(text);
      ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()), "[Json] Parse() - " + theirs);
    }
  }
}

TEST(JsonParse, AcceptsAByteOrderMark) {
  // The three bytes EF BB BF are skipped before the value starts.
  EXPECT_EQ(Parse("\xEF\xBB\xBF{\"a\":1}")["a"].get<int>(), 1);
}

// Repeats the brackets around the inner text, so a depth of 2 with "[", "1" and "]" gives "[[1]]".
// An inner text with its own bracket adds a further level.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// A remote value nested a thousand levels and more once made Dump() throw on the fetch's worker.
TEST(JsonParse, RefusesTextNestedDeeperThanTheLimitWhateverTheBrackets) {
  const int limit = engine::json::kMaxDepth;
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // The mixed row opens two levels per repeat: a limit of 10 gives 6 repeats and 12 levels.
  // Brackets inside a string must not count. The last row is exactly at the limit, its inner array
  // being the final level, and a scan that ended the string at the escaped quote would count the
  // braces after it and refuse.
  const Case cases[] = {
      {"arrays at the limit", Nested(limit, "[", "1", "]"), true},
      {"objects at the limit", Nested(limit, R"({"k":)", "1", "}"), true},
      {"arrays past the limit", Nested(limit + 1, "[", "", "]"), false},
      {"objects and arrays past the limit", Nested((limit + 1) / 2 + 1, R"({"k":[)", "", "]}"), false},
      {"unclosed past the limit", std::string(limit + 1, '['), false},
      {"a million open brackets", std::string(1000000, '{'), false},
      {"brackets inside a string", "[\"" + std::string(limit * 2, '[') + "\"]", true},
      {"an escaped quote keeps the string open",
       Nested(limit - 1, "[", "[\"\\\"" + std::string(limit * 2, '{') + "\"]", "]"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.accepted) {
      const Json doc = Parse(c.text);
      EXPECT_NO_THROW((void)Dump(doc)) << "whatever parses also writes";
    } else {
      try {
        (void)Parse(c.text);
        ADD_FAILURE() << "accepted";
      } catch (const JsonError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("[Json] Parse() - the text nests deeper than", 0), 0u) << e.what();
      }
    }
  }
}

class JsonReadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zindle-json-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why the pattern is a writable string
    // and is copied to dir_ only after success.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so cleanup cannot end the
    // test with an exception.
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path Write(const std::string& bytes, const std::string& name = "doc.json") {
    const auto path = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller opens the path. A second call with the same name replaces the file.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(JsonReadFile, ReadsAFileUpToTheCapAndAnswersNothingForNoFile) {
  EXPECT_EQ(ReadFile(Write("{\"a\":1}")), std::optional<std::string>("{\"a\":1}"));
  EXPECT_EQ(ReadFile(Write("12345"), 5), std::optional<std::string>("12345")) << "exactly the cap";
  EXPECT_EQ(ReadFile(Write(""), 0), std::optional<std::string>(""));
  EXPECT_EQ(ReadFile(dir_ / "missing.json"), std::nullopt);
  EXPECT_THROW(ReadFile(dir_), std::system_error) << "a folder is not a document";
  const std::string large(300 * 1024, 'x');
  EXPECT_EQ(ReadFile(Write(large, "large.json")), std::optional<std::string>(large));
  // A file that says it is empty and is not: the text grows as it comes.
  std::ifstream version("/proc/version", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string expected((std::istreambuf_iterator<char>(version)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadFile("/proc/version"), std::optional<std::string>(expected));
}

// A remote values file read from /dev/zero once read until memory ran out.
TEST_F(JsonReadFile, RefusesAFileLargerThanTheCapEvenOneThatNeverEnds) {
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::size_t cap;
  };
  // Each file needs its own name, because both are written before any case runs. /dev/zero has no
  // end, so ReadFile must stop once the cap is passed instead of waiting for the end of the data.
  const Case cases[] = {
      {"one byte over", Write("123456", "over.json"), 5},
      {"an empty cap", Write("1", "one.json"), 0},
      {"an endless device", "/dev/zero", 1000},
      {"an endless device at the default cap", "/dev/zero", engine::json::kMaxFileBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)ReadFile(c.path, c.cap);
      ADD_FAILURE() << "read";
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("[Json] ReadFile('" + c.path.string() + "') - the file is larger than", 0),
                0u)
          << e.what();
    }
  }
}

TEST(JsonObjectText, OnlyAnObjectIsTakenAndAnythingElseSaysWhatItIs) {
  std::string problem;
  const std::optional<Json> object = engine::json::ParseObject(R"({"a": [1]})", problem);
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ((*object)["a"][0], 1);
  // Valid JSON of another kind, null included, gets a fixed phrase, while broken or empty text
  // gets a prefix followed by the parser's detail; hence the prefix check below.
  for (const auto& [text, expected] : {std::pair{"[1]", "is not a JSON object"}, std::pair{"null", "is not a JSON object"},
                                       std::pair{"{", "is not JSON: "}, std::pair{"", "is not JSON: "}}) {
    // Cleared each round so that a message left from the previous text cannot satisfy the check.
    problem.clear();
    EXPECT_FALSE(engine::json::ParseObject(text, problem).has_value()) << text;
    EXPECT_EQ(problem.rfind(expected, 0), 0u) << text << ": " << problem;
  }
}

}  // namespace
