/*
 * Exercises reading and writing of described records: a record lists its keys once in Describe,
 * and that one list drives a writer or a reader, depending on the visitor passed in. The tests
 * write records with SerializeText, compare that with the dump of the document ToJson builds, and
 * read text back with DeserializeText into a new object or PopulateText into an existing one. They
 * fix what happens to absent keys, null, unknown keys and values of the wrong kind, and which path
 * a JsonError reports. The last group covers records that catch a member's failure themselves and
 * the counter in ReadOptions that tells the caller how many members were passed over.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/serialization/serializer.h"

namespace json = engine::json;
using json::Json;
using json::JsonError;

namespace {

// The 8-bit underlying type sets the range a reader accepts: the error cases below refuse 300,
// while 1 reads as Q1Star.
enum class SkinQuality : std::uint8_t { Undefined = 0, Q1Star = 1, Q5Star = 5 };
// An unscoped enum with no fixed underlying type, so both forms of enum go through the writer and
// the reader.
enum Plain { kZero = 0, kSeven = 7 };

struct PopupData {
  int lvl = 0;
  std::string tag = "t";
  template <class V>
  void Describe(V& v) {
    v("lvl", lvl);
    v("tag", tag);
  }
  // Whole-record comparison makes the round-trip checks cover every member. It would fail on NaN,
  // which is why the non-finite values have a record of their own.
  bool operator==(const PopupData&) const = default;
};

// Holds a member of every kind the tests cover. The order of the Describe calls is the key order
// of the text, so moving a line there changes the expected literal in the first test.
struct AllKinds {
  bool b = false;
  int i = 0;
  std::uint8_t u8 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string s;
  SkinQuality q = SkinQuality::Undefined;
  Plain plain = kZero;
  std::vector<int> vi;
  // std::vector<bool> hands out proxy objects instead of bool references, so its elements cannot
  // be read through the same reference path as those of other vectors.
  std::vector<bool> vb;
  std::list<std::string> ls;
  // The length is fixed by the type, so text with two elements is refused for the array as a
  // whole, at path "af".
  std::array<float, 3> af{};
  std::map<std::string, int> ms;
  std::unordered_map<std::string, PopupData> um;
  // JSON keys are strings, so an integer key is written as text and parsed back. The whole key
  // must be a number in range: "1x" and "99999999999" are both refused.
  std::map<int, std::string> mi;
  std::optional<int> oi;
  std::optional<std::string> os;
  PopupData inner;
  std::vector<PopupData> records;
  std::vector<std::vector<int>> nested;
  // The glm vectors are written as objects with named components, and the array form [1,2,3] is
  // refused.
  glm::vec3 v3{0};
  glm::ivec2 iv2{0};

  template <class V>
  void Describe(V& v) {
    v("b", b);
    v("i", i);
    v("u8", u8);
    v("i64", i64);
    v("u64", u64);
    v("f", f);
    v("d", d);
    v("s", s);
    v("q", q);
    v("plain", plain);
    v("vi", vi);
    v("vb", vb);
    v("ls", ls);
    v("af", af);
    v("ms", ms);
    v("um", um);
    v("mi", mi);
    v("oi", oi);
    v("os", os);
    v("inner", inner);
    v("records", records);
    v("nested", nested);
    v("v3", v3);
    v("iv2", iv2);
  }
  bool operator==(const AllKinds&) const = default;
};

// Builds the record the tests share. Values sit at range limits or need escaping, and map entries
// are given out of key order, so that a shortcut in number, string or map handling shows up in the
// text.
AllKinds Filled() {
  AllKinds a;
  a.b = true;
  a.i = -5;
  a.u8 = 200;
  a.i64 = std::numeric_limits<std::int64_t>::min();
  // 18446744073709551615 has no exact double; it would round to 18446744073709551616. The round
  // trip therefore works only if integers do not pass through floating point.
  a.u64 = std::numeric_limits<std::uint64_t>::max();
  // Widened to double, 0.1f is about 0.10000000149. The expected text has 0.1, so a float must be
  // written with the digits a float needs.
  a.f = 0.1f;
  a.d = 0.1;
  // The two bytes after the h are one UTF-8 character and go out unchanged, while the quotes get a
  // backslash.
  a.s = "h\xC3\xA9llo \"q\"";
  a.q = SkinQuality::Q5Star;
  a.plain = kSeven;
  a.vi = {3, 1, 2};
  a.vb = {true, false, true};
  a.ls = {"x", "y"};
  a.af = {1.5f, -2.0f, 0.25f};
  a.ms = {{"b", 2}, {"a", 1}};
  a.um = {{"zeta", {3, "z"}}, {"alpha", {1, "a"}}, {"mid", {2, "m"}}};
  a.mi = {{10, "ten"}, {-1, "minus"}};
  a.oi = std::nullopt;
  a.os = "set";
  a.inner = {7, "in"};
  a.records = {{1, "r1"}, {2, "r2"}};
  a.nested = {{1}, {}, {2, 3}};
  a.v3 = {1.5f, 0.1f, -3.0f};
  a.iv2 = {-1, 4};
  return a;
}

// Pins the entire text, so a change in key order or number format fails here. The accented
// character stands outside the raw literals because escapes are not processed inside them.
TEST(SerializerMemberKinds, WritesEveryKindInDescribeOrder) {
  // Enums as integers, unordered maps in key order, integer keys as text, empty optional as null.
  EXPECT_EQ(json::SerializeText(Filled()),
            R"({"b":true,"i":-5,"u8":200,"i64":-9223372036854775808,"u64":18446744073709551615,)"
            R"("f":0.1,"d":0.1,"s":"h)" "\xC3\xA9" R"(llo \"q\"","q":5,"plain":7,"vi":[3,1,2],)"
            R"("vb":[true,false,true],"ls":["x","y"],"af":[1.5,-2.0,0.25],"ms":{"a":1,"b":2},)"
            R"("um":{"alpha":{"lvl":1,"tag":"a"},"mid":{"lvl":2,"tag":"m"},"zeta":{"lvl":3,"tag":"z"}},)"
            R"("mi":{"-1":"minus","10":"ten"},"oi":null,"os":"set","inner":{"lvl":7,"tag":"in"},)"
            R"("records":[{"lvl":1,"tag":"r1"},{"lvl":2,"tag":"r2"}],"nested":[[1],[],[2,3]],)"
            R"("v3":{"x":1.5,"y":0.1,"z":-3.0},"iv2":{"x":-1,"y":4}})");
}

// SerializeText and the route through ToJson and Dump must agree byte for byte, including on input
// that is not valid UTF-8.
TEST(SerializerMemberKinds, TheTextWrittenWithoutADocumentIsTheDocumentsText) {
  AllKinds empty;
  AllKinds withEscapes = Filled();
  // The null byte is appended by count, since building a string from a plain literal would stop at
  // it. 0xFF cannot occur in UTF-8, and 0xC3 followed by a space is a cut-off sequence, so both
  // writers have to treat broken bytes alike.
  withEscapes.s = std::string("tab\t nul", 8) + std::string(1, '\0') + "\x01 bad \xFF\xC3 end";
  // As a map key "$type" is plain data and is accepted, unlike a described member of that name,
  // which TypeKey below shows being refused.
  withEscapes.ms = {{"\"quoted\"", 1}, {"$type", 2}};
  // Negative zero compares equal to zero, so a lost sign would show in the text but not in an
  // operator== check.
  withEscapes.d = -0.0;
  withEscapes.f = 1e-7f;
  withEscapes.i64 = 123456789012345;
  for (const AllKinds& record : {empty, Filled(), withEscapes}) {
    EXPECT_EQ(json::SerializeText(record), json::Dump(json::ToJson(record)));
  }
}

TEST(SerializerMemberKinds, EveryKindRoundTripsThroughText) {
  const AllKinds original = Filled();
  const auto back = json::DeserializeText<AllKinds>(json::SerializeText(original));
  EXPECT_EQ(back, original);
  // Also through the indented form.
  EXPECT_EQ(json::DeserializeText<AllKinds>(json::SerializeText(original, true)), original);
}

// The iteration order of an unordered map depends on its buckets and insertion history. Sorting by
// key when writing is what keeps the text the same for equal content.
TEST(SerializerMemberKinds, EqualContentGivesEqualText) {
  AllKinds a = Filled();
  AllKinds b = Filled();
  b.um.clear();
  b.um.rehash(64);  // another bucket layout and insertion order
  for (const char* key : {"mid", "zeta", "alpha"}) b.um.emplace(key, a.um.at(key));
  EXPECT_EQ(json::SerializeText(a), json::SerializeText(b));
}

// JSON numbers cannot express NaN or infinity, so these values travel as strings. The reader takes
// such strings for a floating-point member yet refuses others, such as "abc" in the error cases.
struct Floats {
  float nan = std::numeric_limits<float>::quiet_NaN();
  double inf = std::numeric_limits<double>::infinity();
  float ninf = -std::numeric_limits<float>::infinity();
  template <class V>
  void Describe(V& v) {
    v("nan", nan);
    v("inf", inf);
    v("ninf", ninf);
  }
};

TEST(SerializerMemberKinds, NonFiniteFloatsRoundTripAsText) {
  const std::string text = json::SerializeText(Floats{});
  EXPECT_EQ(text, R"({"nan":"NaN","inf":"Infinity","ninf":"-Infinity"})");
  EXPECT_EQ(text, json::Dump(json::ToJson(Floats{})));
  Floats back;
  // The defaults already equal the expected results, so they are overwritten first. Without this,
  // a read that did nothing would pass.
  back.nan = 1;
  back.inf = 1;
  back.ninf = 1;
  json::PopulateText(text, back);
  // NaN is unequal to itself, so it needs isnan and not a comparison.
  EXPECT_TRUE(std::isnan(back.nan));
  EXPECT_EQ(back.inf, std::numeric_limits<double>::infinity());
  EXPECT_EQ(back.ninf, -std::numeric_limits<float>::infinity());
}

// The shortest digits for the float maximum are 3.4028235e38. Parsed as a double, that lies
// slightly above the true maximum of about 3.40282347e38, so a simple range check on the double
// would refuse a value the writer had produced.
struct FloatLimits {
  float f = std::numeric_limits<float>::max();
  float g = -std::numeric_limits<float>::max();
  template <class V>
  void Describe(V& v) {
    v("f", f);
    v("g", g);
  }
};

TEST(SerializerMemberKinds, FloatMaximumReadsBackExactly) {
  const auto back = json::DeserializeText<FloatLimits>(json::SerializeText(FloatLimits{}));
  EXPECT_EQ(back.f, std::numeric_limits<float>::max());
  EXPECT_EQ(back.g, -std::numeric_limits<float>::max());
}

// ---- Populating into an existing object -------------------------------------------------------

struct Settings {
  int rewADs = 3;
  bool vib = true;
  std::string ver = "1.0";
  // The containers start non-empty so that a test can tell kept content from replaced and from
  // merged content.
  std::vector<int> list{9, 9, 9};
  std::map<std::string, int> map{{"keep", 1}};
  std::optional<PopupData> popup;
  PopupData nested{4, "n"};
  // Left out of Describe on purpose of counting: text cannot set it, so it changes only through
  // OnDeserialized.
  int deserialized = 0;
  template <class V>
  void Describe(V& v) {
    v("rewADs", rewADs);
    v("vib", vib);
    v("ver", ver);
    v("list", list);
    v("map", map);
    v("popup", popup);
    v("nested", nested);
  }
  // The reader finds this hook by its name and runs it after the members are read.
  void OnDeserialized() { ++deserialized; }
};

TEST(SerializerPopulate, AbsentKeysKeepWhatTheObjectHeld) {
  Settings s;
  // These two members are moved off their defaults, so a reader that reset absent members to the
  // defaults would be caught.
  s.vib = false;
  s.ver = "custom";
  json::PopulateText(R"({"rewADs":10})", s);
  EXPECT_EQ(s.rewADs, 10);
  EXPECT_FALSE(s.vib);
  EXPECT_EQ(s.ver, "custom");
  EXPECT_EQ(s.list, (std::vector<int>{9, 9, 9}));
  EXPECT_EQ(s.nested, (PopupData{4, "n"}));
}

// The reader looks for each member where the one before it was found; the text may hold them in
// any order, with keys it does not know in between.
TEST(SerializerPopulate, MembersAreReadWhateverTheirOrderInTheText) {
  // The third text has "vi" and "vibs" next to "vib", so a key must match in full and not by
  // prefix. None of the texts has "map", which must therefore keep its entry.
  const char* kTexts[] = {
      R"({"rewADs":10,"vib":false,"ver":"2","list":[1],"nested":{"lvl":5,"tag":"x"}})",
      R"({"nested":{"tag":"x","lvl":5},"list":[1],"ver":"2","vib":false,"rewADs":10})",
      R"({"ver":"2","vi":0,"nested":{"lvl":5,"tag":"x"},"rewADs":10,"list":[1],"vib":false,"vibs":true})",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    Settings s;
    json::PopulateText(text, s);
    EXPECT_EQ(s.rewADs, 10);
    EXPECT_FALSE(s.vib);
    EXPECT_EQ(s.ver, "2");
    EXPECT_EQ(s.list, (std::vector<int>{1}));
    EXPECT_EQ(s.map, (std::map<std::string, int>{{"keep", 1}}));
    EXPECT_EQ(s.nested, (PopupData{5, "x"}));
  }
}

// A container in the text replaces the old one instead of merging with it: "keep" is gone once
// "new" is read. An empty list and null both leave the container empty.
TEST(SerializerPopulate, PresentListsAndMapsReplaceTheOldContent) {
  Settings s;
  json::PopulateText(R"({"list":[1],"map":{"new":2}})", s);
  EXPECT_EQ(s.list, (std::vector<int>{1}));
  EXPECT_EQ(s.map, (std::map<std::string, int>{{"new", 2}}));
  json::PopulateText(R"({"list":[],"map":null})", s);
  EXPECT_TRUE(s.list.empty());
  EXPECT_TRUE(s.map.empty());
}

// A nested record keeps the members its text leaves out, so {4,"n"} with lvl 8 becomes {8,"n"}. An
// optional does the same once it holds a value; while empty it first gets a default record, hence
// lvl 0 beside the tag "p".
TEST(SerializerPopulate, NestedRecordsArePopulatedInPlace) {
  Settings s;
  json::PopulateText(R"({"nested":{"lvl":8}})", s);
  EXPECT_EQ(s.nested, (PopupData{8, "n"}));
  json::PopulateText(R"({"popup":{"tag":"p"}})", s);
  ASSERT_TRUE(s.popup.has_value());
  EXPECT_EQ(*s.popup, (PopupData{0, "p"}));
  json::PopulateText(R"({"popup":{"lvl":2}})", s);
  EXPECT_EQ(*s.popup, (PopupData{2, "p"}));
  json::PopulateText(R"({"popup":null})", s);
  EXPECT_FALSE(s.popup.has_value());
}

// Null gives the type's own empty value, not the default the enclosing record chose: the string
// becomes empty instead of "1.0", and the nested record becomes {0,"t"} instead of {4,"n"}.
// Numbers and bools refuse null, as the error cases show.
TEST(SerializerPopulate, NullEmptiesStringsAndResetsRecords) {
  Settings s;
  json::PopulateText(R"({"ver":null,"nested":null})", s);
  EXPECT_EQ(s.ver, "");
  EXPECT_EQ(s.nested, PopupData{});
}

// The hook runs even when the text is an empty object and no member was read.
TEST(SerializerPopulate, RunsTheAfterReadHookOncePerRecord) {
  Settings s;
  json::PopulateText(R"({"rewADs":1})", s);
  EXPECT_EQ(s.deserialized, 1);
  const auto fresh = json::DeserializeText<Settings>("{}");
  EXPECT_EQ(fresh.deserialized, 1);
}

TEST(SerializerPopulate, UnknownKeysAreIgnoredUnlessAskedOtherwise) {
  Settings s;
  EXPECT_NO_THROW(json::PopulateText(R"({"gone":1,"rewADs":2})", s));
  EXPECT_EQ(s.rewADs, 2);

  json::ReadOptions strict;
  strict.errorOnUnknownMember = true;
  // The strict option still lets keys be absent; it concerns just the extra ones.
  EXPECT_NO_THROW(json::PopulateText(R"({"rewADs":4,"nested":{"lvl":1}})", s, strict));
  try {
    json::PopulateText(R"({"rewADs":5,"nested":{"lvl":1,"old":0}})", s, strict);
    FAIL() << "unknown member accepted";
  } catch (const JsonError& e) {
    // The path names the record that holds the unknown key, and the key itself appears in the
    // message.
    EXPECT_EQ(e.Path(), "nested");
    EXPECT_NE(std::string(e.what()).find("'old'"), std::string::npos) << e.what();
  }
}

// Null resets a nested record but is refused for the outermost one.
TEST(SerializerPopulate, TheTopLevelMustBeAnObject) {
  Settings s;
  for (const char* text : {"[]", "null", "1", "\"x\""}) EXPECT_THROW(json::PopulateText(text, s), JsonError) << text;
}

// ---- Values of the wrong kind ------------------------------------------------------------------

TEST(SerializerReadErrors, WrongKindsAndRangesFailAndNameThePlace) {
  struct Case {
    const char* text;
    const char* path;
  };
  // Paths join members and map keys with dots and give list positions in brackets from zero, as in
  // "records[1].lvl". Several rows sit one step past a limit: 256 for eight bits,
  // 9223372036854775808 for signed 64 bits. A bad length is reported at the array, a bad element
  // at its index.
  const Case kCases[] = {
      {R"({"i":"5"})", "i"},
      {R"({"i":1.5})", "i"},
      {R"({"i":3000000000})", "i"},
      {R"({"i":null})", "i"},
      {R"({"u8":-1})", "u8"},
      {R"({"u8":256})", "u8"},
      {R"({"u64":-1})", "u64"},
      {R"({"i64":9223372036854775808})", "i64"},
      {R"({"i64":1e19})", "i64"},
      {R"({"b":1})", "b"},
      {R"({"b":null})", "b"},
      {R"({"f":"abc"})", "f"},
      {R"({"f":true})", "f"},
      {R"({"s":5})", "s"},
      {R"({"q":1.5})", "q"},
      {R"({"q":300})", "q"},
      {R"({"vi":{}})", "vi"},
      {R"({"vi":[1,"x"]})", "vi[1]"},
      {R"({"vb":[true,0]})", "vb[1]"},
      {R"({"af":[1,2]})", "af"},
      {R"({"af":[1,2,"3"]})", "af[2]"},
      {R"({"ms":[]})", "ms"},
      {R"({"mi":{"x":"a"}})", "mi.x"},
      {R"({"mi":{"1x":"a"}})", "mi.1x"},
      {R"({"mi":{"99999999999":"a"}})", "mi.99999999999"},
      {R"({"inner":5})", "inner"},
      {R"({"inner":{"lvl":"x"}})", "inner.lvl"},
      {R"({"records":[{"lvl":1},{"lvl":[]}]})", "records[1].lvl"},
      {R"({"nested":[[1],[2,"x"]]})", "nested[1][1]"},
      {R"({"um":{"k":{"tag":1}}})", "um.k.tag"},
      {R"({"v3":{"x":"1"}})", "v3.x"},
      {R"({"v3":[1,2,3]})", "v3"},
  };
  for (const auto& c : kCases) {
    // A new record for each row keeps one failed read from influencing the next.
    AllKinds a;
    try {
      json::PopulateText(c.text, a);
      // ADD_FAILURE lets the loop go on to the remaining rows, where FAIL would leave the test.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const JsonError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.text << " -> " << e.what();
      // Searching backwards from position 0 can match only at the start, so this is a prefix
      // check.
      EXPECT_EQ(std::string(e.what()).rfind("[JsonReader]", 0), 0u) << e.what();
    }
  }
}

// The counterpart of the table above: what counts is whether the value fits without loss, not how
// it is spelled. 5.0 is taken for an int where 1.5 is not, and whole numbers are taken for
// floating-point members.
TEST(SerializerReadErrors, LosslessConversionsAreAccepted) {
  AllKinds a;
  json::PopulateText(R"({"i":5.0,"u8":255,"i64":-9223372036854775808,"u64":18446744073709551615,"f":3,"d":-1,)"
                     R"("q":1,"os":null,"v3":{"y":2}})",
                     a);
  EXPECT_EQ(a.i, 5);
  EXPECT_EQ(a.u8, 255);
  EXPECT_EQ(a.i64, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(a.u64, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(a.f, 3.0f);
  EXPECT_EQ(a.d, -1.0);
  EXPECT_EQ(a.q, SkinQuality::Q1Star);
  EXPECT_FALSE(a.os.has_value());
  EXPECT_EQ(a.v3, glm::vec3(0, 2, 0));
}

TEST(SerializerReadErrors, AFailedReadLeavesContainersAsTheyWere) {
  AllKinds a = Filled();
  // Two good elements come before the bad one, yet the old list survives. New content may replace
  // a container only after it has been read to the end.
  EXPECT_THROW(json::PopulateText(R"({"vi":[1,2,"x"]})", a), JsonError);
  EXPECT_EQ(a.vi, (std::vector<int>{3, 1, 2}));
  // The entry for "a" reads well before "b" fails, and still a stays 1.
  EXPECT_THROW(json::PopulateText(R"({"ms":{"a":5,"b":"x"}})", a), JsonError);
  EXPECT_EQ(a.ms, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

// ---- Describe mistakes -------------------------------------------------------------------------

struct Twice {
  int a = 0, b = 0;
  template <class V>
  void Describe(V& v) {
    v("a", a);
    // The same key for a second member: on writing, one of the two values would be lost or
    // duplicated.
    v("a", b);
  }
};

struct TypeKey {
  int a = 0;
  template <class V>
  void Describe(V& v) {
    // "$type" is reserved for the name of the runtime type, so a member may not claim it.
    v("$type", a);
  }
};

// The key "lvl" occurs in this record and again in the records inside it. Duplicates are judged
// per record, so this is allowed.
struct NestedPopups {
  int lvl = 1;
  PopupData popup{2, "p"};
  std::vector<PopupData> more{{3, "a"}, {4, "b"}};
  template <class V>
  void Describe(V& v) {
    v("lvl", lvl);
    v("popup", popup);
    v("more", more);
  }
};

// The mistake lies in Describe and not in the data, so std::logic_error is expected, from both
// ways of writing.
TEST(SerializerDescribe, AKeyDescribedTwiceIsAProgrammingError) {
  EXPECT_THROW(json::ToJson(Twice{}), std::logic_error);
  EXPECT_THROW(json::ToJson(TypeKey{}), std::logic_error);
  EXPECT_THROW(json::SerializeText(Twice{}), std::logic_error);
  EXPECT_THROW(json::SerializeText(TypeKey{}), std::logic_error);
  // The same key in two records, one inside the other, is no mistake; nor is a refusal lasting.
  EXPECT_EQ(json::SerializeText(NestedPopups{}), json::Dump(json::ToJson(NestedPopups{})));
}

// ---- Members a record reads past --------------------------------------------------------------

// Reads each member on its own, as the game's records do: a member that fails keeps its value.
template <class V, class T>
void Tolerant(V& v, std::string_view key, T& member) {
  // Errors are swallowed when reading only. With any other visitor they pass through, so a failed
  // write is not hidden.
  if constexpr (std::is_same_v<V, json::JsonReader>) {
    try {
      v(key, member);
    } catch (const JsonError&) {
    }
  } else {
    v(key, member);
  }
}

// Has no catch of its own, so a bad member ends the read of this whole record and the error goes
// to whoever reads it.
struct Strict {
  int a = 0;
  template <class V>
  void Describe(V& v) {
    v("a", a);
  }
};

// Wraps each member in Tolerant. A bad value inside the nested record surfaces here as a failure
// of "inner".
struct Forgiving {
  int lvl = 1;
  std::string name = "n";
  Strict inner;
  std::vector<int> scores;
  template <class V>
  void Describe(V& v) {
    Tolerant(v, "lvl", lvl);
    Tolerant(v, "name", name);
    Tolerant(v, "inner", inner);
    Tolerant(v, "scores", scores);
  }
};

struct UnreadCase {
  const char* name;
  const char* text;
  std::size_t unread;
};

class SerializerUnreadMembers : public ::testing::TestWithParam<UnreadCase> {};

// The count is what the record went on without: a failure deep inside a member counts once, at
// the member the record caught it for.
TEST_P(SerializerUnreadMembers, CountsTheMembersTheRecordWentOnWithout) {
  const auto& c = GetParam();
  std::size_t unread = 0;
  json::ReadOptions options;
  // The reader writes through this pointer, so the counter has to outlive the read.
  options.unreadMembers = &unread;
  Forgiving f;
  json::PopulateText(c.text, f, options);
  EXPECT_EQ(unread, c.unread);
  // Every text sets this name. Where lvl fails, the name is read after it, which shows that the
  // record went on.
  EXPECT_EQ(f.name, "kept");
}

// The last argument turns the case name into the test name, so case names must be valid in a
// GoogleTest name: no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SerializerUnreadMembers,
    ::testing::Values(UnreadCase{"Whole", R"({"lvl":3,"name":"kept","inner":{"a":1},"scores":[1]})", 0},
                      UnreadCase{"AStringForANumber", R"({"lvl":"three","name":"kept"})", 1},
                      UnreadCase{"AnArrayForARecord", R"({"name":"kept","inner":[1,2]})", 1},
                      UnreadCase{"DeepInsideANestedRecord", R"({"name":"kept","inner":{"a":"x"}})", 1},
                      UnreadCase{"OneBadElement", R"({"name":"kept","scores":[1,"x",3]})", 1},
                      UnreadCase{"ThreeMembers", R"({"lvl":null,"name":"kept","inner":5,"scores":{}})", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads its member's form and refuses a value the form allows.
struct Refusing {
  int a = 0;
  template <class V>
  void Describe(V& v) {
    v("a", a);
    // The call below exists for the reader, so the branch is compiled for that visitor alone.
    if constexpr (std::is_same_v<V, json::JsonReader>) {
      // The value is already stored at this point. Noting it raises the count but neither restores
      // the old value nor stops the read.
      if (a < 0) v.NoteUnreadMember();
    }
  }
};

// An error that leaves PopulateText reaches the caller as an exception, so it is not counted as
// well. The counter is still 0 for the second read, so the 1 comes from the record's own note.
TEST(SerializerUnreadMembersCount, AReadThatFailsWholeCountsNothingAndARecordMayCountItsOwnRefusals) {
  std::size_t unread = 0;
  json::ReadOptions options;
  options.unreadMembers = &unread;
  Strict s;
  EXPECT_THROW(json::PopulateText(R"({"a":"x"})", s, options), JsonError);
  EXPECT_EQ(unread, 0u);

  Refusing r;
  json::PopulateText(R"({"a":-1})", r, options);
  EXPECT_EQ(unread, 1u);
}

}  // namespace
