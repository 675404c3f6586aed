/*
 * Checks reading, writing, ordering and hashing of four-part version numbers, and the lookup of
 * the running game's version. Text comes in through Parse, which sets absent trailing parts to
 * zero and throws on malformed input. It goes out through ToString, which leaves the package out,
 * so a round trip loses the fourth part. The table-driven suites share no state, but the lookup
 * uses a provider set through a static call, so its fixture clears that provider after each test.
 */
#include "core/versioning/version_number.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>

#include "core/versioning/game_version.h"

namespace {

using zindle::GameVersion;
using zindle::VersionNumber;

// Joins the raw numbers with bars instead of using ToString, which would drop the package and pad
// the last part. A failed comparison then shows all four values.
std::string Parts(const VersionNumber& v) {
  return std::to_string(v.Major) + "|" + std::to_string(v.Minor) + "|" + std::to_string(v.Revision) + "|" +
         std::to_string(v.Package);
}

struct ParseCase {
  const char* text;
  VersionNumber expected;
};

class VersionParse : public testing::TestWithParam<ParseCase> {};

TEST_P(VersionParse, ReadsTheFourParts) {
  EXPECT_EQ(Parts(VersionNumber::Parse(GetParam().text)), Parts(GetParam().expected)) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionParse,
    testing::Values(ParseCase{"1.2", {1, 2, 0, 0}}, ParseCase{"v1.2.3.4", {1, 2, 3, 4}}, ParseCase{"1", {1, 0, 0, 0}},
                    ParseCase{"1.2.3", {1, 2, 3, 0}}, ParseCase{"version 10.20.30.40", {10, 20, 30, 40}},
                    ParseCase{"1.2.3.4.5", {1, 2, 3, 4}}, ParseCase{"1.02.003", {1, 2, 3, 0}},
                    ParseCase{" 1 . 2 . 3 ", {1, 2, 3, 0}}, ParseCase{"1.+2.-3", {1, 2, -3, 0}},
                    // The prefix skip takes a sign in front of the major number with it.
                    ParseCase{"-4.1", {4, 1, 0, 0}},
                    ParseCase{"2147483647.-2147483648", {2147483647, -2147483648, 0, 0}}));

class VersionParseRejects : public testing::TestWithParam<const char*> {};

TEST_P(VersionParseRejects, IsAFormatError) {
  try {
    VersionNumber::Parse(GetParam());
    FAIL() << "\"" << GetParam() << "\" was read";
  } catch (const std::invalid_argument& e) {
    // With a start position of 0, rfind can match only at the very beginning, so this checks that
    // the message starts with the tag.
    EXPECT_EQ(std::string(e.what()).rfind("[VersionNumber]", 0), 0u) << e.what();
  }
}

// The prefix skip does not cross a dot, so ".1" has an empty major and fails. Once a dot is there,
// a number must follow it, which rules out "1..2" and "1.2.". Blanks may surround a number but not
// split it or part it from its sign, as in "1.2 3" and "1.- 2".
INSTANTIATE_TEST_SUITE_P(Cases, VersionParseRejects,
                         testing::Values("", "v", "version", "1..2", "1.", "1.2.", ".1", "1.x", "1.2a", "1.2 3",
                                         "1.2.3.b", "1a.2", "1.+-2", "1.- 2", "1.2.3.4 x"));

TEST(VersionParseRange, PartsBeyond32BitsAreOutOfRange) {
  // One above the largest int, then one below the smallest. The twenty-digit part further down
  // would not fit in 64 bits either, so parsing into a wider type and checking afterwards is not
  // enough.
  EXPECT_THROW(VersionNumber::Parse("2147483648"), std::out_of_range);
  EXPECT_THROW(VersionNumber::Parse("1.-2147483649"), std::out_of_range);
  EXPECT_THROW(VersionNumber::Parse("1.2.99999999999999999999"), std::out_of_range);
  // A later character that is not a digit still reads as a format error.
  EXPECT_THROW(VersionNumber::Parse("1.99999999999999999999x"), std::invalid_argument);
}

struct TextCase {
  VersionNumber version;
  int depth;
  const char* text;
};

class VersionText : public testing::TestWithParam<TextCase> {};

TEST_P(VersionText, WritesTheRequestedDepth) {
  EXPECT_EQ(GetParam().version.ToString(GetParam().depth), GetParam().text);
}

// Depths 1 to 3 are honoured; 4, 0 and -1 all give three parts. From depth 2 on, the last part
// written has at least two digits: 1, 2, 3 becomes "1.02" at depth 2 and "1.2.03" at depth 3,
// while 123 stays as it is. The smallest int has no positive counterpart in 32 bits, so its row
// catches code that negates before printing.
INSTANTIATE_TEST_SUITE_P(Cases, VersionText,
                         testing::Values(TextCase{{1, 2, 3, 0}, 3, "1.2.03"}, TextCase{{1, 2, 3, 0}, 2, "1.02"},
                                         TextCase{{1, 2, 3, 9}, 1, "1"}, TextCase{{1, 2, 3, 4}, 4, "1.2.03"},
                                         TextCase{{1, 2, 3, 4}, 0, "1.2.03"}, TextCase{{1, 2, 3, 4}, -1, "1.2.03"},
                                         TextCase{{10, 11, 12, 13}, 3, "10.11.12"}, TextCase{{0, 0, 0, 0}, 3, "0.0.00"},
                                         TextCase{{2, 123, 100, 0}, 3, "2.123.100"}, TextCase{{2, 123, 0, 0}, 2, "2.123"},
                                         // "00" pads after the sign.
                                         TextCase{{1, -5, -3, 0}, 3, "1.-5.-03"}, TextCase{{1, -5, 0, 0}, 2, "1.-05"},
                                         TextCase{{-2147483647 - 1, 0, -2147483647 - 1, 0}, 3,
                                                  "-2147483648.0.-2147483648"}));

TEST(VersionText, DefaultIsThreeDepthsAndReadsBackWithoutThePackage) {
  const VersionNumber v{1, 2, 3, 4};
  EXPECT_EQ(v.ToString(), "1.2.03");
  // The padded "03" reads back as 3, and the package, never written, comes back as 0 instead of 4.
  const VersionNumber back = VersionNumber::Parse(v.ToString());
  EXPECT_EQ(Parts(back), "1|2|3|0");
}

struct OrderCase {
  VersionNumber a, b;
  int compare;
};

class VersionOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(VersionOrder, ComparesComponentByComponent) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(c.a.CompareTo(c.b), c.compare);
  // Swapping the sides must negate the result exactly, so CompareTo has to return -1, 0 or 1, not
  // just a value with the right sign.
  EXPECT_EQ(c.b.CompareTo(c.a), -c.compare);
  EXPECT_EQ(c.a > c.b, c.compare > 0);
  EXPECT_EQ(c.a < c.b, c.compare < 0);
  EXPECT_EQ(c.a >= c.b, c.compare >= 0);
  EXPECT_EQ(c.a == c.b, c.compare == 0);
  EXPECT_EQ(c.a.Equals(c.b), c.compare == 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionOrder,
                         testing::Values(OrderCase{{1, 2, 0, 0}, {1, 2, 0, 1}, -1}, OrderCase{{2, 0, 0, 0}, {1, 99, 0, 0}, 1},
                                         OrderCase{{1, 2, 3, 4}, {1, 2, 3, 4}, 0}, OrderCase{{1, 3, 0, 0}, {1, 2, 9, 9}, 1},
                                         OrderCase{{1, 2, 10, 0}, {1, 2, 9, 99}, 1},
                                         // Signed: a negative part is below zero, not a huge unsigned value.
                                         OrderCase{{1, -1, 0, 0}, {1, 0, 0, 0}, -1},
                                         OrderCase{{-2147483647 - 1, 0, 0, 0}, {2147483647, 0, 0, 0}, -1}));

TEST(VersionNumber, ParsedTextsOrderAsVersions) {
  EXPECT_LT(VersionNumber::Parse("1.2"), VersionNumber::Parse("1.2.0.1"));
  EXPECT_GT(VersionNumber::Parse("2.0"), VersionNumber::Parse("1.99"));
  // Parts compare as numbers; as text, "1.10" would come before "1.9".
  EXPECT_GT(VersionNumber::Parse("1.10"), VersionNumber::Parse("1.9"));
  EXPECT_EQ(VersionNumber::Parse("v1.2.3"), VersionNumber::Parse("1.2.3.0"));
}

TEST(VersionNumber, HashCodeFollowsTheFormulaWithWrapping) {
  EXPECT_EQ((VersionNumber{0, 0, 0, 0}).GetHashCode(), 0);
  // Multiplication binds tighter than ^, so the steps are 397 ^ 2 = 399, then 158403 ^ 3 = 158400,
  // then 62884800 ^ 4 = 62884804.
  EXPECT_EQ((VersionNumber{1, 2, 3, 4}).GetHashCode(), ((1 * 397 ^ 2) * 397 ^ 3) * 397 ^ 4);
  EXPECT_EQ((VersionNumber{0, 0, 0, 7}).GetHashCode(), 7);
  // 100000 x 397^3 overflows 32 bits; the result wraps (computed by hand modulo 2^32).
  EXPECT_EQ((VersionNumber{100000, 0, 0, 0}).GetHashCode(), -690050272);
  // XOR with -1 flips every bit, so the running value goes from -397 to 396, then 157212 to
  // -157213, then -62413561 to 62413560.
  EXPECT_EQ((VersionNumber{-1, -1, -1, -1}).GetHashCode(), 62413560);
  // Equal versions must hash alike for the set to merge them; the two that differ only in the
  // package stay apart.
  std::unordered_set<VersionNumber> set{{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 5}};
  EXPECT_EQ(set.size(), 2u);
}

TEST(VersionNumber, FromGameVersionCopiesTheFourNumbers) {
  GameVersion gv;
  gv.Major = 3;
  gv.Minor = 1;
  gv.Revision = 4;
  gv.Package = 15;
  EXPECT_EQ(Parts(VersionNumber::FromGameVersion(gv)), "3|1|4|15");
}

class CurrentVersion : public testing::Test {
 protected:
  // The provider outlives a single test, and the one set below captures a local by reference.
  // Without this reset a later test could call it after that local is gone.
  void TearDown() override { VersionNumber::SetCurrentGameVersionProvider(nullptr); }
};

TEST_F(CurrentVersion, ReadsTheRootsGameVersionEachTime) {
  GameVersion gv;
  gv.Major = 1;
  gv.Minor = 4;
  gv.Revision = 2;
  gv.Package = 7;
  VersionNumber::SetCurrentGameVersionProvider([&] { return &gv; });
  EXPECT_EQ(Parts(VersionNumber::Current()), "1|4|2|7");
  // Changing the source after the first read shows that Current asks the provider again and keeps
  // no cached copy.
  gv.Revision = 3;
  EXPECT_EQ(Parts(VersionNumber::Current()), "1|4|3|7");
}

TEST_F(CurrentVersion, WithoutAVersionItFailsInsteadOfInventingOne) {
  // Relies on no provider being set at this point. The second check covers a provider that is set
  // but returns null; both end in the same exception type.
  EXPECT_THROW(VersionNumber::Current(), std::runtime_error);
  VersionNumber::SetCurrentGameVersionProvider([]() -> const GameVersion* { return nullptr; });
  EXPECT_THROW(VersionNumber::Current(), std::runtime_error);
}

}  // namespace
